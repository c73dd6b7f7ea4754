/*
 * Draws the search panel and runs the in-audit search again on each change of the input's text.
 * The two row counts decide between a message and up to two captioned lists, which are created
 * when first needed, reused while they have hits and deleted when they have none. After each
 * search the layout is rebuilt, and the section list is sized to its rows so that the question
 * list can take the remaining height. A tapped row's hit is stored in the panel before a
 * navigation event is dispatched from it.
 */
#include "search/panels/QTXSearchPopOverView.h"

#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXFramedTextInput.h"
#include "controls/widgets/QTXMobileTextInputSkin.h"
#include "controls/widgets/QTXVerticalList.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "search/InAuditSearch.h"
#include "search/panels/SearchRenderer.h"
#include "shell/BusyIndicatorEvent.h"
#include "shell/QTXPopOverEvent.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const QString STYLE_NAME = u"QTXSearchPopOverView"_s;

QString text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}

// The search input keeps its prompt while it has the focus, until the first
// character is typed: the panel opens with the focus already inside.
class SearchInput : public QTXFramedTextInput
{
public:
    using QTXFramedTextInput::QTXFramedTextInput;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QTXFramedTextInput::paintEvent(event);
        // The prompt is painted over the finished field, and only while the field is focused and
        // empty, so it disappears with the first character typed.
        if (!hasFocus() || !text().isEmpty() || prompt().isEmpty())
            return;
        QPainter p(this);
        p.setFont(font());
        const QMargins m = textMargins();
        QColor grey = palette().color(QPalette::Text);
        grey.setAlphaF(0.45f);
        QTXMobileTextInputSkin::drawPrompt(
            p, QRectF(rect()).adjusted(m.left() + 2, 0, -m.right(), 0), prompt(), grey);
    }
};
} // namespace

QTXSearchPopOverView::QTXSearchPopOverView(Database &db, QWidget *parent)
    : QTXPopOverView(parent)
    , m_db(db)
{
    const double scale = StyleRegistry::instance().scaleFactor();
    // A scale of zero or less would collapse every size computed from it, so 1 stands in.
    m_scale = scale > 0 ? scale : 1;
    const int margin = qRound(10 * m_scale);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_layout->setSpacing(0);

    m_message = new QLabel(this);
    m_message->setObjectName(u"searchMessage"_s);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    StyleRegistry::instance().applyTextStyle(m_message, u"text12NormalRed"_s);
    m_message->hide();

    auto *input = new SearchInput(this);
    input->setObjectName(u"searchInput"_s);
    input->setFixedHeight(qRound(80 * m_scale));
    StyleRegistry::instance().applyTextStyle(input, u"text16HelveticaNormal"_s);
    input->setPrompt(text("AuditPerformSearchPrompt"));
    input->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_input = input;
    // The search runs inside the signal, so the lists already match the text when the change
    // returns.
    connect(m_input, &QLineEdit::textChanged, this, &QTXSearchPopOverView::search);

    EventTarget::addEventListener(
        this, QString(QTXPopOverEvent::POP_OVERVIEW_ACTIVATED), this, [this](Event &event) {
            // An activation event whose target is another object must not pull the focus into this
            // input.
            if (event.target() == this)
                m_input->setFocus(Qt::OtherFocusReason);
        });
    arrange();
}

QTXSearchPopOverView::~QTXSearchPopOverView() = default;

void QTXSearchPopOverView::setAuditNumber(const QString &auditNumber)
{
    // The new number takes effect with the next search, which passes it to both searchers.
    EventTarget::changeProperty(this, m_auditNumber, auditNumber, u"auditNumber"_s);
}

void QTXSearchPopOverView::search(const QString &searchText)
{
    // Clearing the text keeps the last lists or message in view.
    if (searchText.isEmpty())
        return;
    showMessage({});
    // Fresh searchers replace the previous pair, and the rows kept from the last search go with
    // them.
    m_sectionSearcher = std::make_unique<SectionSearcher>(m_db);
    m_questionSearcher = std::make_unique<QuestionSearcher>(m_db);
    const InAuditSearch::Outcome found
        = InAuditSearch::run(*m_sectionSearcher, *m_questionSearcher, searchText, m_auditNumber);
    // No hits and too many hits get the same message, and both lists are removed in either case.
    if (found.verdict != InAuditSearch::Verdict::Listed) {
        showMessage(text("AuditPerformSearchResultsBroadSearch"));
        removeSections();
        removeQuestions();
    } else {
        // Listed means 1 to 50 hits in total, so one side may still be empty, and its header and
        // list then have to go.
        if (found.sections > 0)
            listSections(searchText, found.sections);
        else
            removeSections();
        if (found.questions > 0)
            listQuestions(searchText, found.questions);
        else
            removeQuestions();
    }
    arrange();
}

