/* A day-end file appears under its name only after its day end committed: the day end records
   the file's content, commits, then writes it. WRITTEN says whether it was written; a till
   killed in between writes it at its next start (TILL_NAME: the till whose DAYEND folder it
   belongs in). Files recorded before this update were written. */

execute block as
begin
  if (not exists(select 1 from rdb$relation_fields
                  where rdb$relation_name = 'TB_DAYEND_FILES' and rdb$field_name = 'WRITTEN')) then
  begin
    execute statement 'alter table TB_DAYEND_FILES add WRITTEN char(1) default ''N'' not null';
    execute statement 'alter table TB_DAYEND_FILES add TILL_NAME varchar(250)';
  end
end {{immediate}} ^

update TB_DAYEND_FILES set WRITTEN = 'Y' where TILL_NAME is null ^
