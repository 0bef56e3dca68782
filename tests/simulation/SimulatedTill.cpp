/*
 * Plays one till of a simulated trading day, one step at a time. The constructor loads the
 * products and the operator once; step() then picks a method by its verb and turns the result, a
 * refusal or an exception into a single answer line. Order steps draw their choices from a
 * generator seeded by the step, so the sequence of draws is part of the behaviour. A counter order
 * can run straight on into pay(), which gets its tenders from tendersFor() and cardSale() and
 * records them together with the order's paid status.
 */
#include "SimulatedTill.h"

#include "data/Sql.h"
#include "data/u_const.h"
#include "dayend/CashDeclaration.h"
#include "dayend/DayEndFile.h"
#include "dayend/Periods.h"
#include "exchange/SiteImporters.h"
#include "exchange/UpdateCheck.h"
#include "operations/PrepOrders.h"
#include "operations/StaffBoard.h"
#include "ordering/OrderReview.h"
#include "ordering/OrderStorage.h"
#include "ordering/SetMenuOrder.h"
#include "payment/CardSale.h"
#include "payment/PaymentStore.h"
#include "payment/TenderRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Abandoned orders (status 0 and 5) are swept by the day end once left this long: long enough
// for a till of the simulation to finish the order it is taking.
constexpr int kStaleSeconds = 5;

// Takes the remainder of the raw generator output, so the result follows from the generator's
// sequence alone and not from a library's distribution class. The range is 0 to n - 1, and n must
// be above zero.
int below(std::mt19937& random, int n) { return int(random() % unsigned(n)); }
// below() gives 0 to 99, so 30 percent is true for 0 to 29. Each call uses up one draw: adding,
// removing or moving a call changes the later choices of the same seed.
bool chance(std::mt19937& random, int percent) { return below(random, 100) < percent; }

// The day test splits the answer at spaces and decides by the first word of `text` what was done,
// so that word and the order of the values after it must stay as they are.
QString answer(const QString& id, const QString& text) { return QStringLiteral("ok ") + id + QLatin1Char(' ') + text; }

} // namespace

// A card record's value includes the cash back, so `cashBack` has to be subtracted from the sum of
// the records before it is compared with the order's total.
struct SimulatedTill::Tenders {
    QList<TPaymentRecord> records;
    Currency cashBack;
};

// Products are read only here, so later changes to them in the database do not reach this till's
// choices. Throws when there is nothing to sell.
SimulatedTill::SimulatedTill(QSqlDatabase db, QString localDataFolder, QString dayEndFolder, QString cardSettings)
    : m_db(std::move(db)), m_localData(std::move(localDataFolder)), m_dayEndFolder(std::move(dayEndFolder)),
      m_cardSettings(std::move(cardSettings))
{
    // As the program does at its start: a day-end file this till committed but did not write.
    DayEndFile::writeUnwritten(m_db, m_dayEndFolder);
    // The sort order matters: anyProduct() picks by position, and without it one seed could sell
    // different products from run to run.
    SqlCursor product(Sql::exec(m_db, "select PID, PRICE_OPTION_1, PRICE_OPTION_2 from TB_PRODUCTS\r\n"
                                      " where IS_ACTIVE = 'Y' and PID > 2 and PRICE > 0 order by PID"));
    // Filled by position as key, large, meal: a PRICE_OPTION_1 above zero marks a large size, a
    // PRICE_OPTION_2 above zero a meal. The ingredients follow in a second pass.
    while (product.next())
        m_products << Product{
            product.integer("PID"), product.number("PRICE_OPTION_1") > 0, product.number("PRICE_OPTION_2") > 0, {}};
    for (Product& p : m_products) {
        QSqlQuery ingredient =
            Sql::exec(m_db, "select IID from TB_PRODUCT_INGREDIENTS where PID = :P order by IID", {{"P", p.key}});
        while (ingredient.next())
            p.ingredients << ingredient.value(0).toInt();
    }
    // An empty list would make anyProduct() take a remainder by zero.
    if (m_products.isEmpty())
        throw std::runtime_error("the site has no products to sell");
    // Counter orders, voids, cash counts and new shifts are booked under this operator; the take
    // and cancel steps name their own.
    m_operator = Sql::scalar(m_db, "select min(OPID) from TB_OPERATORS").toInt();
}

