/* Demo catalogue of a deli: departments, products with prices, remarks and allergens, VAT codes,
   sizes and meal prices, standard ingredients, and the three build-your-own groups.
   Statements end with a caret. Loaded into a new demo site only. */

insert into TB_VAT_CODES (VATID, VCODE, VRATE, VTYPE) values (1, 1, 20, 1) ^
insert into TB_VAT_CODES (VATID, VCODE, VRATE, VTYPE) values (2, 2, 0, 2) ^
insert into TB_VAT_CODES (VATID, VCODE, VRATE, VTYPE) values (3, 3, 5, 3) ^

insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, DREQ1, DREQ2, IS_ACTIVE) values (10, 'Sandwiches', 102, 70, 60, 'Y') ^
insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, DREQ1, DREQ2, IS_ACTIVE) values (20, 'Wraps', 103, 70, 60, 'Y') ^
insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, DREQ1, DREQ2, IS_ACTIVE) values (15, 'Burger', 104, 70, 60, 'Y') ^
insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, IS_ACTIVE) values (30, 'Baguettes & Paninis', 201, 'Y') ^
insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, IS_ACTIVE) values (40, 'Salads', 202, 'Y') ^
insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, IS_ACTIVE) values (50, 'Soups', 203, 'Y') ^
insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, IS_ACTIVE) values (60, 'Cold Drinks', 301, 'Y') ^
insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, IS_ACTIVE) values (65, 'Hot Drinks', 302, 'Y') ^
insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, IS_ACTIVE) values (70, 'Sides', 303, 'Y') ^
insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, IS_ACTIVE) values (80, 'Cakes & Bakes', 401, 'Y') ^
insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, IS_ACTIVE) values (85, 'Breakfast', 402, 'Y') ^
insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, DREQ1, DREQ2, IS_ACTIVE) values (90, 'Hot Food', 403, 70, 60, 'Y') ^
insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, IS_ACTIVE) values (95, 'Snacks & Fruit', 501, 'Y') ^

/* Products: SID is the head-office number used below to attach ingredients. PTYPE 3 = sold alone
   or as a meal (PRICE_OPTION_2 regular meal, PRICE_OPTION_3 large meal); PTYPE 2 = regular or
   large (PRICE_OPTION_1 large). */
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, REMARKS, BUTTON, IS_ACTIVE) values (1001, 51001, 10, 3, 'BLT', 4.50, 0, 6.95, 7.95, 1, 'Y', 'Gluten, Egg, Mustard', 'Smoked back bacon, crisp lettuce and vine tomato with mayonnaise on malted bloomer.', 1, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, REMARKS, BUTTON, IS_ACTIVE) values (1002, 51002, 10, 3, 'Chicken & Avocado', 5.25, 0, 7.70, 8.70, 1, 'Y', 'Gluten, Egg', 'Roast chicken breast, smashed avocado, rocket and lime mayo on sourdough.', 2, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, REMARKS, BUTTON, IS_ACTIVE) values (1003, 51003, 10, 3, 'Tuna Crunch', 4.25, 0, 6.70, 7.70, 1, 'Y', 'Gluten, Fish, Egg', '', 3, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, REMARKS, BUTTON, IS_ACTIVE) values (1004, 51004, 10, 3, 'Egg Mayo & Cress', 3.75, 0, 6.20, 7.20, 1, 'Y', 'Gluten, Egg', '', 4, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, REMARKS, BUTTON, IS_ACTIVE) values (1005, 51005, 10, 3, 'Ham & Cheddar', 4.20, 0, 6.65, 7.65, 1, 'Y', 'Gluten, Milk, Mustard', 'Honey-roast ham, mature cheddar and English mustard on white farmhouse.', 5, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, REMARKS, BUTTON, IS_ACTIVE) values (1006, 51006, 10, 3, 'Prawn Marie Rose', 4.95, 0, 7.40, 8.40, 1, 'Y', 'Gluten, Crustaceans, Egg', '', 6, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, REMARKS, BUTTON, IS_ACTIVE) values (1007, 51007, 10, 3, 'Cheese & Pickle', 3.60, 0, 6.05, 7.05, 1, 'Y', 'Gluten, Milk, Celery', '', 7, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, REMARKS, BUTTON, IS_ACTIVE) values (1008, 51008, 10, 3, 'Hummus & Roast Veg', 4.10, 0, 6.55, 7.55, 1, 'Y', 'Gluten, Sesame', 'Vegan. Red pepper hummus with roasted courgette, aubergine and spinach on seeded bread.', 8, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, REMARKS, BUTTON, IS_ACTIVE) values (1009, 51009, 10, 3, 'Salt Beef on Rye', 6.50, 0, 8.95, 9.95, 1, 'Y', 'Gluten, Mustard', 'Hand-carved salt beef, pickled cucumber and mustard on light rye.', 9, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, BUTTON, IS_ACTIVE) values (1010, 51010, 10, 3, 'Club Sandwich', 6.25, 0, 8.70, 9.70, 1, 'Y', 'Gluten, Egg', 10, 'Y') ^

