/* The staff board and the kitchen display refresh the moment an order changes: a new order,
   a status change (confirmed, taken, paid, cancelled, done) or a line added or removed posts
   the event ORDERS_CHANGED, delivered to the listening programs when the change commits. */

create or alter trigger TB_TRANSACTIONS_EVENT for TB_TRANSACTIONS active after insert or update position 10 as
begin
  if (inserting or new.STATUS is distinct from old.STATUS) then
    post_event 'ORDERS_CHANGED';
end ^

create or alter trigger TB_TRANSACTION_LINES_EVENT for TB_TRANSACTION_LINES active after insert or delete position 10 as
begin
  post_event 'ORDERS_CHANGED';
end ^
