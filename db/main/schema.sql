/* Main database baseline. Statements end with a caret so that trigger bodies can hold semicolons.
   Later changes ship as numbered scripts in db/updates. */

create domain D_MONEY as numeric(18,4) ^
create domain D_QTY as numeric(18,4) ^
create domain D_FLAG as varchar(1) ^

create sequence GEN_OPID ^
create sequence GEN_PID ^
create sequence GEN_TAID ^
create sequence GEN_TALID ^
create sequence GEN_VATID ^
create sequence GEN_CBID ^
create sequence GEN_IID ^
create sequence GEN_PIID ^
create sequence GEN_LIID ^
create sequence GEN_TAPID ^
create sequence GEN_PAYID ^
create sequence GEN_LVID ^
create sequence GEN_JID ^
create sequence GEN_DAY_ORDER_NO ^

/* ---- Catalogue ---------------------------------------------------------------------- */

create table TB_DEPARTMENTS (
  DID         integer not null primary key,
  DESCRIPTION varchar(60),
  BUTTON      integer,
  DREQ1       integer,
  DREQ2       integer,
  GLYPH       varchar(255),
  BCOL        integer,
  FCOL        integer,
  IS_ACTIVE   D_FLAG default 'Y'
) ^

create table TB_PRODUCTS (
  PID            integer not null primary key,
  SID            integer,
  SKU            integer default 0,
  DID            integer,
  PTYPE          integer default 0,
  DESCRIPTION    varchar(60),
  PRICE          D_MONEY default 0,
  PRICE_OPTION_1 D_MONEY default 0,
  PRICE_OPTION_2 D_MONEY default 0,
  PRICE_OPTION_3 D_MONEY default 0,
  BARCODE        varchar(30),
  PRINT_SEL      D_FLAG default 'N',
  ALLERGENS      varchar(500),
  REMARKS        varchar(2000),
  GLYPH          varchar(255),
  BUTTON         integer,
  BCOL           integer,
  FCOL           integer,
  VATID          integer,
  IS_ACTIVE      D_FLAG default 'Y'
) ^
create index IX_PRODUCTS_DID on TB_PRODUCTS (DID) ^
create index IX_PRODUCTS_SID on TB_PRODUCTS (SID) ^

create table TB_GROUPS (
  GID                  integer not null primary key,
  DESCRIPTION          varchar(60),
  MIN_ITEMS            integer default 0,
  MAX_ITEMS            integer default 0,
  DISPLAY              varchar(200),
  DISPLAY_NOT_SELECTED varchar(200),
  IS_ACTIVE            D_FLAG default 'Y'
) ^

create table TB_SUBGROUPS (
  SGID                    integer not null primary key,
  GID                     integer,
  DESCRIPTION             varchar(60),
  MAX_ITEMS               integer default 0,
  MAX_ITEMS_BEFORE_CHARGE integer default 0,
  DEFAULT_CHARGE          D_MONEY default 0,
  IS_ACTIVE               D_FLAG default 'Y'
) ^

create table TB_INGREDIENTS (
  IID         integer not null primary key,
  SID         integer,
  SGID        integer,
  SKU         integer,
  DESCRIPTION varchar(60),
  GLYPH       varchar(255),
  IS_ACTIVE   D_FLAG default 'Y'
) ^
create index IX_INGREDIENTS_SID on TB_INGREDIENTS (SID) ^

create table TB_PRODUCT_INGREDIENTS (
  PIID        integer not null primary key,
  PID         integer,
  IID         integer,
  EXTRA_PRICE D_MONEY default 0,
  MANDATORY   varchar(10)
) ^
create index IX_PRODUCT_INGREDIENTS_PID on TB_PRODUCT_INGREDIENTS (PID, IID) ^

create table TB_VAT_CODES (
  VATID integer not null primary key,
  VCODE integer,
  VRATE double precision default 0,
  VTYPE integer
) ^

/* ---- People --------------------------------------------------------------------------- */

create table TB_OPERATORS (
  OPID      integer not null primary key,
  OPTAG     integer,
  OPNAME    varchar(60),
  PASS      varchar(128),
  OP_TYPE   integer,
  IS_ACTIVE D_FLAG default 'Y',
  CREATED   timestamp default current_timestamp
) ^
create index IX_OPERATORS_PASS on TB_OPERATORS (PASS) ^

/* ---- Orders ----------------------------------------------------------------------------- */

