/*
 * Turns sections of the settings file into printers and stations. PrinterTarget::read() fills in
 * one printer from its section, and PrintStation::read() uses it for each "Station " section,
 * adding the departments that the station serves. The section name is kept in the target, and
 * title() derives the wording for staff from it.
 */
#include "printing/PrinterTarget.h"

#include "common/IniFile.h"

#include <algorithm>

PrinterTarget PrinterTarget::read(const IniFile& settings, const QString& section, const QString& fallbackName)
{
    PrinterTarget target;
    target.section = section;
    target.name = settings.readString(section, QStringLiteral("Name"), fallbackName);
    target.escPos = settings.readString(section, QStringLiteral("Protocol"))
                        .compare(QLatin1String("ESC/POS"), Qt::CaseInsensitive) == 0;
    target.device = settings.readString(section, QStringLiteral("Device")).trimmed();
    // Runs after Name and its fallback are settled, so the device can take over either.
    if (target.escPos && target.device.isEmpty())
        target.device = target.name; // a CUPS queue named as the printer
    // Only 58 selects the narrow paper: a missing key, a text or another number such as 72 gives
    // 80.
    target.paperWidthMm = settings.readString(section, QStringLiteral("PaperWidthMm")).toInt() == 58 ? 58 : 80;
    return target;
}

QString PrinterTarget::title() const
{
    // "Station " is 8 characters long, so "Station Bar" gives "Bar station printer".
    if (section.startsWith(QLatin1String("Station "), Qt::CaseInsensitive))
        return section.mid(8).trimmed() + QStringLiteral(" station printer");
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

QList<PrintStation> PrintStation::read(const IniFile& settings)
{
    QList<PrintStation> stations;
    for (const QString& section : settings.sections()) {
        if (!section.startsWith(QLatin1String("Station "), Qt::CaseInsensitive))
            continue;
        PrintStation station;
        station.name = section.mid(8).trimmed();
        station.printer = PrinterTarget::read(settings, section);
        // Entries that are not whole numbers are skipped: "60, x,65" gives 60 and 65.
        for (const QString& item : settings.readString(section, QStringLiteral("Departments")).split(QLatin1Char(',')))
            if (bool number = false; item.trimmed().toInt(&number), number)
                station.departments << item.trimmed().toInt();
        // A station without a name or without a valid department is left out, so its section has
        // no effect here.
        if (!station.name.isEmpty() && !station.departments.isEmpty())
            stations << station;
    }
    return stations;
}

// False for an empty list, so without stations no department counts as taken.
bool PrintStation::anyTakes(const QList<PrintStation>& stations, int department)
{
    return std::any_of(stations.begin(), stations.end(),
                       [department](const PrintStation& s) { return s.departments.contains(department); });
}
