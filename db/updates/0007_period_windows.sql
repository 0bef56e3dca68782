/* The shift and day reports count what lies between a period's STARTED and ENDED. A shift's
   opening float is declared just before its shift row is made, and a day usually begins with
   that float, before its first order: so a new shift starts at the time of the opening float
   declared for it, and an opening float declared while no trading day is open opens the day
   at that moment. A normal day (float, orders, safe drops, closing float) then shows its
   float in both the shift and the day report. */

create or alter trigger TB_TRANSACTION_PERIODS_BI for TB_TRANSACTION_PERIODS active before insert position 0 as
begin
  if (new.TAPID is null) then new.TAPID = next value for GEN_TAPID;
  /* A shift starts with the newest opening float declared since the last shift ended. */
  if (new.STARTED is null and new.PTYPE = 1) then
    new.STARTED = (select max(b.CREATED) from TB_CASH_BREAKDOWN b
                    where b.CBTYPE = 2 and b.CREATED <= 'now'
                      and b.CREATED >= coalesce((select max(p.ENDED) from TB_TRANSACTION_PERIODS p
                                                  where p.PTYPE = 1), '2000-01-01'));
  if (new.STARTED is null) then new.STARTED = 'now';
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
