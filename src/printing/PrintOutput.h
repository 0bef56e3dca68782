#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class QPaintDevice;
class QPainter;
class QPrinter;

// One printout: what it is called, how wide its paper is, how tall its content is on a given
// device (a roll grows with its content) and how it is drawn.
class Printout {
public:
    virtual ~Printout() = default;
    virtual QString kind() const = 0; // "ticket", "receipt", "label"...: part of a saved file's name
    virtual double paperWidthMm() const { return 80.0; }
    // A die-cut label's exact height; 0 for a roll, whose page is as long as the content.
    virtual double paperHeightMm() const { return 0.0; }
    // Height of the content in the device's units; the page is made that tall.
    virtual int contentHeight(QPaintDevice& device) const = 0;
    virtual void paint(QPainter& painter, QPaintDevice& device) const = 0;
    // Printouts of several pages (a label each) draw them one by one.
    virtual int pageCount() const { return 1; }
    virtual void paintPage(QPainter& painter, QPaintDevice& device, int page) const
    {
        Q_UNUSED(page);
        paint(painter, device);
    }
};

struct PrintResult {
    bool printed = false; // went to a printer
    QString printer;      // the printer it went to
    QString pdfFile;      // or the file it was saved to
    bool waiting = false; // kept for an ESC/POS printer that cannot print now: printed when it can
};

struct PrinterTarget;

// Prints on the printer of that name, on the default printer when the name is unknown. With no
// printer at all, or when [Printing] OutputFolder is set, the printout is saved as a PDF file
// (in that folder, else in <local data folder>/Printouts/) named by time and kind. A printer
// that fails keeps nothing from being lost: the printout is saved the same way, the failure is
// logged and shown once so staff can print it again.
PrintResult printOut(const Printout& printout, const QString& printerName);

// Prints on the printer a printer section names: the spooler's printer as above, or with
// Protocol=ESC/POS the thermal printer itself. Its job is kept until the printer takes it: a
// printer that cannot print now (out of paper, cover open, no answer) is named to staff once and
// gets its jobs in order as soon as it can (tried every few seconds while the program runs).
PrintResult printOut(const Printout& printout, const PrinterTarget& target);

// At the program's start: the jobs a printer had not taken when the program last ended are sent
// (or tried again every few seconds) as if they had just been printed.
void resumeWaitingPrintJobs();

// Bytes for an ESC/POS printer sent at once, ahead of any waiting job and whatever its paper
// says (the cash drawer's pulse: a drawer opens without paper); why not, when they did not go.
std::optional<QString> sendNowToEscPos(const PrinterTarget& target, const QByteArray& bytes);

// Prints on this printer; when it fails, saves the printout as a PDF as above (shown once).
PrintResult printOnPrinter(const Printout& printout, QPrinter& printer, const QString& printerName);
