/*
 * Shows a question with its answer and, below, the notes, policies or attachments that its flags
 * ask for; the camera, note editor and image viewer lie on top. Setters mostly store a value and
 * request a commit. The first commit builds the panes, later ones pass on a new question,
 * attachments or a turned screen, and each ends by placing the parts. The pane flags must
 * therefore be set before the first commit. Events from the child widgets open and close the
 * overlays, and savePNs() collects the notes' SQL for the host.
 */
#include "answers/widgets/QuestionPopOverView.h"

#include "answers/widgets/PAAttachmentsRenderer.h"
#include "answers/widgets/PAPreDefNotedRenderer.h"
#include "answers/widgets/PolicyComp.h"
#include "answers/widgets/QTXImageViewer.h"
#include "answers/widgets/QTXPNEntryPopUp.h"
#include "answers/widgets/QTXPredefinedNotesComp.h"
#include "controls/widgets/LabelledLabel.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"

#include <QEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

int appWidth(const QWidget *fallback)
{
    // Until the application width is known, the widget's own width stands in.
    return AuditConstants::APP_WIDTH() > 0 ? AuditConstants::APP_WIDTH() : fallback->width();
}

} // namespace

QuestionPopOverView::QuestionPopOverView(Database &db, QWidget *parent)
    : QuestionPopOverView(db, Options{}, parent)
{ }

QuestionPopOverView::QuestionPopOverView(Database &db, Options options, QWidget *parent)
    : QTXPopOverView(parent)
    , m_db(db)
    , m_options(std::move(options))
    , m_commit(this, [this] { commitProperties(); })
{
    setObjectName(u"questionPopOver"_s);
    const double scale = StyleRegistry::instance().scaleFactor();
    m_scale = scale > 0 ? scale : 1;
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_column = new QVBoxLayout(this);
    const int pad = qRound(10 * m_scale);
    m_column->setContentsMargins(pad, pad, pad, pad);
    m_column->setSpacing(qRound(5 * m_scale));
    // Requested here so that the panel is built even if no setter is called.
    m_commit.invalidate();
}

QuestionPopOverView::~QuestionPopOverView() = default;

QTXImageViewer *QuestionPopOverView::imageViewer() const
{
    return m_viewer;
}

QTXPNEntryPopUp *QuestionPopOverView::noteEditor() const
{
    return m_editor;
}

void QuestionPopOverView::setData(const QVariant &data)
{
    SharedQuestionRow row;
    if (data.metaType() == QMetaType::fromType<SharedQuestionRow>())
        row = data.value<SharedQuestionRow>();
    else if (data.metaType() == QMetaType::fromType<QVariantMap>())
        row = SharedQuestionRow::create(data.toMap());
    // Data of another type leaves the row empty and is ignored, so the question already shown
    // stays. Setting the same row again does no work either.
    if (!row || row == m_question)
        return;
    m_question = row;
    m_questionDirty = true;
    QTXPopOverView::setData(QVariant::fromValue(row));
    m_commit.invalidate();
}

void QuestionPopOverView::setIsForPN(bool on)
{
    m_isForPN = on;
    m_commit.invalidate();
}

void QuestionPopOverView::setIsForPolicy(bool on)
{
    m_isForPolicy = on;
    m_commit.invalidate();
}

void QuestionPopOverView::setIsForAttachments(bool on)
{
    m_isForAttachments = on;
    m_commit.invalidate();
}

void QuestionPopOverView::setIsForCamera(bool on)
{
    m_isForCamera = on;
    m_commit.invalidate();
}

void QuestionPopOverView::setShowTypeAttachments(bool on)
{
    m_showTypeAttachments = on;
    // An existing pane is told at once; otherwise the stored value is passed on when build()
    // creates the pane.
    if (m_attachmentPane)
        m_attachmentPane->setIsForAudit(on);
}

void QuestionPopOverView::setAttachmentsData(const std::optional<QList<AttachmentVO>> &attachments)
{
    m_attachmentsData = attachments;
    m_attachmentsDirty = true;
    m_commit.invalidate();
}

