#include "search/widgets/HighlightMatchUtil.h"

#include <QLabel>

namespace qtx {

namespace {
// A marker-pen yellow under dark text reads on the white and the grey rows alike.
constexpr QRgb MARK = 0xFFE27A;
constexpr QRgb MARKED_TEXT = 0x1A1A1A;
} // namespace

void HighlightMatchUtil::highlightMatchesForControl(
    QLabel *control, const QString &match, const QString &text)
{
    if (!control || match.isEmpty() || text.isEmpty())
        return;
    // Compared letter by letter without case: a lower-cased copy can change
    // length (a dotted capital I) and would move the mark off its letters.
    const qsizetype at = text.indexOf(match, 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    const qsizetype shown = control->text().size();
    if (at >= shown)
        return;
    control->setSelection(int(at), int(qMin(match.size(), shown - at)));
}

void HighlightMatchUtil::showText(QLabel *control, const QString &text)
{
    control->setText(text);
    control->setSelection(0, 0);
}

void HighlightMatchUtil::prepare(QLabel *control)
{
    control->setTextFormat(Qt::PlainText);
    // Selectable so that a range can be marked; the row, not the label, takes the taps.
    control->setTextInteractionFlags(Qt::TextSelectableByMouse);
    control->setAttribute(Qt::WA_TransparentForMouseEvents);
    control->setFocusPolicy(Qt::NoFocus);
    control->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette palette = control->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Highlight, QColor(MARK));
        palette.setColor(group, QPalette::HighlightedText, QColor(MARKED_TEXT));
    }
    control->setPalette(palette);
}

} // namespace qtx
