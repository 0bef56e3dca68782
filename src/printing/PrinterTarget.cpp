#include "printing/PrinterTarget.h"

#include "common/IniFile.h"

PrinterTarget PrinterTarget::read(const IniFile& settings, const QString& section, const QString& fallbackName)
{
    PrinterTarget target;
    target.section = section;
    target.name = settings.readString(section, QStringLiteral("Name"), fallbackName);
    target.escPos = settings.readString(section, QStringLiteral("Protocol"))
                        .compare(QLatin1String("ESC/POS"), Qt::CaseInsensitive) == 0;
    target.device = settings.readString(section, QStringLiteral("Device")).trimmed();
    if (target.escPos && target.device.isEmpty())
        target.device = target.name; // a CUPS queue named as the printer
    target.paperWidthMm = settings.readString(section, QStringLiteral("PaperWidthMm")).toInt() == 58 ? 58 : 80;
    return target;
}

QString PrinterTarget::title() const
{
    if (section == QLatin1String("ReceiptPrinter"))
        return QStringLiteral("Receipt printer");
    if (section == QLatin1String("PrepPrinter"))
        return QStringLiteral("Preparation printer");
    if (section == QLatin1String("TicketPrinter"))
        return QStringLiteral("Ticket printer");
    if (section == QLatin1String("LabelPrinter"))
        return QStringLiteral("Label printer");
    return section;
}
