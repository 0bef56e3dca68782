#include "exchange/CatalogueImport.h"

#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "exchange/ImportRecord.h"
#include "exchange/XmlRecords.h"

#include <QFileInfo>
#include <functional>
#include <optional>

namespace {

// plainIngredients() repeats this number inside its SQL text, so the two have to change together.
constexpr int kHolder = 80000; // the inactive group and subgroup of plain ingredients

// One kind of record: where it is written and what its children are.
struct RecordKind {
    const char* element;
    // Serves twice: as the XML attribute that holds the key and as the table column it is stored
    // in and matched on.
    const char* keyColumn;
    const char* table;
    const char* parentColumn; // nullptr at the top level
    // The kind walk() descends into; nullptr marks the lowest level, whose records bring a button
    // picture.
    const RecordKind* children;
};

// The kinds form two trees, Group, Subgroup, Product and Department, Product. The two lowest kinds
// share the element name and key column but differ in table and parent.
const RecordKind kIngredientItem{"Product", "SID", "TB_INGREDIENTS", "SGID", nullptr};
const RecordKind kSubgroup{"Subgroup", "SGID", "TB_SUBGROUPS", "GID", &kIngredientItem};
const RecordKind kGroup{"Group", "GID", "TB_GROUPS", nullptr, &kSubgroup};
const RecordKind kProduct{"Product", "SID", "TB_PRODUCTS", "DID", nullptr};
const RecordKind kDepartment{"Department", "DID", "TB_DEPARTMENTS", nullptr, &kProduct};

class CatalogueImport {
public:
    CatalogueImport(const QSqlDatabase& db, QString importFolder, QString glyphFolder)
        : m_db(db), m_statements(db), m_importFolder(std::move(importFolder)), m_glyphFolder(std::move(glyphFolder))
    {}

    // The sections are taken in this order wherever they stand in the file: the header, the
    // build-your-own groups, the plain ingredients, then the departments, whose products link
    // ingredients by their numbers. Each is read in a pass of its own over the file.
    void run(const QByteArray& content)
    {
        if (inSection(content, {}, [](QXmlStreamReader& file) {
                return XmlRecords::toFirstChild(file, QLatin1StringView("Header")) &&
                       XmlRecords::toFirstChild(file, QLatin1StringView("Contents")) &&
                       file.readElementText(QXmlStreamReader::IncludeChildElements) == QLatin1String("Full File");
            }))
            deactivateCatalogue();
        eachRecord(content, "BuildYourOwn", kGroup.element,
                   [this](const QDomElement& record) { walkRecord(record, kGroup, QVariant()); });
        eachRecord(
            content, "Ingredients", "Ingredient", [this](const QDomElement& record) { plainIngredient(record); },
            [this] { ensureIngredientHolder(); });
        eachRecord(content, "Departments", kDepartment.element,
                   [this](const QDomElement& record) { walkRecord(record, kDepartment, QVariant()); });
    }

private:
    // The import's record-by-record lines, written when the site's debug level asks for them.
    // The level is read once per file: a catalogue writes tens of thousands of such lines.
    void trace(const QString& line) const
    {
        if (m_tracing)
            DebugOut(line, 1);
    }

    // Nothing is deleted: records in the file are switched on again by their own write. Department
    // buttons are cleared as well, so a department the file leaves out keeps no number that a
    // DREQ1 or DREQ2 lookup could match.
    void deactivateCatalogue()
    {
        for (const char* statement :
             {"update TB_DEPARTMENTS set IS_ACTIVE = 'N', BUTTON = null", "update TB_GROUPS set IS_ACTIVE = 'N'",
              "update TB_SUBGROUPS set IS_ACTIVE = 'N'", "update TB_INGREDIENTS set IS_ACTIVE = 'N'",
              "update TB_PRODUCTS set IS_ACTIVE = 'N' where PID is not null"})
            Sql::exec(m_db, QLatin1String(statement));
    }

