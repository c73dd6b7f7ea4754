/*
 * Keeps a caption and a value as properties and shows them through two child labels in one row.
 * Text setters store the string and queue a commit, and commitProperties() later copies both
 * strings into the labels. Style setters skip that queue and restyle both labels at once through
 * applyStyles().
 */
#include "controls/widgets/LabelledLabel.h"

#include "platform/events/EventTarget.h"
#include "platform/ui/LocaleDirection.h"
#include "platform/ui/StyleRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qtx {

using namespace Qt::StringLiterals;

LabelledLabel::LabelledLabel(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_caption(new QLabel(this))
    , m_value(new QLabel(this))
    , m_commit(this, [this] { commitProperties(); })
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_caption, 0, Qt::AlignTop);
    m_layout->addWidget(m_value, 1);
    m_value->setWordWrap(true);
    // In a row kept taller than its text the value stays level with its caption.
    LocaleDirection::alignLeading(m_value, Qt::AlignTop);
    m_value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_caption->setTextFormat(Qt::PlainText);
    m_value->setTextFormat(Qt::PlainText);
    applyStyles();
}

void LabelledLabel::setStyleName(const QString &name)
{
    m_styleName = name;
    // A new row style drops both single overrides, so an override has to be set after the row
    // style to last.
    m_lblStyle.clear();
    m_fieldStyle.clear();
    applyStyles();
}

void LabelledLabel::setLblStyleName(const QString &textStyle)
{
    m_lblStyle = textStyle;
    applyStyles();
}

void LabelledLabel::setFieldStyleName(const QString &textStyle)
{
    m_fieldStyle = textStyle;
    applyStyles();
}

// Picks each text style in turn: the override if set, otherwise the name found under the row's
// rule.
void LabelledLabel::applyStyles()
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const QString rule = m_styleName.isEmpty() ? u"LabelledLabel"_s : m_styleName;
    const QString lbl = m_lblStyle.isEmpty() ? styles.text(rule, u"lblStyleName"_s) : m_lblStyle;
    const QString field = m_fieldStyle.isEmpty() ? styles.text(rule, u"fieldStyleName"_s) : m_fieldStyle;
    styles.applyTextStyle(m_caption, lbl);
    styles.applyTextStyle(m_value, field);
    // Must follow applyTextStyle(), because the limit comes from the value's current font: a line
    // spacing of 17 gives 17 * 5 + 2 = 87 pixels.
    m_value->setMaximumHeight(m_value->fontMetrics().lineSpacing() * MAX_VALUE_LINES + 2);
    update();
}

void LabelledLabel::setLblTxt(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_lblTxt, text, u"lblTxt"_s))
        return;
    m_commit.invalidate();
}

void LabelledLabel::setFieldTxt(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_fieldTxt, text, u"fieldTxt"_s))
        return;
    m_commit.invalidate();
}

void LabelledLabel::setShowBG(bool show)
{
    if (!EventTarget::changeProperty(this, m_showBG, show, u"showBG"_s))
        return;
    update();
}

void LabelledLabel::commitProperties()
{
    m_caption->setText(m_lblTxt);
    // A hidden label takes no room in the layout, so without a caption the value starts at the
    // row's edge.
    m_caption->setVisible(!m_lblTxt.isEmpty());
    m_value->setText(m_fieldTxt);
}

void LabelledLabel::paintEvent(QPaintEvent *)
{
    // Child widgets paint after their parent, so the fill stays behind both labels.
    if (m_showBG)
        QPainter(this).fillRect(rect(), QColor(0x2E89C2));
}

} // namespace qtx

#include "moc_LabelledLabel.cpp"