void QuestionPopOverView::setIsResized(bool resized)
{
    m_isResized = resized;
    m_commit.invalidate();
}

void QuestionPopOverView::commitProperties()
{
    if (!m_built) {
        // Set before building, so that a pass started from within build() does not build a second
        // time.
        m_built = true;
        build();
    }
    if (m_questionDirty) {
        m_questionDirty = false;
        applyQuestion();
    }
    // build() gives a new pane its first attachments and clears the flag, so this step serves
    // lists set after that.
    if (m_attachmentsDirty && m_attachmentPane) {
        m_attachmentsDirty = false;
        m_attachmentPane->setAttachments(m_attachmentsData.value_or(QList<AttachmentVO>{}));
    }
    if (m_isResized) {
        // A turned screen re-lays an open camera out; it never starts it again.
        if (m_camera)
            m_camera->setIsResized(true);
        m_isResized = false;
    }
    // Placed last, when the panes exist and have their content.
    place();
}

bool QuestionPopOverView::offersNotes() const
{
    // A missing or unreadable count converts to 0 and so offers no notes.
    return m_question && m_question->value(u"PREDEF_COUNT"_s).toInt() != 0;
}

bool QuestionPopOverView::offersPolicies() const
{
    bool isNumber = false;
    const double count = m_question ? m_question->value(u"POLICY_COUNT"_s).toDouble(&isNumber) : 0;
    // Needs a readable number above zero: "2" offers policies, while an empty text, a missing
    // value or 0 does not.
    return isNumber && count > 0;
}

void QuestionPopOverView::build()
{
    // Widgets are added to the column in the order they appear on the panel: question, answer,
    // pane header, pane.
    m_questionRow = new LabelledLabel(this);
    m_questionRow->setObjectName(u"questionRow"_s);
    m_column->addWidget(m_questionRow);
    m_answerRow = new LabelledLabel(this);
    m_answerRow->setObjectName(u"answerRow"_s);
    m_column->addWidget(m_answerRow);
    // Empty without a question (the camera, an audit's or a job's files), and then out of the way.
    m_questionRow->setVisible(bool(m_question));
    m_answerRow->setVisible(bool(m_question));

    if (m_isForPN) {
        m_paneHeader = new LabelledLabel(this);
        m_paneHeader->setObjectName(u"notesHeader"_s);
        m_paneHeader->setShowBG(true);
        m_paneHeader->setLblTxt(u"Pre defined Notes: "_s);
        m_column->addWidget(m_paneHeader);
        buildNotesPane();
    }
    if (m_isForPolicy) {
        m_paneHeader = new LabelledLabel(this);
        m_paneHeader->setObjectName(u"policyHeader"_s);
        m_paneHeader->setShowBG(true);
        m_paneHeader->setLblTxt(u"Policy "_s);
        m_column->addWidget(m_paneHeader, 0, Qt::AlignLeft);
        buildPolicyPane();
    }
    if (m_isForAttachments) {
        // Works on a copy, so m_options stays whole when the copy is moved into the pane. A clock
        // set for the attachments takes precedence over the panel's own.
        QTXAttachmentComp::Options options = m_options.attachments;
        if (!options.clock)
            options.clock = m_options.clock;
        m_attachmentPane = new QTXAttachmentComp(m_db, std::move(options), this);
        m_attachmentPane->setIsForAudit(m_showTypeAttachments);
        m_attachmentPane->setAttachments(m_attachmentsData.value_or(QList<AttachmentVO>{}));
        m_attachmentsDirty = false;
        m_column->addWidget(m_attachmentPane, 1, Qt::AlignHCenter);
        EventTarget::addEventListener(
            m_attachmentPane, QString(PAAttachmentsRenderer::DISPLAY_IMAGE), this, [this](Event &event) {
                // The listener sits on the pane, but the event bubbles up from a row, so the
                // target tells which attachment was tapped.
                if (auto *row = qobject_cast<PAAttachmentsRenderer *>(event.target()))
                    openImageViewer(row);
            });
    }
    // Without a pane to take up the remaining height, the stretch keeps the question and answer at
    // the top.
    if (!m_attachmentPane && !m_notes && !m_policyScroller)
        m_column->addStretch(1);
    if (m_isForCamera && !m_isResized) {
        CamContainer::Options camera = m_options.camera;
        if (!camera.clock)
            camera.clock = m_options.clock;
        // The camera is not added to the column: it covers the panel, and place() sets its
        // geometry.
        m_camera = new CamContainer(std::move(camera), this);
        m_camera->setObjectName(u"camera"_s);
        m_camera->setShowControls(true);
        m_camera->show();
        // Its own re-layout after a turn takes the application's size again.
        m_camera->installEventFilter(this);
    }
}

