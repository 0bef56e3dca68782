/* The files an import committed, by the SHA-256 of their name, time and bytes, recorded in the import's own
   transaction: a file whose import committed is never applied again, whatever happens to its
   move into the archive. */

execute block as
begin
  if (not exists(select 1 from rdb$relations where rdb$relation_name = 'TB_IMPORTED_FILES')) then
    execute statement 'create table TB_IMPORTED_FILES (
                         FINGERPRINT char(64) not null primary key,
                         FILE_NAME   varchar(250),
                         IMPORTED    timestamp default current_timestamp)';
end {{immediate}} ^
