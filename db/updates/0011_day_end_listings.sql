/* Which orders each day-end file listed, and with which status, and the file as it was
   written. A day-end file lists every order started by the day's end that no earlier file
   listed, and every order listed before whose status has since moved on (an order left unpaid
   or unfinished at one day end and paid or cancelled after it): head office receives each
   order again when, and only when, it changes. A day end run again writes the file it wrote
   the first time, byte for byte.
   Orders of the days closed before this update count as listed by their day's file. */

execute block as
begin
  if (not exists(select 1 from rdb$relations where rdb$relation_name = 'TB_DAYEND_ORDERS')) then
  begin
    execute statement 'create table TB_DAYEND_ORDERS (
                         DAY_END timestamp not null,
                         TAID    integer not null,
                         STATUS  integer not null,
                         constraint PK_DAYEND_ORDERS primary key (DAY_END, TAID))';
    execute statement 'create index IX_DAYEND_ORDERS_TAID on TB_DAYEND_ORDERS (TAID)';
    execute statement 'create table TB_DAYEND_FILES (
                         DAY_END      timestamp not null primary key,
                         FILE_NAME    varchar(40) not null,
                         TRADING_DATE date not null,
                         CONTENT      blob sub_type binary not null)';
  end
end {{immediate}} ^

insert into TB_DAYEND_ORDERS (DAY_END, TAID, STATUS)
  select d.ENDED, t.TAID, t.STATUS
    from TB_TRANSACTION_PERIODS d
    join TB_TRANSACTIONS t on t.STARTED > d.STARTED and t.STARTED <= d.ENDED
   where d.PTYPE = 2 and d.ENDED is not null
     and not exists(select 1 from TB_DAYEND_ORDERS f where f.TAID = t.TAID) ^

/* When an order's status last changed (unless the statement sets it itself): the day audit
   tells a change the next day end will report from one a day end missed. */
execute block as
begin
  if (not exists(select 1 from rdb$relation_fields
                  where rdb$relation_name = 'TB_TRANSACTIONS' and rdb$field_name = 'STATUS_CHANGED')) then
    execute statement 'alter table TB_TRANSACTIONS add STATUS_CHANGED timestamp';
end {{immediate}} ^

create or alter trigger TB_TRANSACTIONS_STATUS_CHANGED for TB_TRANSACTIONS active before insert or update position 5 as
begin
  if ((inserting and new.STATUS_CHANGED is null) or
      (updating and new.STATUS is distinct from old.STATUS and new.STATUS_CHANGED is not distinct from old.STATUS_CHANGED)) then
    new.STATUS_CHANGED = 'now';
end ^

/* Every new order writes to the open day's row, as a numbered order already does, till orders
   with the till's own number too: a day end closing that day at the same moment conflicts
   with the order's insert, so an order is either seen by its day's end or, run again, starts
   in the next day. */
create or alter trigger TB_TRANSACTIONS_OF_OPEN_DAY for TB_TRANSACTIONS active before insert position 1 as
begin
  update TB_TRANSACTION_PERIODS set LAST_ORDER_NO = LAST_ORDER_NO where OPEN_DAY = 1;
end ^
