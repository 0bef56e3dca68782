/* The VAT of a line is worked out in exact numbers with half-up rounding to the cent. In
   binary floating point 3.51 at 20 % gave 0.58 (exactly 0.585) and 7.77 gave 1.29 (1.295).
   Lines already sold keep the VAT they were printed with: the trigger runs only when a line is
   written. */

create or alter trigger TB_TRANSACTION_LINES_BIU for TB_TRANSACTION_LINES active before insert or update position 0 as
declare variable rate numeric(9,3);
begin
  if (inserting and new.TALID is null) then new.TALID = next value for GEN_TALID;
  if (new.QTY is null) then new.QTY = 1;
  if (new.PRICE is null) then new.PRICE = 0;

  /* A line total written by the caller is kept; otherwise it is (unit price + extras) x qty.
     Clearing LINE_TOTAL asks for it to be worked out again. */
  if (new.LINE_TOTAL is null
      or (updating and new.LINE_TOTAL is not distinct from old.LINE_TOTAL
          and (new.PRICE is distinct from old.PRICE or new.QTY is distinct from old.QTY
               or new.PID is distinct from old.PID))) then
    new.LINE_TOTAL = (new.PRICE + coalesce((
        select sum((select first 1 pi.EXTRA_PRICE from TB_PRODUCT_INGREDIENTS pi
                     where pi.PID = new.PID and pi.IID = li.IID))
          from TB_LINE_INGREDIENTS li
         where li.TALID = new.TALID and li.QDEF = 2), 0)) * new.QTY;

  if (new.VATID is null or (updating and new.PID is distinct from old.PID)) then
    new.VATID = (select VATID from TB_PRODUCTS where PID = new.PID);

  /* Prices include VAT. Worked out in exact numbers (the rate to three decimals) and rounded
     half up to the cent: 3.51 at 20 % carries 0.59, not the 0.58 of a binary fraction. */
  rate = coalesce((select VRATE from TB_VAT_CODES where VATID = new.VATID), 0);
  new.VAT = round(new.LINE_TOTAL * rate / (100 + rate), 2);
  new.NET = new.LINE_TOTAL - new.VAT;
end ^
