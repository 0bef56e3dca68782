#pragma once

#include <QPixmap>
#include <QString>

class QAbstractButton;

// Loads a JPEG or BMP picture, shrunk to fit maxWidth x maxHeight keeping its proportions.
// Another extension returns false and leaves `picture` as it was; a missing file clears it.
// File names match ignoring case; the real name on disk is used.
bool LoadBitmapFromFile(const QString& fileName, QPixmap& picture, int maxWidth, int maxHeight);

// Puts a picture on a button; a name without extension tries .BMP, .JPG, then .JPEG. The
// button's picture is replaced even when loading failed (it is then empty).
bool LoadLMDSpeedButtonGlyph(const QString& fileName, QAbstractButton* button, int maxWidth, int maxHeight);

// Registers a font carried as a program resource (":/fonts/<name>"); true when accepted.
bool LoadResourceFont(const QString& resourceName);
