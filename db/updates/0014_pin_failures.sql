/* Wrong PINs typed at each till, with the till's own time: the PIN pad's slowdown counts them
   over a window of minutes, whatever PIN is right in between, and a restart of the program
   does not forget them. */

execute block as
begin
  if (not exists(select 1 from rdb$relations where rdb$relation_name = 'TB_PIN_FAILURES')) then
  begin
    execute statement 'create table TB_PIN_FAILURES (
                         TILL_NAME varchar(250) not null,
                         FAILED_AT timestamp not null)';
    execute statement 'create index IX_PIN_FAILURES_AT on TB_PIN_FAILURES (FAILED_AT)';
  end
end {{immediate}} ^
