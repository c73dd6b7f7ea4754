#pragma once

#include "calendar/QtxCalendarObject.h"

#include <QLatin1StringView>
#include <QString>

namespace qtx {

// The calendar's items as a vCalendar 1.0 file that desktop calendar
// programs import. The text is built in full when the export is asked for,
// before the save dialog opens, so changes made while the dialog is shown do
// not reach the file; the chosen file then gets it whole.
//
// Lines stay within 76 characters: the description is quoted-printable with
// soft line breaks, and a continuation never begins with a blank, which a
// reader would take for folding; other long values are folded with a blank.
// Line breaks inside a location or summary would start new properties and
// become blanks.
class OutlookCalendarExporter
{
public:
    static constexpr QLatin1StringView DIALOG_TITLE{"Zorvik_Calendar"};
    static constexpr QLatin1StringView HEADER{
        "BEGIN:VCALENDAR\r\nPRODID:-QTX International Zorvik\r\nVERSION:1.0\r\n"};
    static constexpr QLatin1StringView FOOTER{"END:VCALENDAR"};
    static constexpr int MAX_LINE = 76;

    enum class WriteResult { Ok, Failed, NotEnoughStorage };

    // Rebuilds the payload from the items as they are now.
    void exportToOutlookFile(const CalendarItems &items);
    [[nodiscard]] const QString &payload() const { return m_payload; }
    // Writes the payload as UTF-8 in place of what the file held; a file
    // half written is never left behind.
    [[nodiscard]] WriteResult writeTo(const QString &path, QString *error = nullptr) const;

    [[nodiscard]] static QString buildPayload(const CalendarItems &items);
    // The instant in UTC: 20260310T080000Z.
    [[nodiscard]] static QString dateTimeText(const QDateTime &dateTime);
    // The value of a property whose name and parameters take `prefixLength`
    // characters of the first line, quoted-printable and broken softly.
    [[nodiscard]] static QString quotedPrintable(const QString &text, int prefixLength);
    // A whole property line of plain text, folded within the line length.
    [[nodiscard]] static QString foldedLine(const QString &name, const QString &value);

private:
    QString m_payload;
};

} // namespace qtx
