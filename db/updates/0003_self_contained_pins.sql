/* Each stored PIN carries the salt it was hashed with ("<salt>$<hash>"), so recreating the
   setup row, which gives the site a new salt, no longer locks every operator out. PINs stored
   before take the site's present salt; running this again changes nothing. */

update TB_OPERATORS
   set PASS = (select PIN_SALT from TB_SETUP where SETUP_ID = 1) || '$' || PASS
 where PASS is not null and PASS <> '' and position('$', PASS) = 0
   and exists (select 1 from TB_SETUP where SETUP_ID = 1 and PIN_SALT is not null) ^