void QTXSearchPopOverView::showMessage(const QString &message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

void QTXSearchPopOverView::listSections(const QString &searchText, qsizetype count)
{
    // A header left from the previous search is reused, and only its caption changes.
    if (!m_sectionsHeader)
        m_sectionsHeader = makeHeader();
    m_sectionsHeader->setLblTxt(InAuditSearch::sectionsCaption(count));
    if (!m_sectionsList)
        m_sectionsList = makeList(true);
    m_sectionsList->setDataProvider(
        InAuditSearch::items(m_sectionSearcher->processSearchResults(searchText)));
}

void QTXSearchPopOverView::listQuestions(const QString &searchText, qsizetype count)
{
    if (!m_questionsHeader)
        m_questionsHeader = makeHeader();
    m_questionsHeader->setLblTxt(InAuditSearch::questionsCaption(count));
    if (!m_questionsList)
        m_questionsList = makeList(false);
    m_questionsList->setDataProvider(
        InAuditSearch::items(m_questionSearcher->processSearchResults(searchText)));
}

void QTXSearchPopOverView::removeSections()
{
    if (m_sectionsList) {
        m_sectionsList->setDataProvider({});
        // The list and header are tested for null before being built again, so these deletes rely
        // on the guarded pointers clearing themselves.
        delete m_sectionsList.data();
    }
    delete m_sectionsHeader.data();
}

void QTXSearchPopOverView::removeQuestions()
{
    if (m_questionsList) {
        m_questionsList->setDataProvider({});
        delete m_questionsList.data();
    }
    delete m_questionsHeader.data();
}

LabelledLabel *QTXSearchPopOverView::makeHeader()
{
    auto *header = new LabelledLabel(this);
    header->setStyleName(u"whiteLabelledLbl"_s);
    header->setShowBG(true);
    header->setFixedHeight(qRound(50 * m_scale));
    header->rowLayout()->setContentsMargins(qRound(10 * m_scale), 0, 0, 0);
    // The caption alone, centred both ways across the whole header.
    header->valueLabel()->hide();
    // An empty alignment lets the caption label fill its whole cell, and the stretch widens that
    // cell to the header's free width. Only then does centring the label's text centre it in the
    // header.
    header->rowLayout()->setAlignment(header->captionLabel(), Qt::Alignment());
    header->rowLayout()->setStretchFactor(header->captionLabel(), 1);
    header->captionLabel()->setAlignment(Qt::AlignCenter);
    // A child widget created after its parent is already visible stays hidden until it is shown
    // explicitly.
    header->show();
    return header;
}

QTXVerticalList *QTXSearchPopOverView::makeList(bool section)
{
    auto *list = new QTXVerticalList(this);
    list->setObjectName(section ? u"sectionHits"_s : u"questionHits"_s);
    list->setDisableHScroll(true);
    list->setUseVirtualLayout(true);
    list->setItemRenderer([] { return new SearchRenderer; });
    // The listener sits on the list while the event's target is the row, which is where choose
    // finds the hit. The captured flag tells it which kind of list was tapped.
    EventTarget::addEventListener(list, QString(SearchRenderer::ITEM_SELECT), this,
        [this, section](Event &event) { choose(event.target(), section); });
    if (section) {
        // Its height is its rows' own, so each is measured, not estimated.
        list->setMeasuresEveryRow(true);
        // Row heights are known only after the list has updated, so the fit is repeated each time
        // that happens.
        connect(list, &QTXVerticalList::updateComplete, this, &QTXSearchPopOverView::fitSectionsList);
    }
    list->show();
    return list;
}

void QTXSearchPopOverView::arrange()
{
    // Taken out and put back in the panel's fixed order: message, input,
    // sections, questions; whatever is missing is left out.
    QList<QWidget *> order{m_message, m_input};
    for (QWidget *child :
        {static_cast<QWidget *>(m_sectionsHeader.data()), static_cast<QWidget *>(m_sectionsList.data()),
            static_cast<QWidget *>(m_questionsHeader.data()), static_cast<QWidget *>(m_questionsList.data())})
        if (child)
            order.append(child);
    // Taking an item out passes its ownership to the caller. Deleting it frees the layout's
    // wrapper, not the widget inside.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
    for (QWidget *child : order)
        m_layout->addWidget(child, child == m_questionsList ? 1 : 0);
    // Without a question list nothing else stretches, and this spacer keeps the remaining widgets
    // at the top.
    if (!m_questionsList)
        m_layout->addStretch(1);
    // Placed now, not at the next turn of the loop: the lists lay their rows
    // out for the height they are given.
    m_layout->activate();
    // The order matters: the section rows are laid out first, the list is then fitted to them, and
    // the second activation gives the question list the height that remains before its own rows
    // are laid out.
    if (m_sectionsList) {
        m_sectionsList->validateNow();
        fitSectionsList();
        m_layout->activate();
    }
    for (QTXVerticalList *list : {m_sectionsList.data(), m_questionsList.data()})
        if (list)
            list->validateNow();
}

void QTXSearchPopOverView::fitSectionsList()
{
    // Resizing also leads here, with or without a section list.
    if (!m_sectionsList)
        return;
    // At most the room below the input less the headers; with question hits
    // too, half of it, so both lists stay in view.
    const QMargins margins = m_layout->contentsMargins();
    // With a height of 800, margins of 10 and an input of 80, 700 remain. Two headers of 50 leave
    // 600, and halving for the question list gives 300.
    int room = height() - margins.top() - margins.bottom() - m_input->height();
    if (m_message->isVisible())
        room -= m_message->sizeHint().height();
    room -= m_sectionsHeader ? m_sectionsHeader->height() : 0;
    if (m_questionsList) {
        room -= m_questionsHeader ? m_questionsHeader->height() : 0;
        room /= 2;
    }
    const qsizetype items = m_sectionsList->dataProvider().size();
    // QRect's bottom is the last row of pixels inside the rectangle, hence the extra 1: a last
    // item ending at 199 means 200 of content. With a frame of 1 the list needs 202, and it gets
    // that if the room is 300.
    const int content = items > 0 ? m_sectionsList->itemRect(int(items - 1)).bottom() + 1 : 0;
    // The lower bound of 0 covers a panel too small for its fixed parts, where the room turns
    // negative.
    m_sectionsList->setFixedHeight(qMax(0, qMin(room, content + 2 * m_sectionsList->frameWidth())));
}

void QTXSearchPopOverView::choose(QObject *row, bool section)
{
    auto *renderer = qobject_cast<SearchRenderer *>(row);
    if (!renderer)
        return;
    // Stored before any event goes out, so that a listener handling the navigation finds this hit
    // and not the previous one.
    m_current = renderer->hit();
    if (section) {
        // Only a section choice raises the busy indicator, and it does so ahead of the navigation
        // event.
        BusyIndicatorEvent busy(QString(BusyIndicatorEvent::SHOW_BUSY_INDICATOR), text("PleaseWait"));
        EventTarget::dispatchEvent(this, busy);
        Event chosen(QString(NAV_TO_SECTION), true);
        EventTarget::dispatchEvent(this, chosen);
    } else {
        Event chosen(QString(NAV_TO_QUES), true);
        EventTarget::dispatchEvent(this, chosen);
    }
}

void QTXSearchPopOverView::paintEvent(QPaintEvent *)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    // The default is black at 65 percent opacity, an alpha of 166, used unless the style defines
    // its own bgColor.
    QColor fill(0, 0, 0, qRound(0.65 * 255));
    if (styles.ownValue(STYLE_NAME, u"bgColor"_s).isValid())
        fill = styles.color(STYLE_NAME, u"bgColor"_s, fill);
    QPainter(this).fillRect(rect(), fill);
}

void QTXSearchPopOverView::resizeEvent(QResizeEvent *event)
{
    QTXPopOverView::resizeEvent(event);
    // The room for sections depends on the panel's height, so a resize has to fit the list again.
    fitSectionsList();
}

} // namespace qtx

#include "moc_QTXSearchPopOverView.cpp"
