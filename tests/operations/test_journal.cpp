// The journal viewer: today's entries on opening, the line texts, and a range the wrong way round.
#include "../support/TempSite.h"
#include "../support/UiScript.h"

#include "common/Clock.h"
#include "data/Sql.h"
#include "operations/JournalText.h"
#include "operations/fm_journal.h"
#include "widgets/QNCalendr.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <gtest/gtest.h>

TEST(JournalTextTest, EachKindOfEntryReads)
{
    const QDateTime when(QDate(2025, 3, 20), QTime(9, 5, 7));
    struct Case {
        int type, subtype;
        const char* description;
        const char* text;
    };
    const Case cases[] = {
        {10, 10, "Ordered", "03.20 09:05:07   TA 42 changed status to Ordered"},
        {10, 15, "Taken", "03.20 09:05:07   TA 42 changed status to Taken"},
        {10, 20, "Finished", "03.20 09:05:07   TA 42 changed status to Finished"},
        {10, 14, "", "03.20 09:05:07   TA 42 changed status to "},
        {20, 1001, "BLT", "03.20 09:05:07   TA 42 product added: BLT"},
        {21, 1002, "Club Sandwich", "03.20 09:05:07   TA 42 product changed to Club Sandwich"},
        {30, 0, "Cleanup closed 3 orders", "03.20 09:05:07   Cleanup closed 3 orders"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JournalText::line(when, c.type, c.subtype, 42, c.description), c.text) << c.type << "/" << c.subtype;
}

TEST(JournalViewer, OpensOnTodayOldestFirstAndAReversedRangeIsEmpty)
{
    TempSite site;
    site.start();
    const QDate today = QDate::currentDate();
    Clock::setSource([today] { return QDateTime(today, QTime(12, 0)); });
    const auto entry = [&](const QDateTime& when, int type, int subtype, const char* description) {
        Sql::exec(site.db(),
                  "insert into TB_JOURNAL (TS, TAID, JTYPE, JSUBTYPE, DESCRIPTION) values (:T, 7, :J, :S, :D)",
                  {{"T", when}, {"J", type}, {"S", subtype}, {"D", description}});
    };
    Sql::exec(site.db(), "delete from TB_JOURNAL");
    entry(QDateTime(today, QTime(11, 0)), 20, 1, "Tea");
    entry(QDateTime(today, QTime(8, 30)), 10, 10, "Ordered");
    entry(QDateTime(today.addDays(-1), QTime(23, 59)), 20, 1, "Yesterday's coffee");
    UiScript script;
    script.with("fmJournal", [&](QWidget* journal) {
        auto* memo = journal->findChild<QPlainTextEdit*>("memo1");
        EXPECT_EQ(memo->toPlainText(), today.toString("MM.dd") + " 08:30:00   TA 7 changed status to Ordered\n" +
                                           today.toString("MM.dd") + " 11:00:00   TA 7 product added: Tea");
        journal->grab().save(artifactFolder() + "journal.png");
        // Start after the end: nothing.
        journal->findChild<QTimeEdit*>("timeFrom")->setTime(QTime(12, 0));
        journal->findChild<QTimeEdit*>("timeTo")->setTime(QTime(9, 0));
        journal->findChild<QPushButton*>("cmRetrieve")->click();
        EXPECT_EQ(memo->toPlainText(), "");
        // From yesterday noon to 09:00 today: yesterday's entry and the first of today.
        journal->findChild<TQNCalendr*>("deFrom")->SetDate(today.addDays(-1));
        journal->findChild<QPushButton*>("cmRetrieve")->click();
        const QStringList lines = memo->toPlainText().split('\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].endsWith("product added: Yesterday's coffee"));
        EXPECT_TRUE(lines[1].endsWith("changed status to Ordered"));
        // A cleared "Between" date: from the earliest entry.
        journal->findChild<TQNCalendr*>("deFrom")->SetDate(QDate());
        journal->findChild<QPushButton*>("cmRetrieve")->click();
        EXPECT_EQ(memo->toPlainText().split('\n').size(), 2) << memo->toPlainText().toStdString();
    });
    script.click("fmJournal", "cmClose");
    runModal(script, [] {
        ShowJournal();
        return 0;
    });
    EXPECT_TRUE(script.finished());
    Clock::setSource({});
}
