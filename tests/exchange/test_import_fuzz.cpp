// The example exchange files import cleanly, and a bounded mutation run over them shows that
// whatever a file turns into, the update check neither crashes nor leaves part of a file in
// the database. ORVANTA_FUZZ_ROUNDS sets the rounds (default 40; run thousands on demand) and
// ORVANTA_FUZZ_SEED the seed.
#include "../support/DemoSite.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "exchange/SiteImporters.h"
#include "exchange/UpdateCheck.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Drops exchange files into a demo site's import folder, runs the update check over them and
// judges the result by the folder each file ends in and by the database content. One test uses the
// example files as they are. The other alters them at random and compares snapshots of the tables
// from before and after each file that failed. Both go through drop(), a run of the check and then
// fate(), in that order.
const char* const kExamples[] = {"CATALOGUE.XML", "VATCODES.XML", "OPERATORS.XML", "TL_1001.XML"};

QString example(const char* name)
{
    // The source directory is a string literal set at build time, joined to the path by the
    // compiler. The check below is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    QFile file(QStringLiteral(ORVANTA_SOURCE_DIR "/db/demo/exchange/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// Everything the importers may write, as text.
QString snapshot(const QSqlDatabase& db)
{
    QString all;
    // Only the tables listed here are compared. A table that an importer starts to write must be
    // added, or a partial write to it goes unnoticed.
    for (const char* table :
         {"TB_DEPARTMENTS", "TB_PRODUCTS", "TB_GROUPS", "TB_SUBGROUPS", "TB_INGREDIENTS", "TB_PRODUCT_INGREDIENTS",
          "TB_VAT_CODES", "TB_OPERATORS", "TB_TRANSACTIONS", "TB_TRANSACTION_LINES"}) {
        // Without a sort order the database may return the same rows in a different order, and two
        // equal states would then compare as different.
        QSqlQuery q = Sql::exec(db, QStringLiteral("select * from %1 order by 1").arg(QLatin1String(table)));
        const int columns = q.record().count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                all += q.value(c).toString() + QLatin1Char('|');
        all += QLatin1Char('\n');
    }
    return all;
}

class ExchangeFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        importFolder = site.dm().settings().localDataFolder + "IMPORT/";
        QDir().mkpath(importFolder);
        // The check works on the same local data folder that importFolder lies in, so it finds
        // what drop() writes.
        check = std::make_unique<UpdateCheck>(site.db(), site.dm().settings().localDataFolder,
                                              site.folder() + "Res/Glyphs/");
        addSiteImporters(*check, site.db(), site.folder() + "Res/Glyphs/", [this] { return site.dm().pinSalt(); });
        check->pauseMs = 0;
        // The stale-order cleanup would change order statuses under a long run and look like
        // a failed file that wrote to the database.
        site.dm().Timer1().stop();
    }
    // The file is dated a minute back so that it does not look freshly written. The flush must
    // come first, because buffered bytes written later would set the time to now again.
    void drop(const QString& name, const QString& text)
    {
        QFile file(importFolder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    }
    // Where the marked file `name` ended: "Updates", "Processed", "Failed" or "IMPORT" (failed).
    QString fate(const QString& name)
    {
        // The check renames a file it takes by adding ".1", so a file it never touched is found in
        // none of the places below and gives "nowhere".
        const QString marked = name + ".1";
        if (QFileInfo::exists(importFolder + "Updates/" + marked))
            return "Updates";
        if (QFileInfo::exists(importFolder + marked))
            return "IMPORT";
        for (const char* outcome : {"Processed", "Failed"}) {
            QDirIterator it(importFolder + outcome, {marked}, QDir::Files, QDirIterator::Subdirectories);
            if (it.hasNext())
                return outcome;
        }
        return "nowhere";
    }

    // The site is declared before the check, so it is destroyed after it; the check holds the
    // site's database and a callback into it.
    DemoSite site;
    QString importFolder;
    std::unique_ptr<UpdateCheck> check;
    QuietProgress progress;
};

