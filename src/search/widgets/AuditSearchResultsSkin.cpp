/*
 * Builds a background and three groups, of which the state shows one at most, and shares the
 * height between the two lists of hits. The widgets are created in the constructor; later calls
 * change visibility, captions, fading and sizes. setCounts() decides which captions and lists take
 * part, and fitLists() then divides the room among those. The division runs again when a list has
 * updated and when the pane is resized, as both the rows and the room enter the result.
 */
#include "search/widgets/AuditSearchResultsSkin.h"

#include "controls/widgets/QTXVerticalList.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/SkinFade.h"
#include "platform/ui/StyleRegistry.h"
#include "search/InAuditSearch.h"
#include "search/widgets/AuditSearchResultRenderer.h"
#include "search/widgets/QuestionResultRenderer.h"
#include "search/widgets/SectionResultRenderer.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr QRgb BORDER = 0x9A9A9A;
constexpr QRgb CAPTION_FILL = 0x2E89C2;
constexpr QRgb QUESTION_ROWS = 0xF1F1F1;

// Fills the pane and draws its border; it lies under the content group because it is created
// first.
class BackgroundRect : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Pulled in by half a pixel so that the one-wide pen, centred on its path, stays within
        // the widget on all four sides.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillRect(box, Qt::white);
        p.setPen(QColor(BORDER));
        p.drawRect(box);
    }
};

QLabel *caption(QWidget *parent, const QString &name, double scale)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    // Without this the label would leave its background unpainted and the Window colour set below
    // would not show.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(CAPTION_FILL));
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    label->setContentsMargins(qRound(10 * scale), qRound(4 * scale), qRound(10 * scale), qRound(4 * scale));
    StyleRegistry::instance().applyTextStyle(label, u"text14BoldWhiteSTF"_s);
    return label;
}

// Gives the group its own layout, so it must be called once per group; the stretch after the label
// keeps the message at the top.
QLabel *message(QWidget *group, const QString &name, const QString &key, double scale)
{
    auto *layout = new QVBoxLayout(group);
    const int inset = qRound(10 * scale);
    layout->setContentsMargins(inset, inset, inset, inset);
    auto *label = new QLabel(ResourceManager::instance().getString(key), group);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    StyleRegistry::instance().applyTextStyle(label, u".listLabel"_s);
    layout->addWidget(label);
    layout->addStretch(1);
    return label;
}

// The rows are of one height, so a list's full height is known before it lays them out.
int rowsHeight(QTXVerticalList *list)
{
    // Must give the same row height as AuditSearchResultRenderer::heightForWidth(): at scale 1.5 a
    // row is 45 high, so four hits need 180 plus the frame above and below.
    const double scale = StyleRegistry::instance().scaleFactor();
    const int row = qRound(AuditSearchResultRenderer::ROW_HEIGHT * (scale > 0 ? scale : 1));
    return int(list->dataProvider().size()) * row + 2 * list->frameWidth();
}

QTXVerticalList *list(QWidget *parent, const QString &name, QTXVerticalList::ItemRendererFactory factory)
{
    auto *list = new QTXVerticalList(parent);
    list->setObjectName(name);
    list->setDisableHScroll(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setItemRenderer(std::move(factory));
    // The space below the last row belongs to the viewport, so the white is set there and not on
    // the list.
    list->viewport()->setAutoFillBackground(true);
    QPalette p = list->viewport()->palette();
    p.setColor(QPalette::Window, Qt::white);
    list->viewport()->setPalette(p);
    return list;
}
} // namespace

