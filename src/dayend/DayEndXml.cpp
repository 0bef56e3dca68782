/*
 * Walks a day-end file once from front to back, handing the header's fields and the orders to the
 * caller's callbacks and skipping everything else.
 */
#include "dayend/DayEndXml.h"

#include <QIODevice>
#include <QXmlStreamReader>
#include <stdexcept>

bool DayEndXml::read(QIODevice& file, const std::function<void(QXmlStreamReader&)>& headerField,
                     const std::function<void(QXmlStreamReader&)>& order)
{
    QXmlStreamReader xml(&file);
    bool header = false, orders = false;
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("DayEndHeader") && !header) {
                header = true;
                // Ends at the header's own end tag, which works only if the callback leaves the
                // reader at the end of its element.
                while (xml.readNextStartElement())
                    headerField(xml);
            } else if (xml.name() == QLatin1String("Transactions") && !orders) {
                orders = true;
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("Transaction"))
                        order(xml);
                    else
                        xml.skipCurrentElement();
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    // The loops above stop at the root's end or at an error; reading on finds faults after the
    // root too. Callbacks may already have run when this throws, so a caller must drop what they
    // collected.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        throw std::runtime_error(xml.errorString().toStdString());
    return header;
}

QString DayEndXml::text(QXmlStreamReader& xml) { return xml.readElementText(QXmlStreamReader::IncludeChildElements); }