create table TB_TRANSACTIONS (
  TAID              integer not null primary key,
  STATUS            integer default 0 not null,
  ORIGIN            integer default 0,
  DELIVERY_LOCATION integer default 0,
  TABLE_NO          integer default -1,
  DAY_ORDER_NUMBER  integer,
  TA_BARCODE        varchar(20),
  STARTED           timestamp default current_timestamp,
  COMMITTED         timestamp,
  PRICE             D_MONEY default 0,
  OPID              integer
) ^
create index IX_TRANSACTIONS_STATUS on TB_TRANSACTIONS (STATUS) ^
create index IX_TRANSACTIONS_BARCODE on TB_TRANSACTIONS (TA_BARCODE) ^
create index IX_TRANSACTIONS_STARTED on TB_TRANSACTIONS (STARTED) ^

create table TB_TRANSACTION_LINES (
  TALID          integer not null primary key,
  TAID           integer not null,
  PID            integer,
  PRICE          D_MONEY default 0,
  QTY            D_QTY default 1,
  LINE_TOTAL     D_MONEY,
  STATUS         integer default 0,
  PRODUCT_OPTION integer default 0,
  LINKED_TALID   integer,
  BARCODE        varchar(30),
  NOTES          blob sub_type text,
  LINE_PRINTED   integer,
  VATID          integer,
  NET            D_MONEY,
  VAT            D_MONEY
) ^
create index IX_LINES_TAID on TB_TRANSACTION_LINES (TAID) ^
/* A line always belongs to an order (the order's lines are deleted first). */
alter table TB_TRANSACTION_LINES add constraint FK_LINES_ORDER
  foreign key (TAID) references TB_TRANSACTIONS (TAID) ^

create table TB_LINE_INGREDIENTS (
  LIID  integer not null primary key,
  TALID integer,
  IID   integer,
  QDEF  integer
) ^
create index IX_LINE_INGREDIENTS_TALID on TB_LINE_INGREDIENTS (TALID) ^

create table TB_LINE_VOIDS (
  LVID    integer not null primary key,
  TAID    integer,
  TALID   integer,
  OPID    integer,
  PID     integer,
  QTY     D_QTY,
  TTL     D_MONEY,
  CREATED timestamp default current_timestamp
) ^

create table TB_PAYMENTS (
  PAYID        integer not null primary key,
  TAID         integer,
  PMODE        integer,
  TENDERED     D_MONEY,
  CARD_DETAILS varchar(2000)
) ^
create index IX_PAYMENTS_TAID on TB_PAYMENTS (TAID) ^

/* ---- Periods and cash ------------------------------------------------------------------- */

create table TB_TRANSACTION_PERIODS (
  TAPID   integer not null primary key,
  PNO     integer,
  PTYPE   integer,
  OPID    integer,
  STARTED timestamp default current_timestamp,
  ENDED   timestamp
) ^

create table TB_CASH_BREAKDOWN (
  CBID      integer not null primary key,
  CBTYPE    integer,
  OPID      integer,
  DENQ00001 integer default 0,
  DENQ00002 integer default 0,
  DENQ00005 integer default 0,
  DENQ00010 integer default 0,
  DENQ00020 integer default 0,
  DENQ00050 integer default 0,
  DENQ00100 integer default 0,
  DENQ00200 integer default 0,
  DENQ00500 integer default 0,
  DENQ01000 integer default 0,
  DENQ02000 integer default 0,
  DENQ05000 integer default 0,
  DENQ10000 integer default 0,
  DENQ20000 integer default 0,
  DENQ50000 integer default 0,
  DENVTOTAL D_MONEY,
  CREATED   timestamp default current_timestamp
) ^

/* ---- Log and system ---------------------------------------------------------------------- */

create table TB_JOURNAL (
  JID         integer not null primary key,
  TS          timestamp default current_timestamp,
  TAID        integer default 0,
  JTYPE       integer,
  JSUBTYPE    integer,
  DESCRIPTION varchar(500)
) ^
create index IX_JOURNAL_TS on TB_JOURNAL (TS) ^

create table TB_SETUP (
  SETUP_ID   integer not null primary key,
  SITE_ID    integer default 0,
  DB_VERSION integer default 0,
  PIN_SALT   varchar(64)
) ^

/* ---- Keys the database assigns ---------------------------------------------------------- */

create trigger TB_PRODUCTS_BI for TB_PRODUCTS active before insert position 0 as
begin
  if (new.PID is null) then new.PID = next value for GEN_PID;
end ^

create trigger TB_OPERATORS_BI for TB_OPERATORS active before insert position 0 as
begin
  if (new.OPID is null) then new.OPID = next value for GEN_OPID;
end ^

