/* The build-your-own sandwich product carries a VAT code like every other product, so its
   lines get their VAT and the receipt's VAT table lists them. Unless head office or the
   engineer gives it one, it takes the site's standard food code: the code most active
   products carry. Past orders keep the VAT they were sold with. */

create or alter trigger TB_PRODUCTS_SANDWICH_VAT for TB_PRODUCTS
active before insert or update position 10 as
begin
  if (new.SID = -1 and new.VATID is null) then
    new.VATID = (select first 1 VATID from TB_PRODUCTS
                  where IS_ACTIVE = 'Y' and VATID is not null and SID is distinct from -1
                  group by VATID order by count(*) desc, VATID);
end {{immediate}} ^

/* A sandwich product made before this update gets its code through the trigger. */
update TB_PRODUCTS set VATID = null where SID = -1 and VATID is null ^
