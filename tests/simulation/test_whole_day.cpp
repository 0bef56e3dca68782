// A whole trading day, seeded: several till processes on the Firebird server take kiosk and
// counter orders, pay them in cash and by card, suspend and resume, mark them done, take and
// cancel them on the board, import till files and paid notices, drop cash, end shifts and end
// days while the others sell, in a "." and a "," locale; tills are killed at random moments
// and inside the payment's transaction, and restarted. At every quiet moment the day audit must
// pass, and nothing a till answered as done may be lost.
//
// ORVANTA_SIM_SEEDS (comma separated, default 7) and ORVANTA_SIM_STEPS (default 160) make a
// longer run.
#include "../support/TestServer.h"

#include "data/SiteDatabases.h"
#include "data/Sql.h"
#include "dayend/DayAudit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

// One till process and the step it is working on.
struct Till {
    QString folder;
    QString locale;
    std::unique_ptr<QProcess> process;
    QString busyWith; // the step line sent, empty when idle
};

class WholeDay {
public:
    WholeDay(quint32 seed, const QString& folder) : m_random(seed), m_folder(folder + "/") {}

    // Creates the site on the server; false with the reason in `error` when there is no server.
    bool createSite(QString& error)
    {
        // Gives read, write and execute to owner, user, group and others. The Firebird server
        // creates the database file itself, so its account needs access to a folder that
        // QTemporaryDir made private to this user.
        QFile::setPermissions(m_folder, QFileDevice::Permissions(0x7777));
        m_name = TestServer::on(m_folder + "Orvanta.gdb");
        try {
            SiteDatabases::createMain(m_name, {"SYSDBA", TestServer::password()}, SiteDatabases::shippedScripts());
            m_db = SiteDatabases::open("whole-day", m_name, "SYSDBA", TestServer::password());
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
        QFile catalogue(ORVANTA_SOURCE_DIR "/db/demo/catalogue.sql");
        if (!catalogue.open(QIODevice::ReadOnly)) {
            error = "no demo catalogue";
            return false;
        }
        SiteDatabases::runScript(m_db, QString::fromUtf8(catalogue.readAll()));
        QSqlQuery sku = Sql::exec(m_db, "select SKU from TB_PRODUCTS where IS_ACTIVE = 'Y' and PRICE > 0 and PID > 2");
        while (sku.next())
            m_skus << sku.value(0).toInt();
        m_dayEnd = m_folder + "DAYEND/";
        QDir().mkpath(m_dayEnd);
        return true;
    }
    ~WholeDay()
    {
        for (Till& till : m_tills)
            if (till.process) {
                // The tills are ended before the connection and the folder go. In the test the day
                // is declared after its QTemporaryDir and so is destroyed before it, which means
                // no till still runs when the folder is removed.
                till.process->kill();
                till.process->waitForFinished(5000);
            }
        m_db.close();
        // Qt wants no QSqlDatabase copy left when a connection is removed, so the member is
        // emptied first. The name must be free again because the next seed opens a connection
        // under the same one.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase("whole-day");
    }

    void startTills(const QStringList& locales)
    {
        for (const QString& locale : locales) {
            Till till;
            till.folder = m_folder + QString("till%1/").arg(m_tills.size());
            till.locale = locale;
            for (const char* sub : {"IMPORT", "EXPORT", "lock"})
                QDir().mkpath(till.folder + sub);
            m_tills.push_back(std::move(till));
            // Starts the element inside the vector, as the local till has been moved from. The
            // vector does not grow after this loop, so the Till references handed out later stay
            // valid.
            start(m_tills.back());
        }
    }

    // Plays `steps` steps; returns the faults found.
    QStringList play(int steps)
    {
        send(m_tills[0], "shiftend 0"); // the first shift and its float
        waitUntilIdle();
        for (int step = 1; step <= steps; ++step) {
            Till& till = idleTill();
            send(till, nextStep(till));
            // About three steps in a hundred are cut short from outside, on top of the "die" modes
            // that a step itself may ask for.
            if (below(100) < 3)
                killNow(till);
            // The books are compared only while no till is working, so a half-done step cannot
            // look like a fault. With the default 160 steps this happens ten times, after steps 15
            // to 150, and once more after the last day end.
            if (step % 15 == 0) {
                waitUntilIdle();
                check(QString("after step %1").arg(step));
            }
        }
        waitUntilIdle();
        send(m_tills[0], "dayend ok");
        waitUntilIdle();
        check("after the last day end");
        return m_faults;
    }

    QString summary() const
    {
        return QString("%1 steps answered, %2 orders paid, %3 day ends, %4 tills killed")
            .arg(m_answered)
            .arg(m_paid.size())
            .arg(m_dayEnds)
            .arg(m_kills);
    }

private:
    // Gives 0 to n - 1, so below(40) is at most 39. n must be above zero, as the remainder of a
    // division by zero is undefined; a list therefore has to hold something before its size is
    // passed.
    int below(int n) { return int(m_random() % unsigned(n)); }

    void start(Till& till)
    {
        till.process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", till.locale);
        env.insert("LANG", till.locale);
        env.insert("FIREBIRD_LOCK", till.folder + "lock");
        till.process->setProcessEnvironment(env);
        till.process->start(QCoreApplication::applicationDirPath() + "/sim_till",
                            {m_name, TestServer::password(), till.folder, m_dayEnd, till.folder + "card.ini"});
        if (!till.process->waitForReadyRead(30000) || !till.process->readLine().startsWith("ready"))
            m_faults << "a till did not start: " + till.process->readAllStandardError();
        till.busyWith.clear();
    }

    void send(Till& till, const QString& step)
    {
        // The number rises across all tills, so a step line is unique in the run. It also shifts
        // the words: in "17 done 42" the verb is word 1 and the order key word 2, which is what
        // the code splitting busyWith relies on.
        till.busyWith = QString::number(++m_sent) + " " + step;
        till.process->write(till.busyWith.toUtf8() + "\n");
        till.process->waitForBytesWritten(5000);
    }

    // A till killed at a random moment of its step; what it was doing is not known, only that
    // the books still hold.
    void killNow(Till& till)
    {
        QThread::msleep(below(40));
        till.process->kill();
        till.process->waitForFinished(5000);
        ++m_kills;
        // Only the reservation of the order is dropped. A payment cut off here is not added to
        // m_killedPayments, because the kill may have come after its commit, and an answer that
        // was already under way is lost with the old process.
        forget(till.busyWith);
        start(till);
    }

    // Polls until a till is free and returns the first one in the list. Which till that is depends
    // on timing, so a seed fixes the numbers drawn but not the exact course of the day.
    Till& idleTill()
    {
        for (;;) {
            for (Till& till : m_tills)
                if (till.busyWith.isEmpty())
                    return till;
            collectAnswers(20);
        }
    }

    void waitUntilIdle()
    {
        QElapsedTimer waited;
        waited.start();
        // A till that died in a day end is given a rerun step as soon as it is back, so it counts
        // as busy again and this loop waits for that answer too.
        while (std::any_of(m_tills.begin(), m_tills.end(), [](const Till& t) { return !t.busyWith.isEmpty(); })) {
            collectAnswers(20);
            if (waited.elapsed() > 60000) {
                m_faults << "a till did not answer within a minute";
                for (Till& till : m_tills)
                    if (!till.busyWith.isEmpty())
                        killNow(till);
            }
        }
    }

    void collectAnswers(int waitMs)
    {
        for (Till& till : m_tills) {
            if (till.busyWith.isEmpty())
                continue;
            // The wait is shared out among the tills: 20 ms over three tills is 6 ms each, so one
            // slow till does not hold up reading the others for long.
            till.process->waitForReadyRead(waitMs / int(m_tills.size()));
            // Looked at before the process state, so that an answer written just before a till
            // ended still counts as an answer and not as a death.
            if (till.process->canReadLine()) {
                const QString answer = QString::fromUtf8(till.process->readLine()).trimmed();
                const QString step = till.busyWith;
                till.busyWith.clear();
                took(step, answer);
            } else if (till.process->state() == QProcess::NotRunning) {
                diedOnPurpose(till);
            }
        }
    }

    // A till that ended itself: killed inside a payment's transaction, or after a day end
    // committed, as the step asked.
    void diedOnPurpose(Till& till)
    {
        const QStringList words = till.busyWith.split(' ');
        ++m_kills;
        if (words.value(1) == "pay") {
            m_killedPayments << words.value(2).toInt();
            m_inUse.remove(words.value(2).toInt());
        } else if (words.value(1) == "dayend") {
            m_rerunDay = Sql::scalar(m_db, "select max(TAPID) from TB_TRANSACTION_PERIODS "
                                           "where PTYPE = 2 and ENDED is not null")
                             .toInt(); // the day it closed
            // What that day end committed for head office (nothing for a day without orders),
            // which the database keeps compressed.
            m_rerunBytes =
                qUncompress(Sql::scalar(m_db,
                                        "select f.CONTENT from TB_DAYEND_FILES f join TB_TRANSACTION_PERIODS d "
                                        "on d.ENDED = f.DAY_END where d.TAPID = :D",
                                        {{"D", m_rerunDay}})
                                .toByteArray());
        } else if (words.value(1) != "counter") {
            m_faults << "a till ended during step " + till.busyWith + ": " + till.process->readAllStandardError();
        }
        start(till);
        if (m_rerunDay > 0) {
            send(till, QString("rerun %1").arg(m_rerunDay));
            m_rerunDay = 0;
        }
    }

    // One roll picks the step, and a branch whose list is empty passes the roll on to the next one
    // that fits. A roll of 47 with no suspended order becomes "done" if the kitchen has orders,
    // otherwise a "take" if any is confirmed, otherwise an import. Early in the day there are
    // therefore more imports than the nine in a hundred that the limits 69 and 78 suggest.
    QString nextStep(Till& till)
    {
        const int roll = below(100);
        if (roll < 22)
            return QString("kiosk %1").arg(m_random());
        if (roll < 44) {
            const int r = below(100);
            // Out of a hundred counter orders about 20 are suspended, 5 die in the payment and 75
            // are paid.
            return QString("counter %1 %2").arg(m_random()).arg(r < 20 ? "suspend" : r < 25 ? "die" : "pay");
        }
        if (roll < 52 && !m_suspended.isEmpty()) {
            const int key = take(m_suspended);
            return QString("pay %1 %2 %3").arg(key).arg(m_random()).arg(below(100) < 10 ? "die" : "pay");
        }
        if (roll < 62 && !m_toKitchen.isEmpty())
            return QString("done %1").arg(take(m_toKitchen));
        if (roll < 66 && !m_confirmed.isEmpty())
            return QString("take %1 %2").arg(take(m_confirmed)).arg(1);
        if (roll < 69 && !m_confirmed.isEmpty())
            return QString("cancel %1 %2").arg(take(m_confirmed)).arg(1);
        if (roll < 78)
            return importStep(till);
        if (roll < 83)
            return QString("drop %1").arg(1000 * (1 + below(3)));
        if (roll < 87)
            return QString("shiftend %1").arg(10000 + below(5000));
        if (roll < 93)
            return QString("dayend %1").arg(below(100) < 25 ? "die" : "ok");
        return QString("kiosk %1").arg(m_random());
    }

    // Takes a random key out of `keys` for a step (no two tills work on one order at once).
    int take(QList<int>& keys)
    {
        const int key = keys.takeAt(below(int(keys.size())));
        m_inUse.insert(key);
        return key;
    }

    // Till files and paid notices dropped into a till's exchange folders, then its update check.
    QString importStep(const Till& till)
    {
        // Counted over all tills, so no two files share a number: the first is TL_5001.XML with ID
        // 5001, whichever till gets it.
        const int file = ++m_tillFiles;
        QString lines;
        for (int i = 0, n = 1 + below(2); i < n; ++i)
            lines += QString("    <Line><Name>Item</Name><ItemPrice>2.50</ItemPrice><Quantity>1</Quantity>"
                             "<LinePrice>2.50</LinePrice><Barcode></Barcode><SKU>%1</SKU></Line>\n")
                         .arg(m_skus[below(int(m_skus.size()))]);
        QFile tl(till.folder + QString("IMPORT/TL_%1.XML").arg(5000 + file));
        if (tl.open(QIODevice::WriteOnly))
            tl.write(QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TilloraTransaction>\n  <Header>\n"
                             "    <FileType>TilloraTransaction</FileType>\n    <Created>46005.5</Created>\n"
                             "    <ID>%1</ID>\n    <Status>%2</Status>\n  </Header>\n  <Products>\n"
                             "    <Line><Name>Take Out</Name></Line>\n%3  </Products>\n</TilloraTransaction>\n")
                         .arg(5000 + file)
                         .arg(below(2) ? "PAID" : "ORDERED")
                         .arg(lines)
                         .toUtf8());
        if (!m_barcodes.isEmpty() && below(2)) {
            const auto it = std::next(m_barcodes.cbegin(), below(int(m_barcodes.size())));
            // An order another till is working on gets no notice. The notice is an empty file
            // whose name alone, the barcode, says which order it is for.
            if (!m_inUse.contains(it.key())) {
                QFile notice(till.folder + "EXPORT/" + it.value() + ".PAID");
                if (notice.open(QIODevice::WriteOnly))
                    notice.close();
            }
        }
        // Both files are closed when this function returns, and the step is sent only afterwards,
        // so the till does not find them half written.
        return "import";
    }