create trigger TB_INGREDIENTS_BI for TB_INGREDIENTS active before insert position 0 as
begin
  if (new.IID is null) then new.IID = next value for GEN_IID;
end ^

create trigger TB_PRODUCT_INGREDIENTS_BI for TB_PRODUCT_INGREDIENTS active before insert position 0 as
begin
  if (new.PIID is null) then new.PIID = next value for GEN_PIID;
end ^

create trigger TB_VAT_CODES_BI for TB_VAT_CODES active before insert position 0 as
begin
  if (new.VATID is null) then new.VATID = next value for GEN_VATID;
end ^

create trigger TB_LINE_VOIDS_BI for TB_LINE_VOIDS active before insert position 0 as
begin
  if (new.LVID is null) then new.LVID = next value for GEN_LVID;
end ^

create trigger TB_PAYMENTS_BI for TB_PAYMENTS active before insert position 0 as
begin
  if (new.PAYID is null) then new.PAYID = next value for GEN_PAYID;
end ^

create trigger TB_JOURNAL_BI for TB_JOURNAL active before insert position 0 as
begin
  if (new.JID is null) then new.JID = next value for GEN_JID;
  if (new.TS is null) then new.TS = 'now';
end ^

create trigger TB_SETUP_BI for TB_SETUP active before insert position 0 as
begin
  /* Each site gets its own salt for operator PIN hashes. */
  if (new.PIN_SALT is null) then new.PIN_SALT = lower(uuid_to_char(gen_uuid()));
end ^

/* ---- Periods: numbering, and a new day restarts the day's order numbers ------------------ */

create trigger TB_TRANSACTION_PERIODS_BI for TB_TRANSACTION_PERIODS active before insert position 0 as
declare variable ignored bigint;
begin
  if (new.TAPID is null) then new.TAPID = next value for GEN_TAPID;
  if (new.STARTED is null) then new.STARTED = 'now';
  if (new.PNO is null) then
    new.PNO = coalesce((select max(PNO) from TB_TRANSACTION_PERIODS where PTYPE = new.PTYPE), 0) + 1;
  if (new.PTYPE = 2) then
    ignored = gen_id(GEN_DAY_ORDER_NO, -gen_id(GEN_DAY_ORDER_NO, 0));
end ^

/* ---- Orders: day number, barcode, status journal ---------------------------------------- */

create trigger TB_TRANSACTIONS_BI for TB_TRANSACTIONS active before insert position 0 as
declare variable code varchar(12);
declare variable i integer;
declare variable total integer;
begin
  if (new.TAID is null) then new.TAID = next value for GEN_TAID;
  if (new.STARTED is null) then new.STARTED = 'now';
  if (new.PRICE is null) then new.PRICE = 0;

  /* An order starting while no trading day is open opens one. */
  if (not exists(select 1 from TB_TRANSACTION_PERIODS
                  where PTYPE = 2 and ENDED is null and STARTED >= '2000-01-01')) then
    insert into TB_TRANSACTION_PERIODS (PTYPE, OPID) values (2, coalesce(new.OPID, 0));

  if (new.DAY_ORDER_NUMBER is null) then
    new.DAY_ORDER_NUMBER = gen_id(GEN_DAY_ORDER_NO, 1);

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

create trigger TB_TRANSACTIONS_AIU for TB_TRANSACTIONS active after insert or update position 0 as
begin
  if ((inserting or new.STATUS is distinct from old.STATUS) and new.STATUS in (10, 15, 20)) then
    insert into TB_JOURNAL (TAID, JTYPE, JSUBTYPE, DESCRIPTION)
    values (new.TAID, 10, new.STATUS,
            decode(new.STATUS, 10, 'Ordered', 15, 'Taken', 20, 'Finished'));
end ^

/* ---- Lines: totals, VAT, the order total and the service option ------------------------- */

create trigger TB_TRANSACTION_LINES_BIU for TB_TRANSACTION_LINES active before insert or update position 0 as
declare variable rate double precision;
begin
  if (inserting and new.TALID is null) then new.TALID = next value for GEN_TALID;
  if (new.QTY is null) then new.QTY = 1;
  if (new.PRICE is null) then new.PRICE = 0;

  /* A line total written by the caller is kept; otherwise it is (unit price + extras) x qty.
     Clearing LINE_TOTAL asks for it to be worked out again. */
  if (new.LINE_TOTAL is null
      or (updating and new.LINE_TOTAL is not distinct from old.LINE_TOTAL
          and (new.PRICE is distinct from old.PRICE or new.QTY is distinct from old.QTY
               or new.PID is distinct from old.PID))) then
    new.LINE_TOTAL = (new.PRICE + coalesce((
        select sum((select first 1 pi.EXTRA_PRICE from TB_PRODUCT_INGREDIENTS pi
                     where pi.PID = new.PID and pi.IID = li.IID))
          from TB_LINE_INGREDIENTS li
         where li.TALID = new.TALID and li.QDEF = 2), 0)) * new.QTY;

  if (new.VATID is null or (updating and new.PID is distinct from old.PID)) then
    new.VATID = (select VATID from TB_PRODUCTS where PID = new.PID);

  /* Prices include VAT. */
  rate = coalesce((select VRATE from TB_VAT_CODES where VATID = new.VATID), 0);
  new.VAT = round(new.LINE_TOTAL * rate / (100 + rate), 2);
  new.NET = new.LINE_TOTAL - new.VAT;
