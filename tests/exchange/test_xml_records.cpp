// Records read one at a time from a file's stream are the same as in a document of the whole file.
#include "exchange/XmlRecords.h"

#include <QDomDocument>
#include <gtest/gtest.h>

namespace {

// The second child of the file's root, read from the stream.
QString secondRecordRead(const QByteArray& file)
{
    QXmlStreamReader reader(file);
    EXPECT_TRUE(reader.readNextStartElement());
    EXPECT_TRUE(reader.readNextStartElement());
    reader.skipCurrentElement();
    EXPECT_TRUE(reader.readNextStartElement());
    const QDomDocument record = XmlRecords::element(reader);
    EXPECT_TRUE(reader.isEndElement());
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return record.toString(-1);
}

// The same record as a document of the whole file holds it.
QString secondRecordInADocument(const QByteArray& file)
{
    QDomDocument whole;
    EXPECT_TRUE(whole.setContent(file));
    QDomDocument record;
    record.appendChild(record.importNode(whole.documentElement().firstChildElement().nextSiblingElement(), true));
    return record.toString(-1);
}

} // namespace

TEST(XmlRecords, ARecordReadFromTheStreamIsTheRecordOfTheWholeDocument)
{
    const char* const records[] = {
        "<Product SID=\"5\"/>",
        "<Product SID=\"5\" Name=\"Tom &amp; Jerry\"><PRICE>2.5</PRICE><DESCRIPTION>Caf\xc3\xa9 &lt;1&gt;</DESCRIPTION>"
        "</Product>",
        "<Product SID=\"6\">\r\n  <PRICE> 2.5 </PRICE>\r\n  <NOTES><![CDATA[a <b> & c]]></NOTES>\r\n</Product>",
        "<Product SID=\"7\"><!-- head office's remark --><BARCODE></BARCODE><?mark it?><I SID=\"1\"/><I SID=\"2\"/>"
        "</Product>",
        "<Department DID=\"1\"><Product SID=\"8\"><Ingredients><I SID=\"3\" ExtraPrice=\"0.5\"/></Ingredients>"
        "</Product>text between<Product SID=\"9\"/></Department>",
    };
    for (const char* record : records) {
        const QByteArray file = QByteArray("<Departments><First/>") + record + "<Last/></Departments>";
        EXPECT_EQ(secondRecordRead(file), secondRecordInADocument(file)) << record;
    }
}

TEST(XmlRecords, TheFirstChildOfANameIsFoundAndAMissingOneLeavesTheReaderAtTheEnd)
{
    QXmlStreamReader reader(QByteArray("<C><Header/><Body><Departments/></Body><Body/></C>"));
    ASSERT_TRUE(reader.readNextStartElement());
    ASSERT_TRUE(XmlRecords::toFirstChild(reader, QLatin1StringView("Body")));
    EXPECT_FALSE(XmlRecords::toFirstChild(reader, QLatin1StringView("Ingredients")));
    EXPECT_TRUE(reader.isEndElement());
    EXPECT_EQ(reader.name(), QLatin1String("Body"));
}