// words holds the step's number, the verb and then its arguments. value() gives an empty string
// for a missing word, which reads as 0 where a number is expected. An exception ends only the
// step, and the till can take the next one.
QString SimulatedTill::step(const QStringList& words)
{
    const QString id = words.value(0);
    const QString verb = words.value(1);
    std::mt19937 random(words.value(2).toUInt());
    try {
        if (verb == "kiosk")
            return kiosk(id, random);
        if (verb == "counter")
            return counter(id, random, words.value(3));
        if (verb == "pay") {
            // Here word 2 is the order's key and the seed is word 3, so the generator seeded above
            // must be seeded again.
            random.seed(words.value(3).toUInt());
            return pay(id, words.value(2).toInt(), random, words.value(4) == "die");
        }
        if (verb == "done") {
            PrepOrders::markDone(m_db, words.value(2).toInt());
            return answer(id, "done");
        }
        if (verb == "take")
            return StaffBoard::takeOrder(m_db, words.value(2).toInt(), words.value(3).toInt())
                       ? answer(id, "taken")
                       : QStringLiteral("no ") + id + " taken by another";
        if (verb == "cancel") {
            // Caught here and not by the outer handler, because the day test counts an "err"
            // answer as a fault but accepts a "no".
            try {
                StaffBoard::voidOrder(m_db, words.value(2).toInt(), words.value(3).toInt());
            } catch (const DbError& refused) { // paid meanwhile: the board says so
                return QStringLiteral("no ") + id + QLatin1Char(' ') + refused.message();
            }
            return answer(id, "cancelled");
        }
        if (verb == "import")
            return updateCheck(id);
        if (verb == "drop")
            return safeDrop(id, words.value(2).toInt());
        if (verb == "shiftend")
            return shiftEnd(id, words.value(2).toInt());
        if (verb == "dayend")
            return dayEnd(id, words.value(2) == "die");
        if (verb == "rerun")
            return rerunDayEnd(id, words.value(2).toInt());
        return QStringLiteral("err ") + id + " unknown step " + verb;
    } catch (const std::exception& error) {
        // simplified() folds line breaks into spaces. The caller reads one line per step, so a
        // second line would be taken for the answer to the next step.
        return QStringLiteral("err ") + id + QLatin1Char(' ') + QString::fromStdString(error.what()).simplified();
    }
}

const SimulatedTill::Product& SimulatedTill::anyProduct(std::mt19937& random) const
{
    // The reference stays valid because the list is not changed after construction.
    return m_products[below(random, int(m_products.size()))];
}

QString SimulatedTill::kiosk(const QString& id, std::mt19937& random)
{
    const int order = OrderStorage::createOrder(m_db);
    const int lines = 1 + below(random, 3);
    for (int i = 0; i < lines; ++i) {
        const Product& product = anyProduct(random);
        // The chance is drawn only for products offered as a meal. A meal is a main line plus two
        // lines that carry its key, each for any product of the list; it gets no ingredient
        // change, quantity or note.
        if (product.meal && chance(random, 30)) {
            const int main = OrderStorage::addProductLine(m_db, order, product.key, psRegularMeal);
            for (int c = 0; c < 2; ++c)
                OrderStorage::addProductLine(m_db, order, anyProduct(random).key, psRegularMeal, main);
            continue;
        }
        const int line = OrderStorage::addProductLine(
            m_db, order, product.key, product.large && chance(random, 40) ? psLargeProduct : psRegularProduct);
        if (!product.ingredients.isEmpty() && chance(random, 40))
            OrderStorage::addIngredient(m_db, line, product.ingredients[below(random, int(product.ingredients.size()))],
                                        chance(random, 50) ? qdExtra : qdRemoved);
        if (chance(random, 20))
            OrderReview::setLineQuantity(m_db, line, 2);
        if (chance(random, 15)) {
            Transaction transaction(m_db);
            OrderStorage::setLineNotes(m_db, line, QStringLiteral("no salt, please"));
            transaction.commit();
        }
    }
    // The barcode in the answer is read back from the order's row after the confirmation; the day
    // test names its paid notices by it.
    OrderReview::confirmOrder(m_db, order, chance(random, 50) ? soSitIn : soTakeaway, -1);
    return answer(id,
                  QStringLiteral("order %1 %2")
                      .arg(order)
                      .arg(Sql::scalar(m_db, "select TA_BARCODE from TB_TRANSACTIONS where TAID = :T", {{"T", order}})
                               .toString()));
}

