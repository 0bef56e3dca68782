/* An output still due belongs to the till that owes it: only that till finishes it, so a
   kitchen-display machine never prints a counter's receipt, and a till claims a row before it
   prints it, so two programs starting together never print one receipt twice. Outputs recorded
   before this update name no till and are finished by the first till that starts. */

execute block as
begin
  if (not exists(select 1 from rdb$relation_fields
                  where rdb$relation_name = 'TB_PENDING_OUTPUTS' and rdb$field_name = 'TILL')) then
    execute statement 'alter table TB_PENDING_OUTPUTS add TILL varchar(250), add CLAIMED timestamp';
end {{immediate}} ^
