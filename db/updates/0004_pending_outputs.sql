/* What a confirmed order still has to print or write (its ticket, label, order file). The rows
   are written with the confirmation and removed once each output is done, so an order
   confirmed just before a crash gets its outputs at the next start. */

execute block as
begin
  if (not exists(select 1 from rdb$relations where rdb$relation_name = 'TB_PENDING_OUTPUTS')) then
    execute statement 'create table TB_PENDING_OUTPUTS (
      TAID    integer not null references TB_TRANSACTIONS (TAID) on delete cascade,
      KIND    integer not null,
      CREATED timestamp default current_timestamp,
      primary key (TAID, KIND))';
end {{immediate}} ^