    // What a till answered.
    void took(const QString& step, const QString& answer)
    {
        ++m_answered;
        const QStringList asked = step.split(' ');
        const QStringList words = answer.split(' ');
        m_inUse.remove(asked.value(2).toInt());
        if (words.value(0) == "err") {
            m_faults << QString("step \"%1\" failed: %2").arg(step, answer);
            return;
        }
        if (words.value(0) != "ok")
            return; // "no": nothing to do
        const QString what = words.value(2);
        if (what == "order") {
            m_confirmed << words.value(3).toInt();
            m_toKitchen << words.value(3).toInt();
            m_barcodes.insert(words.value(3).toInt(), words.value(4));
        } else if (what == "suspended") {
            m_suspended << words.value(3).toInt();
        } else if (what == "paid") {
            m_paid.insert(words.value(3).toInt(), words.value(4));
            m_toKitchen << words.value(3).toInt();
        } else if (what == "taken") {
            m_toKitchen << asked.value(2).toInt();
        } else if (what == "dayend") {
            ++m_dayEnds;
        } else if (what == "file") {
            QFile file(words.value(3));
            const QByteArray written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            if (written != m_rerunBytes)
                m_faults << "a day end run again after a kill wrote another file: " + words.value(3);
        }
    }

    void forget(const QString& step) { m_inUse.remove(step.split(' ').value(2).toInt()); }

