/* One trading day open at a time, and the day's order numbers counted on that day's row.
   Tills that open the day or take numbers at the same moment queue on the row (or on the
   unique open-day key): one of them wins, the others get an update conflict or a duplicate
   key and the program runs their order insert again. No two orders of a day share a number. */

/* Every statement can run again: a site whose setup row was recreated runs all scripts anew. */
execute block as
begin
  if (not exists(select 1 from rdb$relation_fields
                  where rdb$relation_name = 'TB_TRANSACTION_PERIODS' and rdb$field_name = 'OPEN_DAY')) then
    execute statement 'alter table TB_TRANSACTION_PERIODS add OPEN_DAY smallint';
  if (not exists(select 1 from rdb$relation_fields
                  where rdb$relation_name = 'TB_TRANSACTION_PERIODS' and rdb$field_name = 'LAST_ORDER_NO')) then
    execute statement 'alter table TB_TRANSACTION_PERIODS add LAST_ORDER_NO integer default 0 not null';
end {{immediate}} ^

/* A site that already has several open days keeps the newest one open; its count goes on
   from the old day number generator. */
update TB_TRANSACTION_PERIODS set ENDED = 'now'
 where PTYPE = 2 and ENDED is null
   and TAPID < (select max(TAPID) from TB_TRANSACTION_PERIODS where PTYPE = 2 and ENDED is null) ^
update TB_TRANSACTION_PERIODS
   set OPEN_DAY = 1,
       LAST_ORDER_NO = (select gen_id(GEN_DAY_ORDER_NO, 0) from rdb$database)
 where PTYPE = 2 and ENDED is null and OPEN_DAY is null {{immediate}} ^

execute block as
begin
  if (not exists(select 1 from rdb$indices where rdb$index_name = 'UX_PERIODS_OPEN_DAY')) then
    execute statement 'create unique index UX_PERIODS_OPEN_DAY on TB_TRANSACTION_PERIODS (OPEN_DAY)';
end {{immediate}} ^

create or alter trigger TB_TRANSACTION_PERIODS_BI for TB_TRANSACTION_PERIODS active before insert position 0 as
begin
  if (new.TAPID is null) then new.TAPID = next value for GEN_TAPID;
  if (new.STARTED is null) then new.STARTED = 'now';
  if (new.PNO is null) then
    new.PNO = coalesce((select max(PNO) from TB_TRANSACTION_PERIODS where PTYPE = new.PTYPE), 0) + 1;
  new.OPEN_DAY = iif(new.PTYPE = 2 and new.ENDED is null, 1, null);
  new.LAST_ORDER_NO = 0;
end ^

create or alter trigger TB_TRANSACTION_PERIODS_BU for TB_TRANSACTION_PERIODS active before update position 0 as
begin
  new.OPEN_DAY = iif(new.PTYPE = 2 and new.ENDED is null, 1, null);
end ^

create or alter trigger TB_TRANSACTIONS_BI for TB_TRANSACTIONS active before insert position 0 as
declare variable code varchar(12);
declare variable i integer;
declare variable total integer;
declare variable day_key integer;
declare variable number integer;
begin
  if (new.TAID is null) then new.TAID = next value for GEN_TAID;
  if (new.STARTED is null) then new.STARTED = 'now';
  if (new.PRICE is null) then new.PRICE = 0;

  /* An order starting while no trading day is open opens one. */
  day_key = (select TAPID from TB_TRANSACTION_PERIODS where OPEN_DAY = 1);
  if (day_key is null) then
    insert into TB_TRANSACTION_PERIODS (PTYPE, OPID) values (2, coalesce(new.OPID, 0))
    returning TAPID into :day_key;

  if (new.DAY_ORDER_NUMBER is null) then
  begin
    update TB_TRANSACTION_PERIODS set LAST_ORDER_NO = LAST_ORDER_NO + 1 where TAPID = :day_key
    returning LAST_ORDER_NO into :number;
    new.DAY_ORDER_NUMBER = number;
  end

  /* In-store EAN-13: "2", the order key in eleven digits, the check digit. */
  if (new.TA_BARCODE is null) then
  begin
    code = '2' || lpad(new.TAID, 11, '0');
    total = 0;
    i = 1;
    while (i <= 12) do
    begin
      total = total + cast(substring(code from i for 1) as integer) * iif(mod(i, 2) = 0, 3, 1);
      i = i + 1;
    end
    new.TA_BARCODE = code || mod(10 - mod(total, 10), 10);
  end
end ^
