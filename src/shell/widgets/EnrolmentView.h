#pragma once

#include "shell/LoginCarrier.h"
#include "shell/StageDismissal.h"
#include "shell/widgets/QTXMobileView.h"

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace qtx {

class QTXIconBtn;

// What the enrolment and login screens share: no Back and no Home in the
// title bar (the settings tools keep both), a grey action bar across the
// top, a scrolling column centred on the screen, a status line at the top of
// the column, the busy overlay that covers the screen until it is shown, and
// Enter as the screen's default action.
class EnrolmentView : public QTXMobileView
{
    Q_OBJECT

public:
    struct Layout {
        double gap = 50; // design pixels between the column's items
        double topPadding = 50;
        bool centreVertically = true;
        bool fixedColumn = false; // 292 design pixels wide, else 60 % of the screen
        bool keepsBackAndHome = false; // a tool screen left through the title bar's icons
        // The strip is a title bar (a QtxActionBar) 20 design pixels high, as
        // the settings tools draw it, not the grey per-screen bar.
        bool titleBarStrip = false;
    };

    explicit EnrolmentView(Layout layout, QWidget *parent = nullptr);
    ~EnrolmentView() override;

    [[nodiscard]] QLabel *statusLine() const { return m_status; }
    [[nodiscard]] QWidget *greyBar() const { return m_bar; }
    // The login-flow object this screen was given (empty without one).
    [[nodiscard]] LoginCarrier loginCarrier() const { return LoginCarrier(carrier); }

protected:
    // The screen's own children, added to column() in order.
    virtual void createForm() = 0;
    // Enter released on the screen.
    virtual void onEnter() { }

    void createChildren() override;
    void commitProperties() override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    [[nodiscard]] QVBoxLayout *column() const { return m_column; }
    [[nodiscard]] int columnWidth() const;

    // At least the design height, never less than the widget needs.
    void keepHeight(QWidget *widget, double designHeight) const;
    // The application's name (or `title`) at the top of the column, above the status line.
    void addApplicationTitle(const QString &title = {});
    // A text-only button in style "viewBtn", at least 50 design pixels high,
    // added to the column.
    [[nodiscard]] QTXIconBtn *addViewButton(const QString &label);
    // Shows the text in the status line, which joins the layout.
    void showStatus(const QString &text, unsigned colour);
    // Changes the text (and colour) without showing a hidden line.
    void setStatusText(const QString &text, unsigned colour);
    // Hides the line and takes it out of the layout.
    void hideStatus();
    // The next focus change, pointer release or key release anywhere hides
    // the line and then runs `also`.
    void hideStatusOnNextTouch(StageDismissal::Events events, std::function<void()> also = {});
    [[nodiscard]] StageDismissal &dismissal() { return m_dismissal; }

    // Keeps a change of the carrier for the screens after this one and for
    // this one when it is built again.
    void storeCarrier(const LoginCarrier &changed);
    // The bubbling "navToView" for the application object.
    void navigateTo(const QString &screen, const QVariant &data = {});

private:
    void fitColumn();
    void focusFirstField();

    Layout m_layout;
    QWidget *m_bar = nullptr;
    QScrollArea *m_scroller = nullptr;
    QWidget *m_columnWidget = nullptr;
    QVBoxLayout *m_column = nullptr;
    QLabel *m_status = nullptr;
    StageDismissal m_dismissal;
    bool m_shownOnce = false;
    bool m_enterTaken = false;
};

} // namespace qtx
