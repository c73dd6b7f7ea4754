/*
 * Shows a question hit as a list row, with its section in front and its group, if it has one, at
 * the end. dataChanged() rewrites all labels from the current hit, so nothing of an earlier hit
 * remains. The section's width depends on both its text and the row's width, so it is fitted after
 * new data and after each resize.
 */
#include "search/widgets/QuestionResultRenderer.h"

#include "controls/widgets/QTXVerticalList.h"
#include "platform/ui/StyleRegistry.h"
#include "search/SearchResultSelectedEvent.h"
#include "search/widgets/HighlightMatchUtil.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &style)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    HighlightMatchUtil::prepare(label);
    StyleRegistry::instance().applyTextStyle(label, style);
    return label;
}

// Hands back two widgets: the group as the result and its label through the pointer, which must
// not be null. The group owns the label, so hiding the group hides both.
QWidget *makeGroup(QWidget *parent, const QString &name, QLabel **label, const QString &labelName)
{
    auto *group = new QWidget(parent);
    group->setObjectName(name);
    auto *layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    *label = makeLabel(group, labelName, u"text14Normal"_s);
    layout->addWidget(*label, 1, Qt::AlignVCenter);
    return group;
}
} // namespace

QuestionResultRenderer::QuestionResultRenderer(QWidget *parent)
    : AuditSearchResultRenderer(parent)
{
    const int gap = qRound(8 * scale());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(gap, 0, gap, 0);
    row->setSpacing(gap);
    m_grpSectionName = makeGroup(this, u"grpSectionName"_s, &m_lblSec, u"lblSec"_s);
    m_lblNumber = makeLabel(this, u"lblNumber"_s, u"text14Normal"_s);
    m_lblText = makeLabel(this, u"lblText"_s, u"text14Normal"_s);
    m_grpGroupName = makeGroup(this, u"grpGroupName"_s, &m_lblGroup, u"lblGroup"_s);
    // Out of the row, and taking no room, until a hit of a group comes.
    m_grpGroupName->hide();
    row->addWidget(m_grpSectionName, 0, Qt::AlignVCenter);
    row->addWidget(m_lblNumber, 0, Qt::AlignVCenter);
    row->addWidget(m_lblText, 1, Qt::AlignVCenter);
    row->addWidget(m_grpGroupName, 0, Qt::AlignVCenter);
}

void QuestionResultRenderer::dataChanged()
{
    const AuditSearchResult shown = hit();
    // Kept for fillSelection(), which reports it when the row is selected.
    setSeq(shown.seq);
    // The number comes from the related result; a hit without one gets an empty number and its
    // label is hidden.
    const QString number = shown.relatedResult ? shown.relatedResult->text : QString();
    HighlightMatchUtil::showText(m_lblNumber, number);
    m_lblNumber->setVisible(!number.isEmpty());
    HighlightMatchUtil::showText(m_lblText, shown.text);
    HighlightMatchUtil::showText(m_lblSec, shown.auxText);
    // The section may be cut to a quarter of the row, so the tooltip carries the full name.
    m_lblSec->setToolTip(shown.auxText);
    HighlightMatchUtil::showText(m_lblGroup, shown.groupName);
    m_lblGroup->setToolTip(shown.groupName);
    m_grpGroupName->setVisible(!shown.groupName.isEmpty());
    // Marking follows showText(), which puts the plain text in place. It covers the number and the
    // question only; with no typed text both stay plain.
    if (!shown.matchText.isEmpty()) {
        HighlightMatchUtil::highlightMatchesForControl(m_lblNumber, shown.matchText, number);
        HighlightMatchUtil::highlightMatchesForControl(m_lblText, shown.matchText, shown.text);
    }
    // The new section name may need another width than the last one.
    fitSectionName();
}

void QuestionResultRenderer::fillSelection(SearchResultSelectedEvent &event) const
{
    event.questionSeq = seq();
}

void QuestionResultRenderer::resizeEvent(QResizeEvent *event)
{
    AuditSearchResultRenderer::resizeEvent(event);
    fitSectionName();
}

void QuestionResultRenderer::fitSectionName()
{
    // The section's name has a quarter of the row at most; the question's text comes first.
    const int room = width() / 4;
    // In a row 400 wide the limit is 100: a name that needs 60 gets 60, and one that needs 180
    // gets 100. The fixed width keeps the layout from giving the section more.
    m_grpSectionName->setFixedWidth(qMin(room, m_lblSec->sizeHint().width()));
}

// Fills the row with the list's backgroundColor property. Without a list, or when the property is
// missing or not a colour, the colour is invalid and nothing is painted, so whatever lies behind
// shows through.
void QuestionResultRenderer::paintEvent(QPaintEvent *)
{
    QTXVerticalList *list = dataGroup();
    const QColor fill = list ? list->property("backgroundColor").value<QColor>() : QColor();
    if (fill.isValid())
        QPainter(this).fillRect(rect(), fill);
}

} // namespace qtx

#include "moc_QuestionResultRenderer.cpp"
