#pragma once

// Maps the fonts the screens are designed with to fonts a Linux machine has, at the same
// weight and size.
void installFontSubstitutes();

// Registers the barcode fonts the program carries ("Code 128" and "Code EAN13"); a font that
// cannot be registered is logged. Safe to run on a thread of its own.
void registerBarcodeFonts();