end ^

create trigger TB_TRANSACTION_LINES_AIUD for TB_TRANSACTION_LINES active after insert or update or delete position 0 as
begin
  if (inserting or updating) then
  begin
    update TB_TRANSACTIONS
       set PRICE = coalesce((select sum(LINE_TOTAL) from TB_TRANSACTION_LINES where TAID = new.TAID), 0)
     where TAID = new.TAID;
    if (new.PID in (1, 2)) then
      update TB_TRANSACTIONS set DELIVERY_LOCATION = new.PID where TAID = new.TAID;
  end
  if (deleting or (updating and new.TAID is distinct from old.TAID)) then
  begin
    update TB_TRANSACTIONS
       set PRICE = coalesce((select sum(LINE_TOTAL) from TB_TRANSACTION_LINES where TAID = old.TAID), 0)
     where TAID = old.TAID;
  end
  if ((deleting or updating) and old.PID in (1, 2)) then
    update TB_TRANSACTIONS
       set DELIVERY_LOCATION = coalesce((select first 1 PID from TB_TRANSACTION_LINES
                                          where TAID = old.TAID and PID in (1, 2) order by TALID desc), 0)
     where TAID = old.TAID;

  if (inserting and new.PID > 2) then
    insert into TB_JOURNAL (TAID, JTYPE, JSUBTYPE, DESCRIPTION)
    values (new.TAID, 20, new.PID, (select DESCRIPTION from TB_PRODUCTS where PID = new.PID));
  if (updating and new.PID is distinct from old.PID and new.PID > 2) then
    insert into TB_JOURNAL (TAID, JTYPE, JSUBTYPE, DESCRIPTION)
    values (new.TAID, 21, new.PID, (select DESCRIPTION from TB_PRODUCTS where PID = new.PID));
end ^

create trigger TB_LINE_INGREDIENTS_BI for TB_LINE_INGREDIENTS active before insert position 0 as
begin
  if (new.LIID is null) then new.LIID = next value for GEN_LIID;
end ^

/* An extra portion changes the line's total: ask the line to work it out again. */
create trigger TB_LINE_INGREDIENTS_AIUD for TB_LINE_INGREDIENTS active after insert or update or delete position 0 as
begin
  if (inserting or updating) then
    update TB_TRANSACTION_LINES set LINE_TOTAL = null where TALID = new.TALID;
  if (deleting or (updating and new.TALID is distinct from old.TALID)) then
    update TB_TRANSACTION_LINES set LINE_TOTAL = null where TALID = old.TALID;
end ^

/* ---- Cash counts ------------------------------------------------------------------------ */

create trigger TB_CASH_BREAKDOWN_BIU for TB_CASH_BREAKDOWN active before insert or update position 0 as
begin
  if (inserting and new.CBID is null) then new.CBID = next value for GEN_CBID;
  if (inserting and new.CREATED is null) then new.CREATED = 'now';
  new.DENVTOTAL =
      (coalesce(new.DENQ00001, 0) * 1 + coalesce(new.DENQ00002, 0) * 2 + coalesce(new.DENQ00005, 0) * 5
     + coalesce(new.DENQ00010, 0) * 10 + coalesce(new.DENQ00020, 0) * 20 + coalesce(new.DENQ00050, 0) * 50
     + coalesce(new.DENQ00100, 0) * 100 + coalesce(new.DENQ00200, 0) * 200 + coalesce(new.DENQ00500, 0) * 500
     + coalesce(new.DENQ01000, 0) * 1000 + coalesce(new.DENQ02000, 0) * 2000 + coalesce(new.DENQ05000, 0) * 5000
     + coalesce(new.DENQ10000, 0) * 10000 + coalesce(new.DENQ20000, 0) * 20000
     + coalesce(new.DENQ50000, 0) * 50000) / 100.00;
end ^