QString SimulatedTill::counter(const QString& id, std::mt19937& random, const QString& mode)
{
    const int order = SetMenuOrder::createOrder(m_db, m_operator, -1, chance(random, 50) ? soSitIn : soTakeaway);
    const int lines = 1 + below(random, 4);
    // Holds the top line of each product only. The two further lines of a meal are left out, so a
    // void starts from the meal's main line.
    QList<int> added;
    for (int i = 0; i < lines; ++i) {
        const Product& product = anyProduct(random);
        if (product.meal && chance(random, 30)) {
            const int main = SetMenuOrder::addUpdateProduct(m_db, order, product.key, psRegularMeal, 0, -1);
            for (int c = 0; c < 2; ++c)
                SetMenuOrder::addUpdateProduct(m_db, order, anyProduct(random).key, psRegularMeal, main, -1);
            added << main;
            continue;
        }
        const int line = SetMenuOrder::addUpdateProduct(
            m_db, order, product.key, product.large && chance(random, 40) ? psLargeProduct : psRegularProduct, 0, -1);
        if (!product.ingredients.isEmpty() && chance(random, 40)) {
            const bool extra = chance(random, 50);
            // The last two flags are always opposites: the ingredient is either extra or removed.
            SetMenuOrder::addUpdateIngredient(
                m_db, line, {0, product.ingredients[below(random, int(product.ingredients.size()))], extra, !extra});
        }
        added << line;
    }
    // Tried only with two or more products, so an order of a single product is not voided away
    // before it is paid.
    if (added.size() > 1 && chance(random, 25))
        SetMenuOrder::voidLines(m_db, SetMenuOrder::linesToVoid(m_db, added[below(random, int(added.size()))]),
                                m_operator);
    // The order stays unpaid, and a later pay step, possibly on another till, finishes it by its
    // key.
    if (mode == "suspend") {
        SetMenuOrder::setStatus(m_db, order, taStaffTaken);
        return answer(id, QStringLiteral("suspended %1").arg(order));
    }
    // The generator goes on from where the order left it, so the order's seed also decides how it
    // is paid.
    return pay(id, order, random, mode == "die");
}

QString SimulatedTill::pay(const QString& id, int orderKey, std::mt19937& random, bool die)
{
    const Currency total = Currency::fromDouble(OrderReview::orderTotal(m_db, orderKey));
    if (total <= Currency())
        return QStringLiteral("no ") + id + " nothing to pay";
    Tenders tenders = tendersFor(total, random);
    // With a total of 12.00 and 10.00 cash back, the card record holds 22.00. The change is worked
    // out from 12.00 against 12.00, and the 10.00 is added again for the payment rows as money
    // handed out.
    const Currency sum = TenderRules::sumOf(tenders.records) - tenders.cashBack;
    const Currency change = TenderRules::changeFor(sum, total);
    PaymentStore::record(m_db, orderKey, TenderRules::paymentRows(tenders.records, total, change + tenders.cashBack),
                         [&](const QSqlDatabase& db) {
                             // Runs inside the payment's transaction, on the connection passed in,
                             // so the paid status and the payment rows are committed together or
                             // not at all. _exit() runs no destructors, so the process ends
                             // without an orderly rollback of its own.
                             SetMenuOrder::setStatus(db, orderKey, taPaidLocally);
                             if (die)
                                 _exit(9); // the till dies with the payment written but not committed
                         });
    // QString::number() writes a point in every locale. The day test compares this text with the
    // order's price formatted the same way.
    return answer(id, QStringLiteral("paid %1 %2").arg(orderKey).arg(QString::number(total.toDouble(), 'f', 2)));
}