AuditSearchResultsSkin::AuditSearchResultsSkin(QWidget *parent)
    : QWidget(parent)
{
    const double scaleFactor = StyleRegistry::instance().scaleFactor();
    const double scale = scaleFactor > 0 ? scaleFactor : 1;
    m_background = new BackgroundRect(this);
    m_background->setObjectName(u"background"_s);
    m_contentGroup = new QWidget(this);
    m_contentGroup->setObjectName(u"contentGroup"_s);
    auto *content = new QVBoxLayout(m_contentGroup);
    // One pixel on each side leaves the background's border uncovered; fitLists() subtracts the
    // top and bottom ones as 2.
    content->setContentsMargins(1, 1, 1, 1);
    content->setSpacing(0);

    m_hits = new QWidget(m_contentGroup);
    m_hits->setObjectName(u"hitsGroup"_s);
    auto *hits = new QVBoxLayout(m_hits);
    hits->setContentsMargins(0, 0, 0, 0);
    hits->setSpacing(0);
    m_sectionsCaption = caption(m_hits, u"sectionsCaption"_s, scale);
    m_sections = list(m_hits, u"dgSectionResults"_s, [] { return new SectionResultRenderer; });
    m_questionsCaption = caption(m_hits, u"questionsCaption"_s, scale);
    m_questions = list(m_hits, u"dgQuestionResults"_s, [] { return new QuestionResultRenderer; });
    m_questions->setProperty("backgroundColor", QColor(QUESTION_ROWS));
    hits->addWidget(m_sectionsCaption);
    hits->addWidget(m_sections);
    hits->addWidget(m_questionsCaption);
    hits->addWidget(m_questions);
    // Short lists keep together at the top; the room left stays below them.
    hits->addStretch(1);
    // New rows change the height a list wants, so each finished update fits both lists again.
    for (QTXVerticalList *each : {m_sections, m_questions})
        connect(each, &QTXVerticalList::updateComplete, this, &AuditSearchResultsSkin::fitLists);

    m_broad = new QWidget(m_contentGroup);
    m_broad->setObjectName(u"broadSearchGroup"_s);
    m_broadMessage
        = message(m_broad, u"broadSearchMessage"_s, u"AuditPerformSearchResultsBroadSearch"_s, scale);
    m_empty = new QWidget(m_contentGroup);
    m_empty->setObjectName(u"emptySearchGroup"_s);
    m_emptyMessage = message(m_empty, u"emptySearchMessage"_s, u"SearchNoResults"_s, scale);
    // A layout gives hidden widgets no room, so the one group shown fills the content.
    for (QWidget *group : {m_hits, m_broad, m_empty})
        content->addWidget(group, 1);

    m_fade = new SkinFade(this);
    setGraphicsEffect(m_fade);
    // These calls reach the captions, lists, groups and fade, so they come after all of those are
    // made.
    setCounts(0, 0);
    setCurrentState(QString(EMPTY_SEARCH));
}

QWidget *AuditSearchResultsSkin::shownGroup() const
{
    // isHidden() reads the group's own flag, so the answer holds even while the skin is not on
    // screen; a state that matches no group gives null.
    for (QWidget *group : {m_hits, m_broad, m_empty})
        if (!group->isHidden())
            return group;
    return nullptr;
}

void AuditSearchResultsSkin::setCurrentState(const QString &state)
{
    m_state = state;
    // One group at a time stands first in the content: the other two are out of it.
    const bool lists = state == NORMAL || state == DISABLED;
    m_hits->setVisible(lists);
    m_broad->setVisible(state == BROAD_SEARCH);
    m_empty->setVisible(state == EMPTY_SEARCH);
    m_fade->setFaded(state == DISABLED);
}

void AuditSearchResultsSkin::setCounts(qsizetype sections, qsizetype questions)
{
    m_sectionsCaption->setText(InAuditSearch::sectionsCaption(sections));
    m_questionsCaption->setText(InAuditSearch::questionsCaption(questions));
    m_sectionsCaption->setVisible(sections > 0);
    m_sections->setVisible(sections > 0);
    m_questionsCaption->setVisible(questions > 0);
    m_questions->setVisible(questions > 0);
    // A caption or list that appears or goes changes the room for the others, so the heights are
    // worked out anew.
    fitLists();
}

void AuditSearchResultsSkin::fitLists()
{
    // Each list as tall as its rows while they fit; with both kinds found the
    // sections take at most half the room, so the questions stay in view.
    int room = m_contentGroup->height() - 2;
    for (QLabel *caption : {m_sectionsCaption, m_questionsCaption})
        if (!caption->isHidden())
            room -= caption->sizeHint().height();
    // A pane lower than its captions would otherwise give the lists a negative height.
    room = qMax(0, room);
    const bool both = !m_sections->isHidden() && !m_questions->isHidden();
    // With 350 left, ten sections of 30 want 300 but get 175, and three questions take 90; two
    // sections take 60 and leave up to 290 for the questions.
    const int sections = m_sections->isHidden() ? 0 : qMin(rowsHeight(m_sections), both ? room / 2 : room);
    const int questions = m_questions->isHidden() ? 0 : qMin(rowsHeight(m_questions), room - sections);
    // Fixed heights keep the layout from stretching the lists; what is left over goes to the
    // stretch below them.
    m_sections->setFixedHeight(sections);
    m_questions->setFixedHeight(questions);
}

void AuditSearchResultsSkin::resizeEvent(QResizeEvent *)
{
    m_background->setGeometry(rect());
    m_contentGroup->setGeometry(rect());
    fitLists();
}

} // namespace qtx

#include "moc_AuditSearchResultsSkin.cpp"
