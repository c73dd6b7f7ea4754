#include "controls/CharacterCounter.h"

namespace qtx {

using namespace Qt::StringLiterals;

qsizetype CharacterCounter::codePoints(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString CharacterCounter::fitting(QStringView inserted, qsizetype room)
{
    if (room <= 0)
        return {};
    qsizetype end = 0;
    qsizetype taken = 0;
    while (end < inserted.size() && taken < room) {
        const bool pair = inserted.at(end).isHighSurrogate() && end + 1 < inserted.size()
            && inserted.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
        ++taken;
    }
    return inserted.first(end).toString();
}

QString CharacterCounter::caption(const QString &caption, qsizetype maximum, QStringView text)
{
    QString counter = text.isEmpty()
        ? u"(Maximum Characters: "_s + QString::number(maximum) + u")"_s
        : u"("_s + QString::number(maximum - codePoints(text)) + u" characters left)"_s;
    // The counter is English in every language. After a right-to-left caption it
    // would take the caption's direction and show its brackets turned and
    // swapped; set apart it keeps its own order.
    if (caption.isRightToLeft())
        counter = QChar(0x2068) + counter + QChar(0x2069);
    return caption + u' ' + counter;
}

} // namespace qtx