void QuestionPopOverView::buildNotesPane()
{
    // Called from build() and again for each new question, so an existing pane is kept. Without a
    // question, or with one that has no notes, nothing is created, and a later question can still
    // bring the pane.
    if (m_notes || !offersNotes())
        return;
    const Clock &clock = m_options.clock ? *m_options.clock : Clock::system();
    m_notes = new QTXPredefinedNotesComp(m_db, clock, m_options.userName, this);
    m_column->addWidget(m_notes, 1);
    EventTarget::addEventListener(m_notes, QString(QTXPredefinedNotesComp::NUM_SELECTED_PN_CHANGE), this,
        [this](Event &) { showNoteCount(); });
    EventTarget::addEventListener(
        m_notes, QString(PAPreDefNotedRenderer::ITEM_CLICKED), this, [this](Event &event) {
            // The editor is this panel's own business; hosts hear what it ends in.
            event.stopPropagation();
            if (auto *row = qobject_cast<PAPreDefNotedRenderer *>(event.target()))
                openNoteEditor(row);
        });
}

void QuestionPopOverView::buildPolicyPane()
{
    if (m_policyScroller || !offersPolicies())
        return;
    m_policyScroller = new QScrollArea(this);
    m_policyScroller->setObjectName(u"policyScroller"_s);
    m_policyScroller->setFrameShape(QFrame::NoFrame);
    m_policyScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area leaves the size of its content alone, which is why place() sets the width of
    // both.
    m_policyScroller->setWidgetResizable(false);
    m_policy = new PolicyComp(m_db);
    // The scroll area takes ownership of the policy widget, which was created without a parent.
    m_policyScroller->setWidget(m_policy);
    m_column->addWidget(m_policyScroller, 1, Qt::AlignLeft);
}

void QuestionPopOverView::applyQuestion()
{
    const QVariantMap &row = m_question->values;
    QString question
        = row.value(u"QUES_DSP_ID"_s).toString() + u": "_s + row.value(u"QUES_TEXT"_s).toString();
    // A control question gets a translated prefix, giving "<prefix> - 1.2: text" for display id
    // 1.2.
    if (row.value(u"CONTROL_QUES_FLG"_s).toString() == u"Y"_s)
        question = ResourceManager::instance().getString(QString(CONTROL_QUESTION_KEY)) + u" - "_s + question;
    m_questionRow->setLblTxt(u"Question"_s);
    m_questionRow->setFieldTxt(question);
    m_questionRow->show();
    m_answerRow->show();
    m_answerRow->setLblTxt(u"Answer"_s);
    const QString answer = row.value(u"ANSWER"_s).toString();
    if (!answer.isEmpty())
        m_answerRow->setFieldTxt(answer);

    // A question set after the first pass still gets the pane its flags asked for.
    if (m_isForPN)
        buildNotesPane();
    if (m_isForPolicy)
        buildPolicyPane();
    const QString seq = row.value(u"SEQ"_s).toString();
    if (m_notes) {
        // The header is counted first, then loading the notes announces counts that replace it.
        // When the query finds no rows the notes announce none, and the "0/0" written here stays.
        countNotes();
        m_notes->setQSectionID(seq);
    }
    if (m_policy)
        m_policy->setQID(seq);
}

