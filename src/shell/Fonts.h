#pragma once

// Maps the fonts the screens are designed with to fonts a Linux machine has, at the same
// weight and size.
void installFontSubstitutes();
