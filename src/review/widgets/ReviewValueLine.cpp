#include "review/widgets/ReviewValueLine.h"

#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace qtx {

ReviewValueLine::ReviewValueLine(
    const QStringList &labels, const QString &textStyle, int spacing, QWidget *parent)
    : QWidget(parent)
    , m_spacing(spacing)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const ResourceManager &texts = ResourceManager::instance();
    for (const QString &key : labels) {
        auto *label = new QLabel(texts.getString(key) + u": "_s, this);
        label->setTextFormat(Qt::PlainText);
        styles.applyTextStyle(label, textStyle);
        m_labels.append(label);
        auto *value = new QLabel(this);
        // Data is text, never markup.
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        styles.applyTextStyle(value, textStyle);
        m_values.append(value);
    }
}

void ReviewValueLine::setValues(const QStringList &values)
{
    for (int i = 0; i < m_values.size(); ++i)
        m_values.at(i)->setText(values.value(i));
    flow(width(), true);
}

QStringList ReviewValueLine::values() const
{
    QStringList texts;
    for (const QLabel *value : m_values)
        texts.append(value->text());
    return texts;
}

QStringList ReviewValueLine::pairTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_labels.size(); ++i)
        texts.append(m_labels.at(i)->text() + m_values.at(i)->text());
    return texts;
}

int ReviewValueLine::flow(int width, bool move) const
{
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (int i = 0; i < m_labels.size(); ++i) {
        QLabel *label = m_labels.at(i);
        QLabel *value = m_values.at(i);
        // One pixel over the advance, so a fractional width is never cut.
        const int labelWidth = label->fontMetrics().horizontalAdvance(label->text()) + 1;
        int valueWidth = value->fontMetrics().horizontalAdvance(value->text()) + 1;
        int h = qMax(label->fontMetrics().height(), value->fontMetrics().height());
        if (x > 0 && x + labelWidth + valueWidth > width) {
            x = 0;
            y += lineHeight + m_spacing / 2;
            lineHeight = 0;
        }
        // A value longer than a whole line (a narrative answer) wraps beside its label.
        if (labelWidth + valueWidth > width)
            valueWidth = qMax(1, width - labelWidth);
        if (!value->text().isEmpty())
            h = qMax(h, value->heightForWidth(valueWidth));
        if (move) {
            label->setGeometry(x, y, labelWidth, label->fontMetrics().height());
            value->setGeometry(x + labelWidth, y, valueWidth, h);
        }
        x += labelWidth + valueWidth + m_spacing;
        lineHeight = qMax(lineHeight, h);
    }
    return y + lineHeight;
}

int ReviewValueLine::heightForWidth(int width) const
{
    return flow(width, false);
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
    const QString text = value.toString().trimmed();
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber && number == 0 ? QString() : text;
}

} // namespace qtx

#include "moc_ReviewValueLine.cpp"
