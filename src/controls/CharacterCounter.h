#pragma once

#include <QString>
#include <QStringView>

namespace qtx {

// The one unit of the multi-line fields' limit and counter: Unicode code
// points, so a character outside the basic plane counts once and is never cut
// in half.
class CharacterCounter
{
public:
    [[nodiscard]] static qsizetype codePoints(QStringView text);
    // The longest start of the inserted text that adds at most `room` code points.
    [[nodiscard]] static QString fitting(QStringView inserted, qsizetype room);
    // The caption with its counter: the characters left once the text holds
    // something (negative when a longer text was set), else the maximum.
    [[nodiscard]] static QString caption(const QString &caption, qsizetype maximum, QStringView text);
};

} // namespace qtx
