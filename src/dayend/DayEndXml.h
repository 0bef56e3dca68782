#pragma once

#include <QString>
#include <functional>

class QIODevice;
class QXmlStreamReader;

namespace DayEndXml {

// Reads a day-end file as a stream (a day of ten thousand orders is several megabytes, of which
// a reader needs a few values an order): `headerField` is called at each element directly in
// the root's first DayEndHeader, `order` at each Transaction of its first Transactions; each
// must read or skip the element it is called at. The rest of the file is read through, so a
// fault anywhere shows. Returns whether the file holds a header; throws std::runtime_error
// with the reader's message when the file is not well-formed XML.
bool read(QIODevice& file, const std::function<void(QXmlStreamReader&)>& headerField,
          const std::function<void(QXmlStreamReader&)>& order);

// The text of the element the reader is at, its children's included.
QString text(QXmlStreamReader& xml);

} // namespace DayEndXml
