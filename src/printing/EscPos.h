#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

class Printout;

// The ESC/POS commands a thermal receipt printer takes: a printout drawn onto a one-bit raster at
// the printer's 8 dots per millimetre and sent as raster images, the cash drawer's pulse and the
// printer's status.
namespace EscPos {

constexpr int kDotsPerMm = 8;

// Dots across the printable width of a roll: 576 for 80 mm paper, 384 for 58 mm.
int printableDots(int paperWidthMm);

// A page of the printout drawn by its own painting code onto a white page `dots` wide: its
// design width (paperWidthMm) spans the printable width, so its layout is the one its PDF has.
QImage render(const Printout& printout, int dots, int page = 0);
// The whole printout as one job: each page (each label of a label printout) printed and cut.
QByteArray printoutJob(const Printout& printout, int dots);

// The printer initialised, the page as raster images (GS v 0) in bands, fed past the cutter and
// cut. Pixels darker than middle grey print.
QByteArray job(const QImage& page);

// ESC p: a pulse on the drawer connector's pin 2 or 5, on and off times in milliseconds.
QByteArray drawerPulse(int pin, int onMs, int offMs);

// DLE EOT 4 asks for the paper sensors, DLE EOT 2 for the reason the printer is off line.
QByteArray paperStatusRequest();
QByteArray offlineStatusRequest();
// What keeps the printer from printing, by its answers; nullopt when it is ready.
std::optional<QString> notReady(char paperStatus, char offlineStatus);

} // namespace EscPos
