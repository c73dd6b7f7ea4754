#pragma once

#include "controls/widgets/QTXIconBtn.h"
#include "platform/core/AuditConstants.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/StyleRegistry.h"

#include <QHash>
#include <QLabel>
#include <QRawFont>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSize>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QWidget>

// What a rendering at a screen size is checked for: texts cut short and icons
// drawn at another size than they were made for.
namespace qtx::test {

// Every visible label whose text needs more room than it was given, with
// what it needed; labels that cut their text by design are passed over.
inline QStringList clippedLabels(QWidget *root, const QList<const QLabel *> &cutByDesign = {})
{
    QStringList found;
    const QList<QLabel *> labels = root->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (!label->isVisibleTo(root) || label->text().isEmpty() || label->width() <= 0
            || cutByDesign.contains(label))
            continue;
        // A label inside a scrolling area may be taller than the area shows.
        const bool scrolled = qobject_cast<QScrollArea *>(label->parentWidget()) != nullptr
            || (label->parentWidget() && qobject_cast<QScrollArea *>(label->parentWidget()->parentWidget()));
        const QMargins m = label->contentsMargins();
        const int room = label->width() - m.left() - m.right();
        const QFontMetrics fm = label->fontMetrics();
        bool clipped = false;
        if (label->wordWrap()) {
            // A word longer than the line is cut, however many lines there are.
            // Lines break at blanks, and inside a run of Chinese, Japanese or
            // Thai, which need none, between its characters or words.
            int widestWord = 0;
            for (const QString &word :
                label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, word);
                qsizetype start = 0;
                while (breaks.toNextBoundary() >= 0) {
                    const qsizetype end = breaks.position();
                    widestWord = qMax(widestWord, fm.horizontalAdvance(word.mid(start, end - start)));
                    start = end;
                }
            }
            clipped
                = widestWord > room || (!scrolled && label->heightForWidth(label->width()) > label->height());
        } else {
            const QStringList lines = label->text().split(u'\n');
            int widest = 0;
            for (const QString &line : lines)
                widest = qMax(widest, fm.horizontalAdvance(line));
            clipped = widest > room || (!scrolled && fm.height() > label->height() - m.top() - m.bottom());
        }
        if (clipped)
            found.append(QStringLiteral("%1 \"%2\" %3x%4")
                             .arg(label->objectName(), label->text().left(30))
                             .arg(label->width())
                             .arg(label->height()));
    }
    return found;
}

// Every visible label showing a character that none of the faces of its font
// has: it would be drawn from a face the language did not choose, or as an
// empty box.
inline QStringList uncoveredCharacters(QWidget *root)
{
    static QHash<QString, QRawFont> faces;
    const auto face = [](const QString &family) {
        auto it = faces.find(family);
        if (it == faces.end()) {
            QFont font(family);
            font.setPixelSize(20);
            QRawFont raw = QRawFont::fromFont(font);
            // A family not installed gives another face; it covers nothing for this one.
            if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0)
                raw = QRawFont();
            it = faces.insert(family, raw);
        }
        return *it;
    };
    QStringList found;
    const QList<QLabel *> labels = root->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (!label->isVisibleTo(root) || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        QStringList families = label->font().families();
        if (families.isEmpty())
            families.append(label->font().family());
        for (const char32_t c : label->text().toUcs4()) {
            const QChar::Category kind = QChar::category(c);
            if (QChar::isSpace(c) || kind == QChar::Other_Format || kind == QChar::Other_Control)
                continue;
            bool covered = false;
            for (const QString &family : std::as_const(families)) {
                const QRawFont raw = face(family);
                if (raw.isValid() && raw.supportsCharacter(c)) {
                    covered = true;
                    break;
                }
            }
            if (!covered) {
                found.append(QStringLiteral("%1 \"%2\" U+%3 in none of %4")
                                 .arg(label->objectName(), label->text().left(30))
                                 .arg(uint(c), 4, 16, QLatin1Char('0'))
                                 .arg(families.join(QStringLiteral(", "))));
                break;
            }
        }
    }
    return found;
}

// Icons drawn from a pixmap of another size are blurred by the scaling.
inline QStringList scaledIcons(QWidget *root)
{
    QStringList found;
    const QList<QTXIconBtn *> buttons = root->findChildren<QTXIconBtn *>();
    for (QTXIconBtn *button : buttons) {
        if (!button->isVisibleTo(root) || !button->hasIconPart())
            continue;
        const QString icon = StyleRegistry::instance().text(button->styleName(), QStringLiteral("iconUp"));
        const QSize drawn = button->iconRect().size();
        const QSize native = EmbeddedIcons::pixmap(icon).deviceIndependentSize().toSize();
        if (drawn != native)
            found.append(QStringLiteral("%1 drawn %2x%3, made %4x%5")
                             .arg(button->styleName())
                             .arg(drawn.width())
                             .arg(drawn.height())
                             .arg(native.width())
                             .arg(native.height()));
    }
    return found;
}
// A device of the density class with a screen of the logical size; its size in pixels.
inline QSize useDensity(const QSize &logical, int density)
{
    const double scale = density / 160.0;
    const QSize size = (QSizeF(logical) * scale).toSize();
    StyleRegistry::instance().setDensityClass(density);
    AuditConstants::setAppScaleFactor(scale);
    AuditConstants::setAppWidth(size.width());
    AuditConstants::setAppHeight(size.height());
    return size;
}

} // namespace qtx::test
