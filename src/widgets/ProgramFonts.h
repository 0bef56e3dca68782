#pragma once

#include <QString>

// The fonts the screens and printouts are drawn with. The screens are designed with Windows
// families ("Segoe UI", "Tahoma", "Arial Rounded MT Bold", "Lucida Sans Typewriter", …); a Linux
// machine answers those with whatever it happens to have (Cantarell on a desktop), which changes
// every layout. The program therefore registers the font files it has chosen itself and maps
// every designed family to one of them, whatever else is installed.
namespace ProgramFonts {

// The family every proportional designed family is drawn in.
QString sansFamily();
// The family "Lucida Sans Typewriter" (aligned columns of tickets and reports) is drawn in.
QString monoFamily();

// Maps the designed families to the chosen ones and makes the chosen sans family the
// application's font. Runs on the screen thread, before the first screen is built.
void mapDesignedFamilies();

// Registers the chosen font files (from fonts-dejavu-core, which the set-up installs) where the
// machine's font configuration does not list their families already, and the
// barcode fonts the program carries ("Code 128" and "Code EAN13"); a font that cannot be
// registered is logged. Safe to run on a thread of its own.
void registerFonts();

// Both of the above, in order: for programs and tests that need not overlap the work.
void install();

} // namespace ProgramFonts
