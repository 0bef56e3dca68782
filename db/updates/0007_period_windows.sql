/* The shift and day reports count what lies between a period's STARTED and ENDED. A shift's
   opening float is declared just before its shift row is made, and a day usually begins with
   that float, before its first order: so a new shift starts at the time of the opening float
   declared for it, and an opening float declared while no trading day is open opens the day
   at that moment. A normal day (float, orders, safe drops, closing float) then shows its
   float in both the shift and the day report. A day opened by its first order starts just
   before that order, which the day end (counting orders started after the day began) then
   includes. */

create or alter trigger TB_TRANSACTION_PERIODS_BI for TB_TRANSACTION_PERIODS active before insert position 0 as
begin
  if (new.TAPID is null) then new.TAPID = next value for GEN_TAPID;
  if (new.STARTED is null) then new.STARTED = 'now';
  /* A shift starts with the newest opening float declared since the last shift ended (the
     column's default has already stamped the insert's own time). */
  if (new.PTYPE = 1) then
    new.STARTED = coalesce((select max(b.CREATED) from TB_CASH_BREAKDOWN b
                             where b.CBTYPE = 2 and b.CREATED <= new.STARTED
                               and b.CREATED >= coalesce((select max(p.ENDED) from TB_TRANSACTION_PERIODS p
                                                           where p.PTYPE = 1), '2000-01-01')),
                           new.STARTED);
  if (new.PNO is null) then
    new.PNO = coalesce((select max(PNO) from TB_TRANSACTION_PERIODS where PTYPE = new.PTYPE), 0) + 1;
  new.OPEN_DAY = iif(new.PTYPE = 2 and new.ENDED is null, 1, null);
  new.LAST_ORDER_NO = 0;
end ^

create or alter trigger TB_CASH_BREAKDOWN_AI for TB_CASH_BREAKDOWN active after insert position 0 as
begin
  if (new.CBTYPE = 2 and not exists(select 1 from TB_TRANSACTION_PERIODS where OPEN_DAY = 1)) then
    insert into TB_TRANSACTION_PERIODS (PTYPE, OPID, STARTED) values (2, coalesce(new.OPID, 0), new.CREATED);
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

  /* An order starting while no trading day is open opens one, a moment before the order: the
     day end counts the orders started after its day began, the first one included. */
  day_key = (select TAPID from TB_TRANSACTION_PERIODS where OPEN_DAY = 1);
  if (day_key is null) then
    insert into TB_TRANSACTION_PERIODS (PTYPE, OPID, STARTED)
    values (2, coalesce(new.OPID, 0), dateadd(-1 millisecond to new.STARTED))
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
