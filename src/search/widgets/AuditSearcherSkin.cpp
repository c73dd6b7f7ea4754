/*
 * Stacks a row holding the icon and the text input above the anchor for the results pane. The
 * constructor makes these parts, so the accessors give usable pointers as soon as it returns, and
 * Qt's parent chain deletes them with the box. Sizes come from the style registry's scale at that
 * moment and do not follow a later change. After that only the state changes, and with it the fade
 * over the whole box.
 */
#include "search/widgets/AuditSearcherSkin.h"

#include "controls/widgets/MobilePopUpAnchor.h"
#include "legacy/widgets/ZorvikTextInput.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/SkinFade.h"
#include "platform/ui/StyleRegistry.h"
#include "search/widgets/PerformSearchInputSkin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

AuditSearcherSkin::AuditSearcherSkin(QWidget *parent)
    : QWidget(parent)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const double scaleFactor = styles.scaleFactor();
    // A scale of zero or less counts as 1, so the insets and the input's height cannot collapse to
    // nothing.
    const double scale = scaleFactor > 0 ? scaleFactor : 1;
    const int inset = qRound(4 * scale);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_contentGroup = new QWidget(this);
    m_contentGroup->setObjectName(u"contentGroup"_s);
    auto *row = new QHBoxLayout(m_contentGroup);
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(inset);

    m_searchIcon = new QLabel(m_contentGroup);
    m_searchIcon->setObjectName(u"searchIcon"_s);
    const QPixmap icon = EmbeddedIcons::pixmap(u"searchGreyIcon"_s);
    m_searchIcon->setPixmap(icon);
    // A null pixmap measures 0 by 0; the label then still gets one pixel each way.
    m_searchIcon->setFixedSize(icon.deviceIndependentSize().toSize().expandedTo(QSize(1, 1)));
    m_searchIcon->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_searchIcon, 0, Qt::AlignVCenter);

    m_txtSearch = new ZorvikTextInput(m_contentGroup);
    m_txtSearch->setObjectName(u"txtSearch"_s);
    styles.applyTextStyle(m_txtSearch, u"text14Normal"_s);
    m_txtSearch->setFixedHeight(qMax(icon.deviceIndependentSize().toSize().height(), qRound(30 * scale)));
    m_inputSkin = new PerformSearchInputSkin(m_txtSearch);
    m_inputSkin->setPrompt(ResourceManager::instance().getString(u"Search"_s));
    row->addWidget(m_txtSearch, 0, Qt::AlignVCenter);
    // Takes the row's spare width, so icon and input stay together at its start.
    row->addStretch(1);
    column->addWidget(m_contentGroup);

    m_pResults = new MobilePopUpAnchor(this);
    m_pResults->setObjectName(u"pResults"_s);
    column->addWidget(m_pResults);

    m_fade = new SkinFade(this);
    setGraphicsEffect(m_fade);
}

void AuditSearcherSkin::setCurrentState(const QString &state)
{
    m_state = state;
    // Only the DISABLED text fades the box; another state draws it in full. The child widgets'
    // enabled flags are not touched here.
    m_fade->setFaded(state == DISABLED);
}

void AuditSearcherSkin::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor(0xF4F4F4));
}

} // namespace qtx

#include "moc_AuditSearcherSkin.cpp"