/* Burgers: a meal with a side (Sides) and a drink (Cold Drinks); the veggie burger has no meal prices,
   so it is only ever sold alone. */
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, REMARKS, BUTTON, IS_ACTIVE) values (2201, 52201, 15, 3, 'Classic Burger', 4.50, 6.00, 7.00, 1, 'Y', 'Gluten, Milk, Egg, Mustard', 'Beef patty, lettuce and tomato in a toasted brioche bun.', 1, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, BUTTON, IS_ACTIVE) values (2202, 52202, 15, 3, 'Veggie Burger', 4.25, 0, 0, 1, 'Y', 'Gluten, Soya', 2, 'Y') ^

insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, REMARKS, IS_ACTIVE) values (1101, 51101, 20, 3, 'Chicken Caesar Wrap', 5.25, 7.70, 8.70, 1, 'Y', 'Gluten, Milk, Egg, Fish', 'Chargrilled chicken, cos lettuce, parmesan and Caesar dressing in a flour tortilla.', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1102, 51102, 20, 3, 'Falafel & Hummus Wrap', 4.75, 7.20, 8.20, 1, 'Y', 'Gluten, Sesame', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1103, 51103, 20, 3, 'Sweet Chilli Chicken Wrap', 5.10, 7.55, 8.55, 1, 'Y', 'Gluten, Soya', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1104, 51104, 20, 3, 'Halloumi & Pepper Wrap', 5.35, 7.80, 8.80, 1, 'Y', 'Gluten, Milk', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1105, 51105, 20, 3, 'Duck Hoisin Wrap', 5.60, 8.05, 9.05, 1, 'Y', 'Gluten, Soya, Sesame', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1106, 51106, 20, 3, 'Tuna Nicoise Wrap', 4.95, 7.40, 8.40, 1, 'Y', 'Gluten, Fish, Egg', 'Y') ^

insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, PRINT_SEL, ALLERGENS, REMARKS, IS_ACTIVE) values (1201, 51201, 30, 1, 'Brie & Cranberry Baguette', 5.20, 1, 'Y', 'Gluten, Milk', 'French brie, cranberry sauce and rocket in a crusty white baguette.', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1202, 51202, 30, 1, 'Italian Meats Baguette', 5.95, 1, 'Y', 'Gluten, Milk', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1203, 51203, 30, 1, 'Mozzarella & Pesto Panini', 5.45, 1, 'Y', 'Gluten, Milk, Nuts', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1204, 51204, 30, 1, 'Tuna Melt Panini', 5.25, 1, 'Y', 'Gluten, Milk, Fish', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1205, 51205, 30, 1, 'Ham & Emmental Panini', 5.15, 1, 'Y', 'Gluten, Milk, Mustard', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1206, 51206, 30, 1, 'Meatball Marinara Sub', 6.10, 1, 'Y', 'Gluten, Milk', 'Y') ^

insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, PRINT_SEL, ALLERGENS, REMARKS, IS_ACTIVE) values (1301, 51301, 40, 2, 'Greek Salad', 5.50, 7.25, 1, 'Y', 'Milk', 'Feta, kalamata olives, cucumber, tomato and red onion with oregano dressing.', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1302, 51302, 40, 2, 'Chicken Caesar Salad', 6.25, 8.00, 1, 'Y', 'Milk, Egg, Fish, Gluten', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1303, 51303, 40, 2, 'Quinoa & Roast Squash', 5.75, 7.50, 1, 'Y', 'Sesame', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1304, 51304, 40, 2, 'Tuna Nicoise Salad', 6.40, 8.15, 1, 'Y', 'Fish, Egg', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1305, 51305, 40, 2, 'Superfood Salad', 5.95, 7.70, 1, 'Y', 'Nuts', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1306, 51306, 40, 2, 'Pasta Pesto Salad', 4.95, 6.70, 1, 'Y', 'Gluten, Milk, Nuts', 'Y') ^

insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, PRINT_SEL, ALLERGENS, REMARKS, IS_ACTIVE) values (1401, 51401, 50, 2, 'Tomato & Basil Soup', 3.95, 4.95, 1, 'N', 'Milk, Celery', 'Served with a crusty roll and butter.', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1402, 51402, 50, 2, 'Leek & Potato Soup', 3.95, 4.95, 1, 'N', 'Milk, Celery', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1403, 51403, 50, 2, 'Chicken Noodle Soup', 4.25, 5.25, 1, 'N', 'Gluten, Celery, Egg', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1404, 51404, 50, 2, 'Spiced Lentil Soup', 3.95, 4.95, 1, 'N', 'Celery, Mustard', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, PRINT_SEL, ALLERGENS, IS_ACTIVE) values (1405, 51405, 50, 2, 'Beef Chilli Bowl', 5.50, 6.75, 1, 'N', 'Celery', 'Y') ^

insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, IS_ACTIVE) values (1501, 51501, 60, 1, 'Still Water 500ml', 1.20, 0.80, 1.00, 2, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, IS_ACTIVE) values (1502, 51502, 60, 1, 'Sparkling Water 500ml', 1.20, 0.80, 1.00, 2, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, IS_ACTIVE) values (1503, 51503, 60, 1, 'Cola 330ml', 1.40, 0.90, 1.20, 1, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, IS_ACTIVE) values (1504, 51504, 60, 1, 'Diet Cola 330ml', 1.40, 0.90, 1.20, 1, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, IS_ACTIVE) values (1505, 51505, 60, 1, 'Orange Juice', 2.10, 1.40, 1.70, 1, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, IS_ACTIVE) values (1506, 51506, 60, 1, 'Apple Juice', 2.10, 1.40, 1.70, 1, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, IS_ACTIVE) values (1507, 51507, 60, 1, 'Elderflower Presse', 2.30, 1.50, 1.80, 1, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, IS_ACTIVE) values (1508, 51508, 60, 1, 'Iced Tea Peach', 2.20, 1.40, 1.70, 1, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, IS_ACTIVE) values (1510, 51510, 60, 1, 'Lemonade 330ml', 1.40, 0.80, 1.00, 1, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, IS_ACTIVE) values (1511, 51511, 60, 1, 'Tap Water', 0, 0, 0, 2, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, ALLERGENS, IS_ACTIVE) values (1509, 51509, 60, 2, 'Banana Smoothie', 3.25, 3.95, 1, 'Milk', 'Y') ^

insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, ALLERGENS, IS_ACTIVE) values (1601, 51601, 65, 2, 'Americano', 2.40, 2.80, 3, '', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, ALLERGENS, IS_ACTIVE) values (1602, 51602, 65, 2, 'Cappuccino', 2.80, 3.20, 3, 'Milk', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, ALLERGENS, IS_ACTIVE) values (1603, 51603, 65, 2, 'Latte', 2.80, 3.20, 3, 'Milk', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, ALLERGENS, IS_ACTIVE) values (1604, 51604, 65, 2, 'Flat White', 2.90, 3.30, 3, 'Milk', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, ALLERGENS, IS_ACTIVE) values (1605, 51605, 65, 2, 'Mocha', 3.10, 3.50, 3, 'Milk', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, ALLERGENS, IS_ACTIVE) values (1606, 51606, 65, 2, 'Hot Chocolate', 2.90, 3.30, 3, 'Milk', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, IS_ACTIVE) values (1607, 51607, 65, 2, 'English Breakfast Tea', 1.90, 2.30, 3, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_1, VATID, IS_ACTIVE) values (1608, 51608, 65, 2, 'Peppermint Tea', 1.90, 2.30, 3, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, IS_ACTIVE) values (1609, 51609, 65, 1, 'Espresso', 1.90, 3, 'Y') ^

insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, ALLERGENS, IS_ACTIVE) values (1701, 51701, 70, 1, 'Sea Salt Crisps', 1.10, 0.70, 0.90, 1, '', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, ALLERGENS, IS_ACTIVE) values (1702, 51702, 70, 1, 'Cheese & Onion Crisps', 1.10, 0.70, 0.90, 1, 'Milk', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, ALLERGENS, IS_ACTIVE) values (1703, 51703, 70, 1, 'Fruit Pot', 2.25, 1.20, 1.50, 2, '', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, ALLERGENS, IS_ACTIVE) values (1704, 51704, 70, 1, 'Coleslaw Pot', 1.60, 0.90, 1.20, 1, 'Egg, Mustard', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, ALLERGENS, IS_ACTIVE) values (1705, 51705, 70, 1, 'Sweet Potato Fries', 2.75, 1.50, 2.00, 1, '', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, ALLERGENS, IS_ACTIVE) values (1706, 51706, 70, 1, 'Greek Yoghurt & Honey', 2.10, 1.30, 1.60, 1, 'Milk', 'Y') ^

insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, ALLERGENS, IS_ACTIVE) values (1707, 51707, 70, 1, 'Skinny Fries', 1.80, 0.50, 0.70, 1, '', 'Y') ^

insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, REMARKS, IS_ACTIVE) values (1801, 51801, 80, 1, 'Carrot Cake', 3.25, 1, 'Gluten, Milk, Egg, Nuts', 'Moist carrot and walnut sponge with cream cheese frosting.', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, IS_ACTIVE) values (1802, 51802, 80, 1, 'Chocolate Brownie', 2.75, 1, 'Gluten, Milk, Egg', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, IS_ACTIVE) values (1803, 51803, 80, 1, 'Lemon Drizzle Slice', 2.95, 1, 'Gluten, Milk, Egg', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, IS_ACTIVE) values (1804, 51804, 80, 1, 'Blueberry Muffin', 2.50, 1, 'Gluten, Milk, Egg', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, IS_ACTIVE) values (1805, 51805, 80, 1, 'Almond Croissant', 2.85, 1, 'Gluten, Milk, Egg, Nuts', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, IS_ACTIVE) values (1806, 51806, 80, 1, 'Cinnamon Swirl', 2.70, 1, 'Gluten, Milk, Egg', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, IS_ACTIVE) values (1807, 51807, 80, 1, 'Flapjack', 2.20, 1, 'Gluten, Milk', 'Y') ^

insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, REMARKS, IS_ACTIVE) values (1901, 51901, 85, 1, 'Bacon Roll', 3.40, 1, 'Gluten', 'Three rashers of back bacon in a soft white roll. Red or brown sauce at the counter.', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, IS_ACTIVE) values (1902, 51902, 85, 1, 'Sausage & Egg Muffin', 3.95, 1, 'Gluten, Egg, Milk', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, IS_ACTIVE) values (1903, 51903, 85, 1, 'Porridge with Berries', 3.20, 1, 'Oats, Milk', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, IS_ACTIVE) values (1904, 51904, 85, 1, 'Avocado on Toast', 4.75, 1, 'Gluten', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, IS_ACTIVE) values (1905, 51905, 85, 1, 'Granola Pot', 3.10, 1, 'Oats, Milk, Nuts', 'Y') ^

insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, ALLERGENS, REMARKS, IS_ACTIVE) values (2001, 52001, 90, 3, 'Jacket Potato Cheese & Beans', 4.95, 6.95, 7.95, 1, 'Milk', 'Oven-baked jacket with mature cheddar and baked beans.', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, ALLERGENS, IS_ACTIVE) values (2002, 52002, 90, 3, 'Mac & Cheese', 5.25, 7.25, 8.25, 1, 'Gluten, Milk', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, ALLERGENS, IS_ACTIVE) values (2003, 52003, 90, 3, 'Sausage Roll', 2.60, 4.60, 5.60, 1, 'Gluten, Milk, Egg', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, ALLERGENS, IS_ACTIVE) values (2004, 52004, 90, 3, 'Chicken Tikka Pot', 5.75, 7.75, 8.75, 1, 'Milk, Mustard', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, PRICE_OPTION_2, PRICE_OPTION_3, VATID, ALLERGENS, IS_ACTIVE) values (2005, 52005, 90, 3, 'Cheese & Onion Pasty', 3.40, 5.40, 6.40, 1, 'Gluten, Milk', 'Y') ^

insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, IS_ACTIVE) values (2101, 52101, 95, 1, 'Banana', 0.60, 2, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, IS_ACTIVE) values (2102, 52102, 95, 1, 'Apple', 0.60, 2, 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, IS_ACTIVE) values (2103, 52103, 95, 1, 'Salted Caramel Popcorn', 1.50, 1, 'Milk', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, IS_ACTIVE) values (2104, 52104, 95, 1, 'Dark Chocolate Bar', 1.80, 1, 'Milk, Soya', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, IS_ACTIVE) values (2105, 52105, 95, 1, 'Mixed Nuts', 1.95, 1, 'Nuts, Peanuts', 'Y') ^
insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, ALLERGENS, IS_ACTIVE) values (2106, 52106, 95, 1, 'Rice Cakes', 1.30, 1, '', 'Y') ^