// Applies one to three random edits to its own copy of the text. Every choice comes from the
// generator passed in, so the same seed gives the same files.
QString mutated(QString text, QRandomGenerator& random)
{
    const int mutations = 1 + int(random.bounded(3));
    // An edit may remove all the text, and the loop then stops because there is no position left
    // to pick.
    for (int m = 0; m < mutations && !text.isEmpty(); ++m) {
        const int at = int(random.bounded(text.size()));
        const int span = 1 + int(random.bounded(20));
        switch (random.bounded(6)) {
        case 0: text.remove(at, span); break;
        case 1: text.insert(at, text.mid(at, span)); break;
        // The codes run from 32 to 126, the printable ASCII characters.
        case 2: text[at] = QChar(32 + int(random.bounded(95))); break;
        case 3: {
            static const char* const numbers[] = {"0", "-1", "99999999999999999999", "1.5", "abc", ""};
            // The search starts at the chosen position, which may lie inside a number: in "1001",
            // starting at the second digit, "001" is replaced and "abc" gives "1abc".
            const int digit = text.indexOf(QRegularExpression("[0-9]+"), at);
            if (digit >= 0)
                text.replace(digit, QRegularExpression("[0-9]+").match(text, digit).capturedLength(),
                             QLatin1String(numbers[random.bounded(6)]));
            break;
        }
        case 4: {
            // Some pieces break the nesting of the tags, while others stay well-formed but carry
            // values or columns an importer has to judge. The bound of the draw below must equal
            // the number of pieces.
            static const char* const pieces[] = {"<X>",
                                                 "</Body>",
                                                 "<Product SID=\"5\">",
                                                 "&amp;",
                                                 "<DESCRIPTION/>",
                                                 "<VATID></VATID>",
                                                 "<PASS/>",
                                                 "<NOSUCHCOLUMN>1</NOSUCHCOLUMN>"};
            text.insert(at, QLatin1String(pieces[random.bounded(8)]));
            break;
        }
        default: {
            QStringList lines = text.split('\n');
            if (lines.size() > 2)
                lines.swapItemsAt(int(random.bounded(lines.size())), int(random.bounded(lines.size())));
            text = lines.join('\n');
        }
        }
    }
    return text;
}

} // namespace

TEST_F(ExchangeFiles, TheExampleFilesImport)
{
    for (const char* name : kExamples)
        drop(name, example(name));
    check->run(progress, true);
    EXPECT_EQ(fate("CATALOGUE.XML"), "Updates");
    EXPECT_EQ(fate("VATCODES.XML"), "Updates");
    EXPECT_EQ(fate("OPERATORS.XML"), "Updates");
    EXPECT_EQ(fate("TL_1001.XML"), "Processed");
    // These last two checks look at the data itself, since the folder alone does not show that
    // rows were written.
    EXPECT_GT(site.productKey(1090), 0);
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_TRANSACTIONS where DAY_ORDER_NUMBER = 1001001").toInt(),
              1);
}

TEST_F(ExchangeFiles, AMutatedFileIsImportedWholeOrNotAtAll)
{
    const int rounds =
        qEnvironmentVariableIsSet("ORVANTA_FUZZ_ROUNDS") ? qEnvironmentVariableIntValue("ORVANTA_FUZZ_ROUNDS") : 40;
    // The default seed is fixed, so a plain run repeats the same mutations each time.
    const quint32 seed = qEnvironmentVariableIsSet("ORVANTA_FUZZ_SEED")
                             ? quint32(qEnvironmentVariableIntValue("ORVANTA_FUZZ_SEED"))
                             : 20261214u;
    QRandomGenerator random(seed);
    for (int round = 0; round < rounds; ++round) {
        const char* source = kExamples[random.bounded(4)];
        // The TL_ prefix is kept from the source file. The round number makes the name unique, so
        // fate() cannot find a file from an earlier round.
        const QString name =
            QString(source).startsWith("TL_") ? QString("TL_FUZZ%1.XML").arg(round) : QString("FUZZ%1.XML").arg(round);
        const QString text = mutated(example(source), random);
        // Files that import well leave their rows for later rounds, so the state to compare with
        // is taken anew each time, before the file is dropped.
        const QString before = snapshot(site.db());
        drop(name, text);
        check->run(progress, true);
        const QString outcome = fate(name);
        ASSERT_NE(outcome, "nowhere") << "seed " << seed << " round " << round;
        // Only failed files are compared, as an altered file that still imports may change the
        // tables.
        if (outcome == "IMPORT" || outcome == "Failed") {
            ASSERT_EQ(snapshot(site.db()), before)
                << "seed " << seed << " round " << round << ": a failed file wrote to the database\n"
                << text.toStdString();
        }
    }
}