void QuestionPopOverView::countNotes()
{
    const QList<QVariantMap> rows
        = m_db.executeQuery(AuditMasterSql::QUERY_PREDEFINED_NOTES, {QString(AuditMasterSql::PARAMETER)},
                  {m_question->value(u"SEQ"_s)})
              .toMaps();
    const auto saved = std::count_if(rows.cbegin(), rows.cend(),
        [](const QVariantMap &note) { return !note.value(u"AUSQ_SEQ"_s).isNull(); });
    // Two saved notes out of five read "2/5". The header comes from build(), which makes it for
    // the same flag as the notes pane.
    m_paneHeader->setFieldTxt(u"%1/%2"_s.arg(saved).arg(rows.size()));
}

void QuestionPopOverView::showNoteCount()
{
    // While notes load, the rows are in place before the first count is announced, so the total
    // already belongs to the new question.
    if (m_notes && m_paneHeader)
        m_paneHeader->setFieldTxt(u"%1/%2"_s.arg(m_notes->numSelectedPN()).arg(m_notes->noteItems().size()));
}

void QuestionPopOverView::openNoteEditor(PAPreDefNotedRenderer *row)
{
    // An editor that is already open is reused: its listeners read this member when the tap comes,
    // so they act on the row opened last.
    m_editedRow = row;
    if (!m_editor) {
        m_editor = new QTXPNEntryPopUp(this);
        m_editor->setObjectName(u"noteEditor"_s);
        // Heard for as long as this editor lives: a closed one is discarded with its listeners.
        EventTarget::addEventListener(
            m_editor, QString(QTXPNEntryPopUp::OK_CLICK), this, [this](Event &event) {
                event.stopPropagation();
                // The text has to reach the row before the editor closes, because closing clears
                // both the row and the editor pointer. The save event follows last, so the host
                // hears it after the row has the new text.
                if (m_editedRow && m_editor)
                    m_editedRow->updateNotesData(m_editor->text());
                closeNoteEditor();
                Event save(QString(SAVE_PN), true);
                EventTarget::dispatchEvent(this, save);
            });
        EventTarget::addEventListener(
            m_editor, QString(QTXPNEntryPopUp::CANCEL_CLICK), this, [this](Event &event) {
                event.stopPropagation();
                closeNoteEditor();
            });
    }
    const SharedNoteRow note = row->note();
    // A row without a note opens an empty editor.
    m_editor->setText(note ? note->value(u"ADDL_NOTES"_s).toString() : QString());
    m_editor->setGeometry(rect());
    m_editor->show();
    m_editor->raise();
    // Once the editor is drawn, so the soft keyboard rises over it rather than a half-built panel.
    const QPointer<QTXPNEntryPopUp> editor = m_editor;
    // The editor may be closed or replaced during the delay. The guarded copy then is null or
    // hidden, and a newer editor is not given the focus by an older timer.
    QTimer::singleShot(NOTE_FOCUS_DELAY_MS, this, [editor] {
        if (editor && editor->isVisible())
            editor->setTextFocus();
    });
}

void QuestionPopOverView::closeNoteEditor()
{
    m_editedRow = nullptr;
    if (!m_editor)
        return;
    QTXPNEntryPopUp *editor = m_editor;
    // Cleared before the editor goes away, so the next tap on a note creates a new editor instead
    // of using one that awaits deletion.
    m_editor = nullptr;
    editor->hide();
    // Its own button's tap is still being handled.
    editor->deleteLater();
}

void QuestionPopOverView::openImageViewer(PAAttachmentsRenderer *row)
{
    // One viewer at a time: a new tap replaces the one shown.
    onImgaeViewerClose();
    auto *viewer = new QTXImageViewer(this);
    viewer->setObjectName(u"imageViewer"_s);
    m_viewer = viewer;
    viewer->setImgSrc(row->attachment().attachmentBytes);
    EventTarget::addEventListener(viewer, QString(QTXImageViewer::CLOSE_VIEWER), this, [this](Event &event) {
        event.stopPropagation();
        onImgaeViewerClose();
    });
    // The tap position is converted from the row's coordinates to the panel's. The viewer starts
    // there with no size and grows to the application's width and the panel's height.
    const QPoint tap = row->mapTo(this, row->lastTapPosition());
    viewer->setGeometry(QRect(tap, QSize(0, 0)));
    viewer->show();
    viewer->raise();
    setImageViewerOpen(true);
    viewer->growFrom(QRect(tap, QSize(0, 0)), QRect(0, 0, appWidth(this), height()));
}

