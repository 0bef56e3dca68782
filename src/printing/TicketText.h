#pragma once

#include <QString>

// A text ticket's line kinds: centred headings marked at the very start of a line.
enum TLineType { ltPlain = 0, ltH1 = 1, ltH2 = 2, ltH3 = 3 };

// Classifies the line by its tag ("<h1>", "<h2>", "<h3>" or "@", lower case, at the start)
// and removes the tag; an untagged line is plain and left as it is.
TLineType LineType(QString& line);