// The first draw chooses one of seven ways to pay. Where a card sale fails, cash takes its place,
// so the records cover the total on return.
SimulatedTill::Tenders SimulatedTill::tendersFor(Currency total, std::mt19937& random)
{
    Tenders tenders;
    const auto cash = [&](Currency value) { tenders.records.append({mopCash, value, {}, {}, {}, {}}); };
    switch (below(random, 7)) {
    case 0: // "Exact"
        cash(TenderRules::typedAmount(TenderRules::quickCashText(999, total)));
        break;
    case 1: { // the smallest note that covers it
        int note = 5;
        // The value doubles from 5: for 12.50, 5 and 10 fall short and 20 is used. An exact 10.00
        // stops at 10.
        while (Currency::fromUnits(note) < total)
            note *= 2;
        cash(TenderRules::typedAmount(TenderRules::quickCashText(note, total)));
        break;
    }
    case 2: // typed on the keypad, a little over
        // Adds 0.00 to 1.45 in steps of 0.05.
        cash(keyed(total + Currency::fromDouble(0.05 * below(random, 30))));
        break;
    case 3: { // part in cash, the rest by card
        // Half of 7.35 is 3.675, which cannot be typed; keyed() brings it to whole hundredths. The
        // card is charged total - part, not a second half, so the two add up to the total.
        const Currency part = keyed(Currency::fromRaw(total.raw() / 2));
        cash(part);
        if (!cardSale(total - part, "Approve", 0, tenders))
            cash(total - part);
        break;
    }
    case 4: // by card, sometimes with cash back
        if (!cardSale(total, "Approve", chance(random, 40) ? 1000 : 0, tenders))
            cash(total);
        break;
    case 5: // declined, then paid in cash
        if (!cardSale(total, "Decline", 0, tenders))
            cash(TenderRules::typedAmount(TenderRules::quickCashText(999, total)));
        break;
    default: // the terminal answers late; the operator keeps waiting
        if (!cardSale(total, "Late", 0, tenders))
            cash(total);
        break;
    }
    // Whatever is still owed is paid in cash, as the operator would.
    const Currency sum = TenderRules::sumOf(tenders.records) - tenders.cashBack;
    // The sum excludes cash back, so money handed out by the terminal does not count as paid. The
    // exact difference is added, leaving no change.
    if (TenderRules::changeFor(sum, total) < Currency())
        cash(total - sum);
    return tenders;
}

// Returns false and leaves `tenders` untouched unless the sale is approved; the caller must then
// find another tender.
bool SimulatedTill::cardSale(Currency amount, const QString& outcome, int cashBackCents, Tenders& tenders)
{
    const bool late = outcome == "Late";
    QFile settings(m_cardSettings);
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the card terminal's settings");
    // "Late" is an approval delayed by 600 ms, while take() below is given only 200 ms. The first
    // call then ends without an answer and waitForPending() collects it. The whole file is
    // rewritten, so no earlier outcome carries over.
    settings.write(QStringLiteral("[CardTerminalSimulator]\nOutcome=%1\nCashBack=%2\nDelayMs=%3\n")
                       .arg(late ? QStringLiteral("Approve") : outcome)
                       .arg(cashBackCents)
                       .arg(late ? 600 : 0)
                       .toUtf8());
    // Closing flushes the settings to disk before the simulator is started on them.
    settings.close();
    CardSaleResult sale = CardSale::take(QCoreApplication::applicationDirPath() + "/OrvantaCardSimulator.so",
                                         m_cardSettings, int(amount.toHundredths()), late ? 200ms : 10s);
    if (sale.outcome == CardSaleResult::Outcome::NoAnswer)
        sale = CardSale::waitForPending(10s);
    if (sale.outcome != CardSaleResult::Outcome::Approved)
        return false;
    tenders.cashBack += sale.cashBack;
    tenders.records.append(CardSale::tenderOf(sale.mop, sale.value + sale.cashBack, sale.info));
    return true;
}

