/* Build-your-own sandwiches. The wizard writes a line without a product and one ingredient row
   per choice; from here on the database gives that line its product (listed on the review,
   receipt and reports; made when the first sandwich is built), its price (the base price 3.50 plus, per subgroup, the charge for
   every ingredient beyond the free allowance) and its status (5 = complete once every active
   group has its minimum number of ingredients). */

create or alter procedure SP_PRICE_SANDWICH (TALID integer) as
declare variable sandwich integer;
declare variable line_pid integer;
declare variable price numeric(18,4);
declare variable incomplete integer;
begin
  sandwich = (select first 1 PID from TB_PRODUCTS where SID = -1);
  line_pid = (select PID from TB_TRANSACTION_LINES where TALID = :TALID);
  if (line_pid is not null and line_pid is distinct from sandwich) then exit;
  if (not exists(select 1 from TB_TRANSACTION_LINES where TALID = :TALID)) then exit;

  /* The product the sandwich is listed under, made the first time one is built (inactive, so
     it never shows as a button; its price is the base price). */
  if (sandwich is null) then
    insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRINT_SEL, IS_ACTIVE)
    values (-1, 99999, 0, 1, 'Build Your Own Sandwich', 3.50, 'Y', 'N')
    returning PID into :sandwich;

  price = coalesce((select PRICE from TB_PRODUCTS where PID = :sandwich), 3.50)
        + coalesce((select sum(iif(c.CNT > c.FREE_ITEMS, (c.CNT - c.FREE_ITEMS) * c.CHARGE, 0))
                      from (select s.SGID, count(*) as CNT,
                                   coalesce(s.MAX_ITEMS_BEFORE_CHARGE, 0) as FREE_ITEMS,
                                   coalesce(s.DEFAULT_CHARGE, 0) as CHARGE
                              from TB_LINE_INGREDIENTS li
                              join TB_INGREDIENTS i on i.IID = li.IID
                              join TB_SUBGROUPS s on s.SGID = i.SGID
                             where li.TALID = :TALID
                             group by s.SGID, s.MAX_ITEMS_BEFORE_CHARGE, s.DEFAULT_CHARGE) c), 0);

  incomplete = (select count(*) from TB_GROUPS g
                 where g.IS_ACTIVE = 'Y' and coalesce(g.MIN_ITEMS, 0) > 0
                   and (select count(*) from TB_LINE_INGREDIENTS li
                          join TB_INGREDIENTS i on i.IID = li.IID
                          join TB_SUBGROUPS s on s.SGID = i.SGID
                         where li.TALID = :TALID and s.GID = g.GID) < g.MIN_ITEMS);

  update TB_TRANSACTION_LINES
     set PID = :sandwich, PRICE = :price, STATUS = iif(:incomplete = 0, 5, 0), LINE_TOTAL = null
   where TALID = :TALID;
end ^

create or alter trigger TB_LINE_INGREDIENTS_SANDWICH for TB_LINE_INGREDIENTS
active after insert or update or delete position 10 as
begin
  if (inserting or updating) then execute procedure SP_PRICE_SANDWICH new.TALID;
  if (deleting or (updating and new.TALID is distinct from old.TALID)) then execute procedure SP_PRICE_SANDWICH old.TALID;
end ^
