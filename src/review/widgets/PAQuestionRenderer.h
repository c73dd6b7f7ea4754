#pragma once

#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXListItemRenderer.h"
#include "perform/QuestionRow.h"

#include <QLatin1StringView>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace qtx {

class AnswerControl;
class AnswerControlEvent;
class Database;
class Event;

// One question of the inline-edit question screen, answered in place: its
// label, status bar, answer input, evidence buttons ("P", "Notes", "PN",
// "CS") and its notes and information-note areas. Every edit goes straight
// into the shared question row it holds, the object the screen validates and
// saves; the row tells the screen through bubbling events and owns no panel.
// The list reuses rows as it scrolls, so everything shown is rebuilt from
// the question row held; a row handed an object equal in every value takes
// that object and rebuilds nothing.
class PAQuestionRenderer : public QTXListItemRenderer
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DATA_EDITED{"dataEdited"};
    static constexpr QLatin1StringView QUERY_CHECKED_PN{"QUERY_CHECKED_PN"};
    static constexpr QLatin1StringView CONTROL_QUESTION_KEY{"AuditPerformQuestionRendererControlQuestion"};
    static constexpr int NOTES_MAX_CHARS = 4000;

    // Writes the trigger questions of a non-conforming pick (the screen
    // queues them) and calls `done` once they are through, failed or not.
    using TriggerWork = std::function<void(
        const SharedQuestionRow &row, const QString &answerSeq, std::function<void()> done)>;

    PAQuestionRenderer(Database &db, TriggerWork triggerWork, QWidget *parent = nullptr);
    ~PAQuestionRenderer() override;

    [[nodiscard]] const SharedQuestionRow &question() const { return m_row; }

    void includeTextControls();
    void excludeTextControls();
    void setPNCount(int count);
    // The question's attachment rows now; none means none.
    void updateAttachments(const std::optional<QList<QVariantMap>> &rows);

    [[nodiscard]] bool triggersPossible() const { return m_triggersPossible; }
    [[nodiscard]] bool isBlank() const { return m_isBlank; }
    [[nodiscard]] bool showNotes() const { return m_showNotes; }
    [[nodiscard]] QString labelText() const;
    [[nodiscard]] const QList<quint32> &barColors() const { return m_barColors; }
    [[nodiscard]] AnswerControl *answerControl() const { return m_answer; }
    [[nodiscard]] QTXFormTALabelled *notesArea() const { return m_notes; }
    [[nodiscard]] QTXFormTALabelled *infoNoteArea() const { return m_infoNote; }
    // The buttons present, in their order left to right.
    [[nodiscard]] QList<QTXIconBtn *> buttons() const;
    [[nodiscard]] int contentLeft() const;
    [[nodiscard]] int barLeft() const;

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void dataChanged() override;
    void itemIndexChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Layout;

    void commit();
    void applyButtons();
    [[nodiscard]] QTXIconBtn *button(QPointer<QTXIconBtn> &slot, const QString &name, const QString &style,
        const QString &text, bool icon);
    void answerPicked(const AnswerControlEvent &event);
    void inputChanged(Event &event);
    void watchStepper();
    void send(QLatin1StringView type);
    void edited();
    void removeTextAreas();
    [[nodiscard]] QTXFormTALabelled *textArea(
        const QString &name, const QString &tag, const QString &caption);
    [[nodiscard]] Layout measure(int width) const;
    void place();
    // Tells the list when the row's height is no longer what it measured.
    void followHeight();
    [[nodiscard]] int nestLevel() const;
    [[nodiscard]] double scale() const { return m_scale; }

    Database &m_db;
    TriggerWork m_triggerWork;
    SharedQuestionRow m_row;
    double m_scale = 1;

    bool m_triggersPossible = false;
    bool m_isBlank = true;
    bool m_isAnswerAdded = false;
    bool m_isAnswered = false;
    bool m_isNonNC = false;
    bool m_showNotes = false;
    bool m_isNoteAdded = false;
    bool m_isFromNotesClick = false;
    QList<quint32> m_barColors;

    QLabel *m_label = nullptr;
    AnswerControl *m_answer = nullptr;
    QPointer<QLineEdit> m_stepperField;
    QPointer<QTXIconBtn> m_camera;
    QPointer<QTXIconBtn> m_attachments;
    QPointer<QTXIconBtn> m_policy;
    QPointer<QTXIconBtn> m_notesButton;
    QPointer<QTXIconBtn> m_predefined;
    QPointer<QTXIconBtn> m_copySame;
    QPointer<QTXFormTALabelled> m_notes;
    QPointer<QTXFormTALabelled> m_infoNote;
    bool m_placing = false;
    int m_lastHeight = -1;
};

} // namespace qtx
