/*
 * Checks the tags in turn and strips just the one that matched, changing the caller's string, so a
 * caller that still needs the tag must pass a copy.
 */
#include "printing/TicketText.h"

#include <utility>

TLineType LineType(QString& line)
{
    static const std::pair<const char*, TLineType> tags[] = {
        {"<h1>", ltH1}, {"<h2>", ltH2}, {"<h3>", ltH3}, {"@", ltH1}};
    for (const auto& [tag, type] : tags) {
        if (line.startsWith(QLatin1String(tag))) {
            line.remove(line.indexOf(QLatin1String(tag), 0, Qt::CaseInsensitive), int(qstrlen(tag)));
            return type;
        }
    }
    return ltPlain;
}
