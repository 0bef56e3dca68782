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

/* The paid notices from the till applied here, by barcode, each recorded in the transaction
   that marks its order paid: the evidence the day audit finds for an order paid at the till
   and finished (status 30), whichever till applied it. */
execute block as
begin
  if (not exists(select 1 from rdb$relations where rdb$relation_name = 'TB_PAID_NOTICES')) then
    execute statement 'create table TB_PAID_NOTICES (
                         BARCODE varchar(40) not null,
                         APPLIED timestamp default current_timestamp)';
end {{immediate}} ^
