#pragma once

#include <QList>
#include <QString>

class IniFile;

// Where a printout goes, from a printer section of the settings ([ReceiptPrinter],
// [PrepPrinter], [TicketPrinter], [LabelPrinter]): a printer of the system's spooler by Name, or
// with Protocol=ESC/POS a thermal printer driven directly at its Device (see EscPosLink), on
// paper PaperWidthMm (58 or 80) wide.
struct PrinterTarget {
    QString section;
    QString name;        // the spooler's printer (empty: the default one)
    bool escPos = false; // Protocol=ESC/POS
    QString device;      // with escPos: where the printer is
    int paperWidthMm = 80;

    // The section's printer; `fallbackName` when it names none.
    static PrinterTarget read(const IniFile& settings, const QString& section, const QString& fallbackName = {});
    // "Receipt printer", as staff are told about it.
    QString title() const;
};

// A station that makes the lines of some departments ([Station Bar] with the printer keys above
// and Departments=60,65): its printer gets only those lines of each order.
struct PrintStation {
    QString name; // "Bar"
    PrinterTarget printer;
    QList<int> departments;

    static QList<PrintStation> read(const IniFile& settings);
    // Whether a line of the department goes to one of the stations.
    static bool anyTakes(const QList<PrintStation>& stations, int department);
};
