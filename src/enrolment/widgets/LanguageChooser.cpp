/*
 * Wraps a label and a combo box into one captioned choice and reports only what a person picks.
 * The combo box holds the labels and the selection, so there is no second copy to keep in step.
 * Call setLabels before setSelectedIndex, since new labels drop the selection.
 */
#include "enrolment/widgets/LanguageChooser.h"

#include "platform/ui/StyleRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

LanguageChooser::LanguageChooser(QWidget *parent)
    : QWidget(parent)
{
    // Read once here, so later changes of the factor do not resize the widget; at 1.5 the spacing
    // is 6 and the minimum height 63.
    const double scale = StyleRegistry::instance().number({}, u"scaleFactor"_s, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(qRound(4 * scale));
    m_caption = new QLabel(this);
    m_caption->setObjectName(u"languageCaption"_s);
    StyleRegistry::instance().applyTextStyle(m_caption, u"text14Normal"_s);
    m_list = new QComboBox(this);
    m_list->setObjectName(u"languageList"_s);
    m_list->setMinimumHeight(qRound(42 * scale));
    StyleRegistry::instance().applyTextStyle(m_list, u"text14Normal"_s);
    layout->addWidget(m_caption);
    layout->addWidget(m_list);
    // activated fires only on a person's choice; currentIndexChanged would also report setLabels
    // and setSelectedIndex.
    connect(m_list, &QComboBox::activated, this, &LanguageChooser::itemSelected);
}

void LanguageChooser::setCaption(const QString &caption)
{
    m_caption->setText(caption);
}

QString LanguageChooser::caption() const
{
    return m_caption->text();
}

void LanguageChooser::setPrompt(const QString &prompt)
{
    m_list->setPlaceholderText(prompt);
}

void LanguageChooser::setLabels(const QStringList &labels)
{
    m_list->clear();
    m_list->addItems(labels);
    // Without placeholder text a combo box selects the first item added to an empty list, so the
    // selection is cleared explicitly.
    m_list->setCurrentIndex(-1);
}

void LanguageChooser::setSelectedIndex(int index)
{
    m_list->setCurrentIndex(index);
}

int LanguageChooser::selectedIndex() const
{
    return m_list->currentIndex();
}

} // namespace qtx