/* Build-your-own: bread, sauce and fillings, one wizard page each. */
insert into TB_GROUPS (GID, DESCRIPTION, MIN_ITEMS, MAX_ITEMS, DISPLAY, DISPLAY_NOT_SELECTED, IS_ACTIVE) values (1, 'Choose your bread', 1, 1, 'Bread', 'No bread chosen', 'Y') ^
insert into TB_GROUPS (GID, DESCRIPTION, MIN_ITEMS, MAX_ITEMS, DISPLAY, DISPLAY_NOT_SELECTED, IS_ACTIVE) values (2, 'Choose your sauce', 0, 1, 'Sauce', 'No sauce', 'Y') ^
insert into TB_GROUPS (GID, DESCRIPTION, MIN_ITEMS, MAX_ITEMS, DISPLAY, DISPLAY_NOT_SELECTED, IS_ACTIVE) values (3, 'Choose your fillings', 1, 6, 'Fillings', 'No fillings chosen', 'Y') ^
insert into TB_SUBGROUPS (SGID, GID, DESCRIPTION, MAX_ITEMS, MAX_ITEMS_BEFORE_CHARGE, DEFAULT_CHARGE, IS_ACTIVE) values (11, 1, 'Breads', 1, 1, 0, 'Y') ^
insert into TB_SUBGROUPS (SGID, GID, DESCRIPTION, MAX_ITEMS, MAX_ITEMS_BEFORE_CHARGE, DEFAULT_CHARGE, IS_ACTIVE) values (21, 2, 'Sauces', 1, 1, 0, 'Y') ^
insert into TB_SUBGROUPS (SGID, GID, DESCRIPTION, MAX_ITEMS, MAX_ITEMS_BEFORE_CHARGE, DEFAULT_CHARGE, IS_ACTIVE) values (31, 3, 'Meat & Fish', 3, 1, 0.80, 'Y') ^
insert into TB_SUBGROUPS (SGID, GID, DESCRIPTION, MAX_ITEMS, MAX_ITEMS_BEFORE_CHARGE, DEFAULT_CHARGE, IS_ACTIVE) values (32, 3, 'Cheese', 2, 1, 0.60, 'Y') ^
insert into TB_SUBGROUPS (SGID, GID, DESCRIPTION, MAX_ITEMS, MAX_ITEMS_BEFORE_CHARGE, DEFAULT_CHARGE, IS_ACTIVE) values (33, 3, 'Salad', 4, 3, 0.30, 'Y') ^

insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (301, 11, 60301, 'White Bloomer', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (302, 11, 60302, 'Malted Grain', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (303, 11, 60303, 'Sourdough', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (304, 11, 60304, 'Ciabatta', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (305, 11, 60305, 'Flour Tortilla', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (311, 21, 60311, 'Mayonnaise', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (312, 21, 60312, 'Chipotle Mayo', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (313, 21, 60313, 'Sweet Chilli', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (314, 21, 60314, 'Pesto', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (321, 31, 60321, 'Roast Chicken', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (322, 31, 60322, 'Honey Ham', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (323, 31, 60323, 'Tuna Mayo', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (324, 31, 60324, 'Pastrami', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (325, 31, 60325, 'Smoked Bacon', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (331, 32, 60331, 'Mature Cheddar', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (332, 32, 60332, 'Mozzarella', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (333, 32, 60333, 'Brie', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (341, 33, 60341, 'Lettuce', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (342, 33, 60342, 'Tomato', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (343, 33, 60343, 'Cucumber', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (344, 33, 60344, 'Red Onion', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (345, 33, 60345, 'Rocket', 'Y') ^
insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE) values (346, 33, 60346, 'Jalapenos', 'Y') ^

/* Standard ingredients of some products: can be left out or doubled (extra price). */
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.80, 'Y' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 1001 and i.SID = 325 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.20, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 1001 and i.SID = 341 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.20, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 1001 and i.SID = 342 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 1001 and i.SID = 311 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.90, 'Y' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 1002 and i.SID = 321 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.30, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 1002 and i.SID = 345 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 1002 and i.SID = 311 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.60, 'Y' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 1005 and i.SID = 322 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.60, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 1005 and i.SID = 331 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.60, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 1201 and i.SID = 333 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.30, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 1201 and i.SID = 345 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.25, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 1301 and i.SID = 344 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.25, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 1301 and i.SID = 343 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.25, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 1301 and i.SID = 342 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.60, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 2201 and i.SID = 331 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.80, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 2201 and i.SID = 325 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.20, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 2201 and i.SID = 341 ^
insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) select p.PID, i.IID, 0.20, 'N' from TB_PRODUCTS p, TB_INGREDIENTS i where p.SID = 2201 and i.SID = 342 ^
