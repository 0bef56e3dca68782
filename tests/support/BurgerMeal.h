#pragma once

class DemoSite;

// A Classic Burger regular meal (6.00) as the counter's order screen stores it on an order of
// the demo site: Sea Salt Crisps (0.70) and a Cola (0.90) in the meal, an extra Mature Cheddar
// (+0.60), no Lettuce, and the note "No sauce". Returns the burger's line.
int addBurgerMeal(const DemoSite& site, int orderKey);