    // Runs `read` with the file's reader on the root element's first Body's first child named
    // `section` (on the root element itself when `section` is empty); its answer, or false when
    // there is no such section. A file that turns out not to be well-formed fails.
    template <typename Read>
    bool inSection(const QByteArray& content, QLatin1StringView section, Read read)
    {
        QXmlStreamReader file(content);
        bool answer = false;
        if (file.readNextStartElement() &&
            (section.isEmpty() ||
             (XmlRecords::toFirstChild(file, QLatin1StringView("Body")) && XmlRecords::toFirstChild(file, section))))
            answer = read(file);
        while (!file.atEnd() && !file.hasError())
            file.readNext();
        if (file.hasError())
            throw DbError(QStringLiteral("The file is not well-formed XML (line %1): %2")
                              .arg(file.lineNumber())
                              .arg(file.errorString()));
        return answer;
    }

    // Each record of a section, one at a time: its first element named `first` and every
    // element after it; `atSection` first when the file has the section.
    template <typename Import>
    void eachRecord(const QByteArray& content, const char* section, const char* first, Import import,
                    const std::function<void()>& atSection = {})
    {
        inSection(content, QLatin1StringView(section), [&](QXmlStreamReader& file) {
            if (atSection)
                atSection();
            if (!XmlRecords::toFirstChild(file, QLatin1StringView(first)))
                return false;
            do {
                import(XmlRecords::element(file).documentElement());
            } while (file.readNextStartElement());
            return true;
        });
    }

    // The records of a kind under `parent`: its first element of the kind's name and every
    // element after it.
    void walk(const QDomElement& parent, const RecordKind& kind, const QVariant& parentKey)
    {
        for (QDomElement e = parent.firstChildElement(QLatin1String(kind.element)); !e.isNull();
             e = e.nextSiblingElement())
            walkRecord(e, kind, parentKey);
    }

    // One record with all below it; one without a positive key is skipped with all below it.
    void walkRecord(const QDomElement& e, const RecordKind& kind, const QVariant& parentKey)
    {
        const int key = int(sti(e.attribute(QLatin1String(kind.keyColumn)), 0));
        trace(e.tagName() + QStringLiteral(" ") + its(key));
        if (key <= 0)
            return;
        addObject(e, kind, key, parentKey);
        if (kind.children)
            walk(e, *kind.children, key);
        if (&kind == &kProduct)
            replaceIngredientList(e, key);
        if (!kind.children) // a product or a build-your-own item: its button picture
            bringPicture(e.firstChildElement(QStringLiteral("GLYPH")).text());
    }

    // A table's columns are read on first use and kept for the rest of the file. The reference
    // points into the hash, so use it before asking for another table, whose insertion may move
    // the entries.
    const TableColumns& columnsOf(const QString& table)
    {
        auto it = m_columns.find(table);
        if (it == m_columns.end())
            it = m_columns.insert(table, TableColumns(m_db, table));
        return *it;
    }

    QVariant fieldValue(const QString& table, const RecordField& field)
    {
        if (table == QLatin1String("TB_PRODUCTS") && field.column == QLatin1String("VATID")) {
            // Head office's code, which has to be one (an empty one too fails the file).
            bool number = false;
            const int code = field.value.trimmed().toInt(&number);
            if (!number)
                throw DbError(QStringLiteral("The VAT code \"%1\" is not a number.").arg(field.value));
            const QVariant key = m_statements.scalar(
                QStringLiteral("select VATID from TB_VAT_CODES where VCODE = :CDE"), {{"CDE", code}});
            return key.isValid() ? key.toInt() : 0;
        }
        if (field.value.isEmpty())
            return QVariant(); // an empty field stores NULL
        if (table == QLatin1String("TB_PRODUCTS") && field.column == QLatin1String("DESCRIPTION"))
            return field.value.left(30);
        if (table == QLatin1String("TB_DEPARTMENTS") &&
            (field.column == QLatin1String("DREQ1") || field.column == QLatin1String("DREQ2")))
            return m_statements.scalar(
                QStringLiteral("select DID from TB_DEPARTMENTS where BUTTON > 0 and BUTTON = :B1"),
                {{"B1", ::fieldValue(field, m_limits)}});
        return ::fieldValue(field, m_limits);
    }

