/*
 * Places caption and value labels in lines that break to fit a width, and turns raw figures into
 * display text. One routine, flow, both measures and places, so the height a list asks for and the
 * layout a shown row gets follow the same arithmetic. setValues stores the texts and drops the
 * remembered height. The value labels get their text only in a placing pass, so a hidden row can
 * measure many sets of values without touching its labels.
 */
#include "review/widgets/ReviewValueLine.h"

#include "platform/i18n/ResourceManager.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

#include <QHash>
#include <QLabel>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace qtx {

ReviewRowSpacing ReviewRowSpacing::current()
{
    // Each spacing is rounded on its own: a scale of 1.5 gives 15, 12 and 18.
    const double scale = StyleRegistry::instance().scaleFactor();
    return {qRound(10 * scale), qRound(8 * scale), qRound(12 * scale)};
}

int reviewWrappedHeight(const QFont &font, const QString &text, int width)
{
    const QFontMetrics metrics(font);
    const auto wrapped = [&metrics](const QString &t, int w) {
        // As QLabel sizes word-wrapped plain text for a width.
        return metrics
            .boundingRect(0, 0, qMax(1, w), 2000, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, t)
            .height();
    };
    // Most texts fit one line; laying them out only to learn that is most of a long list's measuring.
    if (!text.contains(u'\n') && metrics.horizontalAdvance(text) <= width) {
        // A text that fits one line gets the height of a single X, laid out once per font and
        // thread. A font of another size has another key, so a change of scale does not meet an
        // old height.
        static thread_local QHash<QString, int> oneLine;
        const QString key = font.key();
        auto it = oneLine.constFind(key);
        if (it == oneLine.cend())
            it = oneLine.insert(key, wrapped(u"X"_s, 1000));
        return *it;
    }
    return wrapped(text, width);
}

ReviewValueLine::ReviewValueLine(
    const QStringList &labels, const QString &textStyle, int spacing, QWidget *parent)
    : QWidget(parent)
    , m_spacing(spacing)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const ResourceManager &texts = ResourceManager::instance();
    m_font = styles.font(textStyle);
    const QFontMetrics metrics(m_font);
    m_lineHeight = metrics.height();
    // The four lists grow together, so one index names a pair in all of them. Captions and their
    // widths are measured here once, and later passes rely on them.
    for (const QString &key : labels) {
        auto *label = new QLabel(texts.getString(key) + u": "_s, this);
        label->setTextFormat(Qt::PlainText);
        styles.applyTextStyle(label, textStyle);
        m_labels.append(label);
        // One pixel over the advance, so a fractional width is never cut.
        m_labelWidths.append(metrics.horizontalAdvance(label->text()) + 1);
        auto *value = new QLabel(this);
        // Data is text, never markup.
        value->setTextFormat(Qt::PlainText);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        styles.applyTextStyle(value, textStyle);
        m_values.append(value);
        m_texts.append(QString());
    }
}

void ReviewValueLine::setValues(const QStringList &values)
{
    // A list shorter than the labels leaves the remaining values empty, and surplus entries are
    // ignored.
    for (int i = 0; i < m_values.size(); ++i)
        m_texts[i] = values.value(i);
    // The height is remembered by width alone, so new texts must drop it or the old height would
    // be given for the same width.
    m_measuredWidth = -1;
    // A hidden row only measures; it is placed when it shows.
    if (isVisible())
        flow(width(), true);
}

QStringList ReviewValueLine::pairTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_labels.size(); ++i)
        texts.append(m_labels.at(i)->text() + m_texts.at(i));
    return texts;
}

// With width 100, spacing 10 and two pairs of 40 + 20, the first pair leaves x at 70. The second
// would end at 130, so it starts again at x 0, one line height plus 5 further down.
int ReviewValueLine::flow(int width, bool move) const
{
    const QFontMetrics metrics(m_font);
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (int i = 0; i < m_labels.size(); ++i) {
        const QString &text = m_texts.at(i);
        const int labelWidth = m_labelWidths.at(i);
        int valueWidth = text.isEmpty() ? 0 : metrics.horizontalAdvance(text) + 1;
        int h = m_lineHeight;
        // The test for x > 0 keeps a pair that already starts a line from moving down again and
        // leaving an empty line above it.
        if (x > 0 && x + labelWidth + valueWidth > width) {
            x = 0;
            y += lineHeight + m_spacing / 2;
            lineHeight = 0;
        }
        // A value longer than a whole line (a narrative answer) wraps beside its label.
        const bool wraps = labelWidth + valueWidth > width;
        // With width 200, a caption of 60 and a text of 300, the value gets 140 and grows in
        // height. The line is then full, so the next pair starts a new one.
        if (wraps) {
            valueWidth = qMax(1, width - labelWidth);
            h = qMax(h, reviewWrappedHeight(m_font, text, valueWidth));
        }
        if (move) {
            QLabel *value = m_values.at(i);
            // Setting a label's wrap or text can make it lay out again, so values that have not
            // changed are left alone.
            if (value->wordWrap() != wraps)
                value->setWordWrap(wraps);
            if (value->text() != text)
                value->setText(text);
            // Right to left each caption stands at the right of its value.
            Placement::setGeometry(m_labels.at(i), x, y, labelWidth, m_lineHeight);
            Placement::setGeometry(value, x + labelWidth, y, valueWidth, h);
        }
        x += labelWidth + valueWidth + m_spacing;
        lineHeight = qMax(lineHeight, h);
    }
    return y + lineHeight;
}

int ReviewValueLine::heightForWidth(int width) const
{
    // Layouts ask for the same width repeatedly; only the last one is remembered.
    if (width != m_measuredWidth) {
        m_measuredHeight = flow(width, false);
        m_measuredWidth = width;
    }
    return m_measuredHeight;
}

QSize ReviewValueLine::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void ReviewValueLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    flow(width(), true);
}

void ReviewValueLine::showEvent(QShowEvent *event)
{
    // Values set while the row was hidden were not placed, and showing it at an unchanged size
    // need not bring a resize.
    QWidget::showEvent(event);
    flow(width(), true);
}

QString reviewFigureText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (number == 0)
            return {};
        // Plain decimals: never an exponent, no trailing zeros.
        QString text = QString::number(number, 'f', 6);
        // 1.5 arrives as "1.500000" and becomes "1.5"; 100 becomes "100." and then "100", since
        // the point stops the loop before the whole digits.
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
        return text;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong() == 0 ? QString() : value.toString();
    default:
        break;
    }
    // Numbers held as text keep their written form, so "12.50" stays, while "0.00" counts as zero
    // and shows nothing.
    const QString text = value.toString().trimmed();
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber && number == 0 ? QString() : text;
}

} // namespace qtx

#include "moc_ReviewValueLine.cpp"
