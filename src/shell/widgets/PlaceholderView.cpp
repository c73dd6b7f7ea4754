#include "shell/widgets/PlaceholderView.h"

#include "controls/widgets/LabelledLabel.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

PlaceholderView::PlaceholderView(const QString &screenName, QWidget *parent)
    : QTXMobileView(parent)
    , m_screenName(screenName)
{ }

void PlaceholderView::createChildren()
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const ResourceManager &texts = ResourceManager::instance();
    setTitle(m_screenName);
    auto *column = new QVBoxLayout(this);
    const int margin = qRound(20 * scaleFactor());
    column->setContentsMargins(margin, margin, margin, margin);
    column->addStretch(1);

    m_name = new QLabel(m_screenName, this);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setAlignment(Qt::AlignCenter);
    styles.applyTextStyle(m_name, u"text20HelveticaBlueBold"_s);
    column->addWidget(m_name);

    auto *note = new QLabel(texts.getString(u"ShellPlaceholderNote"_s), this);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    styles.applyTextStyle(note, u"text16HelveticaNormal"_s);
    column->addWidget(note);

    const QString mode = data().toMap().value(u"mode"_s).toString();
    if (!mode.isEmpty()) {
        auto *row = new LabelledLabel(this);
        row->setStyleName(u"blackBlueLabelledLabel"_s);
        row->setLblTxt(texts.getString(u"ShellPlaceholderMode"_s));
        row->setFieldTxt(mode);
        row->validateNow();
        column->addWidget(row, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    // A real screen hides the overlay once it is built; so does its stand-in.
    BusyIndicatorManager::hideBusyIndic();
}

void PlaceholderView::commitProperties()
{
    QTXMobileView::commitProperties();
    // A first screen offers no way back: popping the only screen would leave
    // an empty window. Any other keeps Back and Home, or it could not be left.
    const QtxViewNavigator *nav = navigator();
    if (nav && nav->length() > 1)
        return;
    setNavigationContent({});
    setActionContent({});
}

} // namespace qtx

#include "moc_PlaceholderView.cpp"