    void addObject(const QDomElement& record, const RecordKind& kind, int key, const QVariant& parentKey)
    {
        const QString table = QLatin1String(kind.table);
        QStringList columns{QLatin1String(kind.keyColumn)};
        QStringList parameters{QStringLiteral(":K")};
        SqlParamList values{{QStringLiteral("K"), key}};
        if (kind.parentColumn) {
            columns << QLatin1String(kind.parentColumn);
            parameters << QStringLiteral(":P");
            values.append({QStringLiteral("P"), parentKey});
        }
        // An empty Subgroup, Product or Ingredients list has the shape of a field, but is part of
        // the record's structure.
        const QList<RecordField> fields =
            simpleFields(record, columnsOf(table),
                         {QStringLiteral("Subgroup"), QStringLiteral("Product"), QStringLiteral("Ingredients")});
        FieldStatement fieldParts;
        try {
            fieldParts = fieldStatement(fields, [&](const RecordField& field) { return fieldValue(table, field); });
        } catch (const DbError& error) {
            // The file fails naming the record as well as the field.
            throw DbError(QStringLiteral("%1 %2: %3").arg(record.tagName()).arg(key).arg(error.message()));
        }
        columns << fieldParts.columns;
        parameters << fieldParts.parameters;
        values << fieldParts.values;
        const QString statement = QStringLiteral("update or insert into ") + table + QStringLiteral(" (") +
                                  columns.join(QStringLiteral(", ")) + QStringLiteral(", IS_ACTIVE) values (") +
                                  parameters.join(QStringLiteral(", ")) + QStringLiteral(", 'Y') matching (") +
                                  QLatin1String(kind.keyColumn) + QLatin1Char(')');
        trace(statement);
        for (const auto& [name, value] : values)
            trace(name + QStringLiteral(": ") + value.toString());
        m_statements.exec(statement, values);
    }

    // A product's ingredient list is the one in the file: the links it had are removed first.
    // (Only for products: a build-your-own item's key is not a product's.)
    void replaceIngredientList(const QDomElement& record, int key)
    {
        const int product =
            m_statements.scalar(QStringLiteral("select PID from TB_PRODUCTS where SID = :SID"), {{"SID", key}}).toInt();
        m_statements.exec(QStringLiteral("delete from TB_PRODUCT_INGREDIENTS where PID = :PID"), {{"PID", product}});
        const QDomElement list = record.firstChildElement(QStringLiteral("Ingredients"));
        for (QDomElement i = list.firstChildElement(); !i.isNull(); i = i.nextSiblingElement()) {
            const int ingredient = ingredientNumbered(int(sti(i.attribute(QStringLiteral("SID")), 0)));
            if (ingredient <= 0)
                continue;
            m_statements.exec(QStringLiteral("insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY)\r\n"
                                             " values (:PID, :IID, :XTR, :MDT)"),
                              {{"PID", product},
                               {"IID", ingredient},
                               {"XTR", withinLimits(importedNumber(AttributeFromNode(i, {QStringLiteral("ExtraPrice")}),
                                                                   QStringLiteral("The ExtraPrice"), 0),
                                                    0, m_limits.highestPrice, QStringLiteral("The ExtraPrice"))},
                               {"MDT", int(sti(AttributeFromNode(i, {QStringLiteral("Mandatory")}), 0))}});
        }
    }

