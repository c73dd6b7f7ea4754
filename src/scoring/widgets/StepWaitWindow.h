#pragma once

#include "controls/widgets/StepDoneMark.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

class QLabel;
class QPushButton;
class QHBoxLayout;

namespace qtx {

class QTXIconBtn;
class ScoreGradeReportClientEvent;
class QtxProgressBar;
class QtxViewNavigator;

// The frame of the modal windows that follow a long operation through its
// steps: a title strip, an optional row naming what is worked on, one row per
// step with its done mark, one progress bar that moves to the running step,
// and below them a notice and close controls, shown only once the operation
// has ended. The window takes itself away (removed, then deleted later), which
// ends the modal pop-up it sits in.
class StepWaitWindow : public QFrame
{
    Q_OBJECT

public:
    StepWaitWindow(
        const QString &name, const QStringList &stepCaptions, bool withSubjectRow, QWidget *parent);
    ~StepWaitWindow() override;

    [[nodiscard]] const QString &currentState() const { return m_state; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] const QString &errorDisplay() const { return m_errorDisplay; }
    [[nodiscard]] QtxProgressBar *progressBar() const { return m_progress; }
    // The step whose row holds the bar; -1 while none does.
    [[nodiscard]] int barStep() const { return m_barStep; }
    [[nodiscard]] bool stepMarked(int index) const;
    [[nodiscard]] bool stepEnabled(int index) const;
    [[nodiscard]] QLabel *subjectLabel() const { return m_subject; }
    [[nodiscard]] bool subjectMarked() const;
    [[nodiscard]] bool subjectEnabled() const;
    [[nodiscard]] QLabel *noticeLabel() const { return m_notice; }
    // The plain close button, and the icon one of the title strip; each shown
    // only where the window's view offers it.
    [[nodiscard]] QPushButton *closeButton() const { return m_close; }
    [[nodiscard]] QTXIconBtn *iconCloseButton() const { return m_iconClose; }

    // The screen a navigating close pushes before the window goes.
    void navigateOnCompletion(const QString &screen, const QVariant &data, QtxViewNavigator *navigator);

Q_SIGNALS:
    void stateChange(const QString &state);
    // The window is taken off its host and will be deleted.
    void removed();

protected:
    struct Look {
        QString title;
        // -1: no bar.
        int barStep = -1;
        // Steps before this one are marked done.
        int marked = 0;
        // Steps from this one on are enabled; a finished or failed window enables none.
        int firstEnabled = 0;
        bool subjectMarked = false;
        bool subjectEnabled = true;
        // The ended view: the notice (when not empty) and the close controls.
        bool ended = false;
        QString notice;
        // A notice that tells of a success rather than a failure.
        bool noticeIsInfo = false;
        bool iconClose = false;
    };

    void setLook(const QString &state, const Look &look);
    void setErrorDisplay(const QString &text) { m_errorDisplay = text; }
    void setSubject(const QString &text);
    // Moves the bar to `level` of `total`, or, when the state changes, resets it to 0 of 100.
    void followProgress(const QString &state, double level, double total);
    // A score-and-grade run's progress: codes 4 "score", 1 and 5 "grade".
    // False for any other code, which the window maps itself.
    bool followScoring(const ScoreGradeReportClientEvent &event);
    [[nodiscard]] double scale() const { return m_scale; }
    virtual void applyState(const QString &state) = 0;
    void enterState(const QString &state);
    // Takes the window away.
    void remove();
    void navigateAndRemove();

private:
    double m_scale = 1;
    QString m_state;
    QString m_errorDisplay;
    int m_barStep = -1;
    bool m_removed = false;
    QLabel *m_title = nullptr;
    QTXIconBtn *m_iconClose = nullptr;
    QWidget *m_subjectRow = nullptr;
    QLabel *m_subjectMark = nullptr;
    QLabel *m_subject = nullptr;
    QList<StepRow> m_steps;
    QtxProgressBar *m_progress = nullptr;
    QLabel *m_notice = nullptr;
    QPushButton *m_close = nullptr;
    QString m_navScreen;
    QVariant m_navData;
    QPointer<QtxViewNavigator> m_navigator;
};

} // namespace qtx
