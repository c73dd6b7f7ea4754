/*
 * Stacks a word-wrapped caption and a coloured line, with the spacing and line thickness following
 * the application's scale factor.
 */
#include "enrolment/widgets/QTXSectionHeader.h"

#include "controls/widgets/QTXColouredGroup.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QTXSectionHeader::QTXSectionHeader(QWidget *parent)
    : QWidget(parent)
{
    const double scale = StyleRegistry::instance().number({}, u"scaleFactor"_s, 1);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(qRound(5 * scale));
    m_label = new QLabel(this);
    // Markup characters in a caption are shown as typed instead of being interpreted.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setObjectName(u"sectionHeaderLabel"_s);
    m_label->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(m_label, u"text16HelveticaBoldBlack"_s);
    m_rule = new QTXColouredGroup(this);
    m_rule->setBgColor(0xEFEFF0);
    // The rule never vanishes at small scales: at 0.2 the thickness rounds to 0 and is raised to
    // 1, while at 1.5 it is 3.
    m_rule->setFixedHeight(qMax(1, qRound(2 * scale)));
    m_layout->addWidget(m_label);
    m_layout->addWidget(m_rule);
}

QString QTXSectionHeader::lblTxt() const
{
    return m_label->text();
}

void QTXSectionHeader::setLblTxt(const QString &text)
{
    if (!text.isEmpty())
        m_label->setText(text);
}

} // namespace qtx

#include "moc_QTXSectionHeader.cpp"