Currency SimulatedTill::keyed(Currency amount)
{
    QString buffer;
    for (const QChar digit : QString::number(amount.toHundredths())) {
        // The zero key has tag 10, the other digits their own value: 7.50 is 750 hundredths and is
        // pressed as 7, 5, 10. A press that is refused leaves the buffer as it was.
        const int tag = digit == QLatin1Char('0') ? 10 : digit.digitValue();
        buffer = TenderRules::keypadPress(buffer, tag).value_or(buffer);
    }
    return TenderRules::typedAmount(buffer);
}

QStringList SimulatedTill::cashCount(int cents) const
{
    // Counted in 10.00 notes and 0.01 coins: any amount, in two fields.
    QStringList texts;
    // Gives one text per denomination, in the order of denominations(), with the unused ones
    // empty. 12345 becomes "12" notes and "345" coins: 12000 + 345.
    for (const CashDeclaration::Denomination& d : CashDeclaration::denominations())
        texts << (d.cents == 1000 ? QString::number(cents / 1000)
                  : d.cents == 1  ? QString::number(cents % 1000)
                                  : QString());
    return texts;
}

QString SimulatedTill::safeDrop(const QString& id, int cents)
{
    CashDeclaration::save(m_db, cbSafeDrop, m_operator, cashCount(cents));
    return answer(id, "dropped");
}

QString SimulatedTill::shiftEnd(const QString& id, int closingCents)
{
    const Period shift = Periods::current(m_db, ptShift);
    // With no shift open, as at the first step of the day, there is nothing to count or close.
    // Otherwise the closing count is saved while the old shift is still open, and the opening
    // float of 100.00 only once the new one is.
    if (shift.isOpen()) {
        CashDeclaration::save(m_db, cbClosingFloat, m_operator, cashCount(closingCents));
        Sql::inTransaction(m_db, [&] { Periods::close(m_db, shift.key); });
    }
    Periods::openShift(m_db, m_operator);
    CashDeclaration::save(m_db, cbOpeningFloat, m_operator, cashCount(10000));
    return answer(id, "shift");
}

QString SimulatedTill::dayEnd(const QString& id, bool dieAfterwards)
{
    const Period day = Periods::current(m_db, ptDay);
    if (!day.isOpen())
        return QStringLiteral("no ") + id + " no open day";
    // Day-end files are named to the second of the day's end: a day of the simulation lasts at
    // least a second, as every real one does, so no two share a name.
    const qint64 young = QDateTime::currentDateTime().msecsTo(day.started.addMSecs(1100));
    // A day started 300 ms ago waits another 800 ms. The test also keeps a negative value from
    // msleep(), whose unsigned parameter would turn it into a very long wait.
    if (young > 0)
        QThread::msleep(young);
    const DayEndFile::Export exported = DayEndFile::closeAndExport(m_db, day.key, m_dayEndFolder, kStaleSeconds);
    if (dieAfterwards)
        _exit(9); // killed while the reports print, after the day end committed
    return answer(id, QStringLiteral("dayend %1 %2").arg(day.key).arg(exported.file));
}

QString SimulatedTill::rerunDayEnd(const QString& id, int dayKey)
{
    // The same call as in dayEnd(), but with the key of a day already closed. The day test
    // compares the file named in the answer, byte for byte, with the content stored when that day
    // ended.
    const DayEndFile::Export exported = DayEndFile::closeAndExport(m_db, dayKey, m_dayEndFolder, kStaleSeconds);
    return answer(id, QStringLiteral("file %1").arg(exported.file));
}

QString SimulatedTill::updateCheck(const QString& id)
{
    // Joined without a separator, so the local data folder must be passed with a slash at its end.
    const QString glyphs = m_localData + "Res/Glyphs/";
    QDir().mkpath(glyphs);
    UpdateCheck check(m_db, m_localData, glyphs);
    // The importers have to be added before run(), and both waits are set to zero so that the step
    // does not sit them out.
    addSiteImporters(check, m_db, glyphs, [] { return QStringLiteral("simulation"); });
    check.settleMs = 0;
    check.pauseMs = 0;
    QuietProgress progress;
    check.run(progress, false);
    return answer(id, "checked");
}