void QuestionPopOverView::onImgaeViewerClose()
{
    if (!m_viewer)
        return;
    QTXImageViewer *viewer = m_viewer;
    // Cleared first, so that a second close finds nothing to do and a viewer awaiting deletion is
    // not used again.
    m_viewer = nullptr;
    viewer->hide();
    viewer->setImgSrc(std::nullopt);
    // Called from the viewer's own tap.
    viewer->deleteLater();
    setImageViewerOpen(false);
}

void QuestionPopOverView::setImageViewerOpen(bool open)
{
    EventTarget::changeProperty(this, m_isImageViewerOpen, open, QString(IS_IMAGE_VIEWER_OPEN));
}

std::optional<QList<SqlStatement>> QuestionPopOverView::savePNs() const
{
    // No value means that there is no notes pane; otherwise the answer is that of the notes
    // widget.
    if (!m_notes)
        return std::nullopt;
    return m_notes->getNoteSQLStatements();
}

int QuestionPopOverView::paneWidth() const
{
    // Stays at 1 or more even if the inset exceeds the application's width.
    return qMax(1, appWidth(this) - qRound(PANE_INSET * m_scale));
}

QRect QuestionPopOverView::cameraArea() const
{
    // The panes' width, centred, and no taller than the panel: at the
    // application's height its icon row would lie below the screen's edge, the
    // navigation bar taking the rest.
    const int w = qMin(paneWidth(), width());
    // On a panel 800 wide with panes of 760 the camera starts at 20. On a panel narrower than the
    // panes it starts at 0 and takes the panel's width.
    return {(width() - w) / 2, 0, w, height()};
}

bool QuestionPopOverView::eventFilter(QObject *watched, QEvent *event)
{
    // Queued so that the camera finishes its own resize first. The comparison with the wanted area
    // ends the exchange: once place() has set it, the next resize event asks for nothing.
    if (watched == m_camera && event->type() == QEvent::Resize && m_camera->geometry() != cameraArea())
        QMetaObject::invokeMethod(this, &QuestionPopOverView::place, Qt::QueuedConnection);
    return QTXPopOverView::eventFilter(watched, event);
}

void QuestionPopOverView::resizeEvent(QResizeEvent *event)
{
    QTXPopOverView::resizeEvent(event);
    place();
}

void QuestionPopOverView::place()
{
    // A resize can arrive before the first commit, when there are no panes to place.
    if (!m_built)
        return;
    const int width = paneWidth();
    if (m_isForPolicy && m_paneHeader)
        m_paneHeader->setFixedWidth(width);
    if (m_policyScroller) {
        m_policyScroller->setFixedWidth(width);
        m_policy->setFixedWidth(width);
    }
    if (m_attachmentPane)
        m_attachmentPane->setFixedWidth(width);
    if (m_camera && m_camera->geometry() != cameraArea()) {
        // Qt does not let a geometry go below a widget's minimum size, so a larger minimum would
        // keep the camera from fitting the area.
        m_camera->setMinimumSize(0, 0);
        m_camera->setGeometry(cameraArea());
    }
    if (m_camera)
        m_camera->raise();
    if (m_editor)
        m_editor->setGeometry(rect());
    // A viewer that is still growing is left to its own movement; a later pass fits it to the
    // panel.
    if (m_viewer && !m_viewer->isGrowing())
        m_viewer->setGeometry(0, 0, appWidth(this), height());
    // Raised after the camera, so that an open image stays on top of it.
    if (m_viewer)
        m_viewer->raise();
}

} // namespace qtx

#include "moc_QuestionPopOverView.cpp"
