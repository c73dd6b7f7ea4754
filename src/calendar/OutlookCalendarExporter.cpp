/*
 * Turns calendar items into vCalendar text and, as a separate step, writes that text to a file.
 * exportToOutlookFile keeps the built text in m_payload and writeTo sends what is kept there, so
 * an export has to come first. Within an event the description is encoded as quoted-printable,
 * while location and summary are flattened to one line and folded.
 */
#include "calendar/OutlookCalendarExporter.h"

#include "platform/core/StorageError.h"
#include "platform/core/WholeFile.h"
#include "platform/log/Logger.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.calendar.OutlookCalendarExporter"_s);
    return logger;
}

const QString lineEnd = u"\r\n"_s;

QString hexByte(uchar byte)
{
    // Two digits with zero fill: byte 9 gives =09. Quoted-printable wants its hex digits in upper
    // case.
    return u"=%1"_s.arg(uint(byte), 2, 16, QChar(u'0')).toUpper();
}

// One line of a value: breaks would begin new properties.
QString oneLine(QString text)
{
    // The pair goes first; otherwise one CRLF would leave two blanks.
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}
} // namespace

QString OutlookCalendarExporter::dateTimeText(const QDateTime &dateTime)
{
    // An invalid date gives an empty value, but buildPayload still writes the property name.
    if (!dateTime.isValid())
        return {};
    return dateTime.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
}

QString OutlookCalendarExporter::quotedPrintable(const QString &text, int prefixLength)
{
    QString normalised = text;
    // Both kinds of break become one LF, so each is encoded once as =0D=0A.
    normalised.replace(u"\r\n"_s, u"\n"_s);
    const QByteArray bytes = normalised.toUtf8();
    QString out;
    int lineLength = prefixLength;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar byte = uchar(bytes.at(i));
        const bool atEnd = i + 1 == bytes.size();
        QString token;
        if (byte == '\n')
            token = u"=0D=0A"_s;
        else if (byte == '=' || byte < 32 || byte > 126)
            token = hexByte(byte);
        else if (byte == ' ' && (lineLength == 0 || atEnd))
            token = hexByte(byte); // a blank that would open a continuation or end the value
        else
            token = QChar(char16_t(byte));
        // A line break of the label is two tokens, so a soft break may fall between them.
        const QStringList pieces
            = token.size() == 6 ? QStringList{token.left(3), token.mid(3)} : QStringList{token};
        for (QString piece : pieces) {
            // One column is kept for the closing =, so content stops at 75. The description's
            // prefix takes 38, which leaves 37 characters of value on its first line.
            if (lineLength + piece.size() > MAX_LINE - 1) {
                out += u'=' + lineEnd;
                lineLength = 0;
                // The earlier blank test saw the old line length; this blank now opens a
                // continuation and has to be encoded. Its size is added afterwards, so all three
                // characters count.
                if (piece == u" "_s)
                    piece = hexByte(' ');
            }
            out += piece;
            lineLength += int(piece.size());
        }
    }
    return out;
}

QString OutlookCalendarExporter::foldedLine(const QString &name, const QString &value)
{
    const QString line = name + u':' + oneLine(value);
    QString out;
    int lineBytes = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A character's UTF-8 bytes stay on one line.
        const qsizetype units = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QString character = line.mid(i, units);
        // Length is measured in UTF-8 bytes, the encoding writeTo uses: "é" counts as 2.
        const int size = int(character.toUtf8().size());
        if (lineBytes + size > MAX_LINE - 1) {
            out += lineEnd + u' ';
            // The folding blank is itself the first byte of the new line.
            lineBytes = 1;
        }
        out += character;
        lineBytes += size;
        // Steps over the low surrogate already copied with its partner.
        i += units - 1;
    }
    return out + lineEnd;
}

QString OutlookCalendarExporter::buildPayload(const CalendarItems &items)
{
    QString text = QString(HEADER);
    const QString description = u"DESCRIPTION;ENCODING=QUOTED-PRINTABLE:"_s;
    for (const CalendarItem &item : items) {
        if (!item)
            continue;
        text += u"BEGIN:VEVENT"_s + lineEnd;
        text += u"DTSTART:"_s + dateTimeText(item->startTime) + lineEnd;
        text += u"DTEND:"_s + dateTimeText(item->endTime) + lineEnd;
        if (!item->facilityName.isEmpty())
            text += foldedLine(u"LOCATION"_s, item->facilityName);
        text += description + quotedPrintable(item->label, int(description.size())) + lineEnd;
        // An activity has no visit number: its name says what it is.
        text
            += foldedLine(u"SUMMARY"_s, item->isActivity ? item->title : u"QTX VISIT "_s + item->visitNumber);
        text += u"END:VEVENT"_s + lineEnd;
    }
    return text + QString(FOOTER);
}

void OutlookCalendarExporter::exportToOutlookFile(const CalendarItems &items)
{
    m_payload = buildPayload(items);
}

OutlookCalendarExporter::WriteResult OutlookCalendarExporter::writeTo(
    const QString &path, QString *error) const
{
    QString reason;
    if (WholeFile::write(path, m_payload.toUtf8(), &reason))
        return WriteResult::Ok;
    log().error(u"writeTo: the calendar file {0} was not written: {1}"_s, path, reason);
    if (error)
        *error = reason;
    // The reason text is all there is to tell a full disk from other failures, so it is classified
    // here.
    return StorageError::isOutOfStorageText(reason) ? WriteResult::NotEnoughStorage : WriteResult::Failed;
}

} // namespace qtx