    // The books hold, and everything a till answered as paid is paid at its price; a payment
    // killed before its commit left nothing.
    void check(const QString& when)
    {
        for (const QString& breach : DayAudit::breaches(m_db, m_dayEnd))
            m_faults << when + ": " + breach;
        for (auto it = m_paid.cbegin(); it != m_paid.cend(); ++it) {
            SqlCursor order(
                Sql::exec(m_db, "select STATUS, PRICE from TB_TRANSACTIONS where TAID = :T", {{"T", it.key()}}));
            if (!order.next() || order.integer("STATUS") < 30 || order.integer("STATUS") > 32 ||
                QString::number(order.number("PRICE"), 'f', 2) != it.value())
                m_faults << QString("%1: order %2 was answered paid at %3 but is not")
                                .arg(when)
                                .arg(it.key())
                                .arg(it.value());
        }
        for (const int key : std::as_const(m_killedPayments))
            if (Sql::scalar(m_db, "select count(*) from TB_PAYMENTS where TAID = :T", {{"T", key}}).toInt() > 0 &&
                !m_paid.contains(key))
                m_faults
                    << QString("%1: order %2 holds payments of a payment killed before its commit").arg(when).arg(key);
    }

    std::mt19937 m_random;
    QString m_folder, m_name, m_dayEnd;
    QSqlDatabase m_db;
    std::vector<Till> m_tills;
    QList<int> m_skus;
    QList<int> m_confirmed, m_toKitchen, m_suspended, m_killedPayments;
    // Keys are added by take() and removed when the step is answered, killed or ends itself in a
    // payment; importStep() reads the set to leave those orders alone.
    QSet<int> m_inUse;
    QMap<int, QString> m_barcodes;
    QMap<int, QString> m_paid; // order → price answered
    QStringList m_faults;
    QByteArray m_rerunBytes;
    int m_rerunDay = 0;
    int m_sent = 0, m_answered = 0, m_dayEnds = 0, m_kills = 0, m_tillFiles = 0;
};

