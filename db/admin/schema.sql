/* Admin database: the numbered schema scripts applied to the main database.
   Statements end with a caret, as in the scripts themselves. */
create table TB_SQLUPDATES (
  DB_VERSION integer not null primary key,
  PRIORITY   integer default 0 not null,
  SQL_MEMO   blob sub_type text
) ^