    // The ingredient head office numbers `sid` (0 when there is none). The ingredients are read
    // once, at the first link: the departments, whose products link them, come after every
    // section that writes ingredients.
    int ingredientNumbered(int sid)
    {
        if (!m_ingredients) {
            m_ingredients.emplace();
            QSqlQuery ingredients =
                Sql::exec(m_db, QStringLiteral("select SID, IID from TB_INGREDIENTS where SID is not null"));
            while (ingredients.next())
                if (const int sid = ingredients.value(0).toInt(); !m_ingredients->contains(sid))
                    m_ingredients->insert(sid, ingredients.value(1).toInt());
        }
        return m_ingredients->value(sid);
    }

    // A picture named by the file is taken only from the import folder itself: a name with a
    // folder in it could otherwise reach any file on the machine.
    void bringPicture(const QString& name)
    {
        // fileName() keeps what follows the last slash, so "a/b.png" gives "b.png" and differs
        // from the name. ".." comes back unchanged and needs its own test.
        if (name.isEmpty() || QFileInfo(name).fileName() != name || name == QLatin1String("..")) {
            if (!name.isEmpty())
                DebugOut(QStringLiteral("Picture name with a folder ignored: ") + name, 0);
            return;
        }
        // Joined without a separator, so the import folder has to be passed with its trailing
        // slash.
        const QString source = m_importFolder + name;
        // A picture that is not in the folder is no error: the record stays as written.
        if (QFileInfo::exists(source))
            moveFileInto(source, m_glyphFolder);
    }

    // Plain ingredients belong to the inactive holder group and subgroup.
    void ensureIngredientHolder()
    {
        if (Sql::scalar(m_db, QStringLiteral("select SGID from TB_SUBGROUPS where SGID = :H"), {{"H", kHolder}})
                .isValid())
            return;
        Sql::exec(m_db, QStringLiteral("update or insert into TB_GROUPS (GID, DESCRIPTION, MAX_ITEMS, DISPLAY,\r\n"
                                       "  DISPLAY_NOT_SELECTED, MIN_ITEMS, IS_ACTIVE) values \r\n"
                                       "  (80000, '', 0, '', '', 0, 'N') matching (GID)"));
        Sql::exec(m_db, QStringLiteral("update or insert into TB_SUBGROUPS (SGID, DESCRIPTION, GID, MAX_ITEMS,\r\n"
                                       "  MAX_ITEMS_BEFORE_CHARGE, DEFAULT_CHARGE, IS_ACTIVE) values \r\n"
                                       "  (80000, '', 80000, 0, 1, 0, 'N') matching (SGID)"));
    }

    void plainIngredient(const QDomElement& e)
    {
        const int key = int(sti(e.attribute(QStringLiteral("SID")), 0));
        trace(e.tagName() + QStringLiteral(" ") + its(key));
        if (key <= 0)
            return;
        m_statements.exec(
            QStringLiteral("update or insert into TB_INGREDIENTS (SID, SGID, SKU, DESCRIPTION, IS_ACTIVE)\r\n"
                           "  values (:SID, 80000, :SKU, :DSC, 'Y') matching (SID)"),
            {{"SID", key},
             {"SKU", int(sti(AttributeFromNode(e, {QStringLiteral("SKU")}), 0))},
             {"DSC", AttributeFromNode(e, {QStringLiteral("Description")}).left(32)}});
    }

    const QSqlDatabase& m_db;
    PreparedStatements m_statements; // a file's records run the same few statements
    const bool m_tracing = Debug(1);
    QString m_importFolder;
    QString m_glyphFolder;
    QHash<QString, TableColumns> m_columns;
    const ImportLimits m_limits = importLimits(); // read once for the file
    std::optional<QHash<int, int>> m_ingredients; // head office's number -> the ingredient
};

} // namespace

void ImportProductFile(const QSqlDatabase& db, const QByteArray& content, const QString& importFolder,
                       const QString& glyphFolder)
{
    CatalogueImport(db, importFolder, glyphFolder).run(content);
}