QList<quint32> seeds()
{
    // "7,11" gives two full days, each with its own site and tills. An entry that is not a number
    // becomes seed 0.
    QList<quint32> list;
    for (const QString& s : qEnvironmentVariable("ORVANTA_SIM_SEEDS", "7").split(',', Qt::SkipEmptyParts))
        list << s.toUInt();
    return list;
}

} // namespace

TEST(WholeDay, ASeededDayOfSeveralTillsWithKillsKeepsTheBooks)
{
    const int steps =
        qEnvironmentVariableIntValue("ORVANTA_SIM_STEPS") > 0 ? qEnvironmentVariableIntValue("ORVANTA_SIM_STEPS") : 160;
    for (const quint32 seed : seeds()) {
        QTemporaryDir folder;
        WholeDay day(seed, folder.path());
        QString error;
        ASSERT_TRUE(day.createSite(error)) << "No Firebird server on " << TestServer::host().toStdString()
                                           << " (scripts/firebird-server.sh start): " << error.toStdString();
        day.startTills({"en_GB.UTF-8", "de_DE.UTF-8", "en_GB.UTF-8"});
        const QStringList faults = day.play(steps);
        std::printf("seed %u: %s\n", seed, qPrintable(day.summary()));
        folder.setAutoRemove(faults.isEmpty()); // a failed day stays for a look: its database and files
        EXPECT_TRUE(faults.isEmpty()) << "seed " << seed << " (kept in " << folder.path().toStdString() << "):\n"
                                      << faults.join('\n').toStdString();
    }
}
