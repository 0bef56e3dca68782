/*
 * Decides whether a sale involved cash and opens the drawer with a pulse sent to the receipt
 * printer. One text built from the outcome goes to both the log and the journal, and a failed
 * pulse also warns the user. The result tells whether there is an ESC/POS printer, not whether the
 * drawer opened.
 */
#include "printing/CashDrawer.h"

#include "common/IniFile.h"
#include "common/uDialogs.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/Sql.h"
#include "data/u_const.h"
#include "printing/EscPos.h"
#include "printing/PrintOutput.h"
#include "printing/PrinterTarget.h"

bool CashDrawer::tookCash(const QSqlDatabase& db, int orderKey)
{
    return Sql::scalar(
               db, QStringLiteral("select count(*) from TB_PAYMENTS where TAID = :TAID and PMODE in (:CASH, :CHANGE)"),
               {{"TAID", orderKey}, {"CASH", int(mopCash)}, {"CHANGE", int(mopChange)}})
               .toInt() > 0;
}

bool CashDrawer::open(const QSqlDatabase& db, const QString& reason, int orderKey)
{
    const IniFile settings(siteSettingsFile());
    const PrinterTarget printer = PrinterTarget::read(settings, QStringLiteral("ReceiptPrinter"));
    if (!printer.escPos)
        return false;
    const QString section = QStringLiteral("ReceiptPrinter");
    const auto number = [&](const char* key, int fallback) {
        return int(sti(settings.readString(section, QLatin1String(key)), fallback));
    };
    // Empty when the pulse was sent, otherwise the reason it was not.
    const std::optional<QString> failed = sendNowToEscPos(
        printer, EscPos::drawerPulse(number("DrawerPin", 2), number("DrawerOnMs", 100), number("DrawerOffMs", 500)));
    // Both values go in with one arg call, so a "%2" inside the failure text is not taken for a
    // place marker.
    const QString text = failed ? QStringLiteral("Cash drawer not opened (%1): %2").arg(*failed, reason)
                                : QStringLiteral("Cash drawer opened: ") + reason;
    DebugOut(text, 0);
    if (failed)
        DlgWarning(printer.title() + QStringLiteral(": the cash drawer did not open (") + *failed + QLatin1Char(')'));
    try {
        // Journalled after the pulse, so a database error cannot keep the drawer shut; a DbError
        // is logged and goes no further.
        Sql::inTransaction(db, [&] {
            Sql::exec(db,
                      QStringLiteral("insert into TB_JOURNAL (TAID, JTYPE, JSUBTYPE, DESCRIPTION) "
                                     "values (:TAID, 4, 1, :DSC)"),
                      {{"TAID", orderKey}, {"DSC", text}});
        });
    } catch (const DbError& error) {
        DebugOut(QStringLiteral("The drawer's opening could not be journalled: ") + error.message(), 0);
    }
    return true;
}
