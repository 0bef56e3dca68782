/* Products are looked up by head office's stock number and by barcode (till orders, product
   search): indexes keep those lookups quick on a full catalogue. */

execute block as
begin
  if (not exists(select 1 from rdb$indices where rdb$index_name = 'IX_PRODUCTS_SKU')) then
    execute statement 'create index IX_PRODUCTS_SKU on TB_PRODUCTS (SKU)';
  if (not exists(select 1 from rdb$indices where rdb$index_name = 'IX_PRODUCTS_BARCODE')) then
    execute statement 'create index IX_PRODUCTS_BARCODE on TB_PRODUCTS (BARCODE)';
end {{immediate}} ^
