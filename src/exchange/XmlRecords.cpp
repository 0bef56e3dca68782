/*
 * Turns one element of an XML stream at a time into a small DOM document. A caller moves the
 * reader to a record with toFirstChild, then has element consume it up to its end tag, from where
 * the reader can go on to the next sibling.
 */
#include "exchange/XmlRecords.h"

bool XmlRecords::toFirstChild(QXmlStreamReader& reader, QLatin1StringView name)
{
    // readNextStartElement gives false at the parent's end tag, but also on a read error, so false
    // alone does not prove that the child is absent. Skipping a child whole keeps a deeper element
    // of the same name from matching.
    while (reader.readNextStartElement()) {
        if (reader.name() == name)
            return true;
        reader.skipCurrentElement();
    }
    return false;
}

QDomDocument XmlRecords::element(QXmlStreamReader& reader)
{
    QDomDocument document;
    QDomNode parent; // (the document itself only exists once its first node is made)
    int depth = 0;
    // The current token is handled before the next is read, as the reader already stands on the
    // start tag. For a holding an empty b, depth goes 1, 2, 1, 0, and at 0 nothing more is read.
    do {
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement: {
            QDomElement element = document.createElement(reader.name().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            parent = depth == 0 ? document.appendChild(element) : parent.appendChild(element);
            ++depth;
            break;
        }
        case QXmlStreamReader::EndElement:
            parent = parent.parentNode();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                parent.appendChild(document.createCDATASection(reader.text().toString()));
            else if (!reader.isWhitespace())
                parent.appendChild(document.createTextNode(reader.text().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            parent.appendChild(document.createTextNode(reader.text().toString()));
            break;
        case QXmlStreamReader::Comment: parent.appendChild(document.createComment(reader.text().toString())); break;
        case QXmlStreamReader::ProcessingInstruction:
            parent.appendChild(document.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                                    reader.processingInstructionData().toString()));
            break;
        default: break;
        }
    } while (depth > 0 && !reader.atEnd() && (reader.readNext(), true));
    return document;
}
