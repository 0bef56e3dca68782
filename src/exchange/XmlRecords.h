#pragma once

#include <QDomDocument>
#include <QLatin1StringView>
#include <QXmlStreamReader>

// Reading a large file record by record: the reader walks the file, and each record is built
// as a small document of its own only while it is imported, so a file of tens of thousands of
// records never stands in memory as one tree.
namespace XmlRecords {

// Moves the reader, which stands on an element's start, to that element's first child named
// `name` (on its start); false, with the reader at the element's end, when there is none.
bool toFirstChild(QXmlStreamReader& reader, QLatin1StringView name);

// The element the reader stands on (its start), whole, as the root of a document of its own;
// the reader is left on the element's end. Built as QDomDocument reads a file: text of white
// space alone is left out, CDATA sections, comments and processing instructions are kept.
QDomDocument element(QXmlStreamReader& reader);

} // namespace XmlRecords
