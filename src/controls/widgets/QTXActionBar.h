#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;

namespace qtx {

class QTXActionButton;
class QTXBreadCrumb;
class QTXDetailToggleSwitch;
class QTXIconBtn;

// The grey tool bar a screen lays across its top. Boolean mode flags choose
// its row; the row is rebuilt at the commit after a flag changes, always in
// the same order, and taps on its buttons become named command events
// (almost all bubbling) that the screen handles. The bar holds no data of
// its screen.
class QTXActionBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView SAVE_DATA{"saveData"};
    static constexpr QLatin1StringView SEARCH_DATA{"searchData"};
    static constexpr QLatin1StringView PERFORM_AUDIT{"performAudit"};
    static constexpr QLatin1StringView PERFORM_NOW_AUDIT{"performNowAudit"};
    static constexpr QLatin1StringView SCHEDULE_VISIT{"scheduleVisit"};
    static constexpr QLatin1StringView LOCK_VISIT{"lockVisit"};
    static constexpr QLatin1StringView REVIEW_AUDIT{"reviewAudit"};
    static constexpr QLatin1StringView SHOW_RELATED_DOCS{"showRelatedDocs"};
    static constexpr QLatin1StringView MARK_AS_NA{"markAsNA"};
    static constexpr QLatin1StringView REPEAT_SECTION_CLICK{"repeatSectionClick"};
    static constexpr QLatin1StringView PERFORM_SEARCH_VIEW{"performSearchView"};
    static constexpr QLatin1StringView PERFORM_CLEAR_SEARCH{"performClearSearch"};
    static constexpr QLatin1StringView SHOW_JOB_ATTACHMENT{"showJobAttachment"};
    static constexpr QLatin1StringView SNS_SAVE{"snsSave"};
    static constexpr QLatin1StringView SNS_SUBMIT{"snsSubmit"};
    static constexpr QLatin1StringView ADD_CONTACT{"addContact"};
    static constexpr QLatin1StringView SHOW_QUESTION_DETAIL{"showQuestionDetail"};
    static constexpr QLatin1StringView HIDE_QUESTION_DETAIL{"hideQuestionDetail"};

    // The screens the dormant home mode asks for.
    static constexpr QLatin1StringView SYNCHRONIZE_VIEW{"QTXSynchronizeView"};
    static constexpr QLatin1StringView HOME_SEARCH_VIEW{"QTXHomeSearchView"};
    static constexpr QLatin1StringView CALENDAR_VIEW{"QTXCalendarView"};
    static constexpr QLatin1StringView SETTING_VIEW{"QTXSettingView"};

    explicit QTXActionBar(QWidget *parent = nullptr);
    ~QTXActionBar() override;

    void setStyleName(const QString &name);
    [[nodiscard]] const QString &styleName() const { return m_styleName; }

    [[nodiscard]] bool includePullMenu() const { return m_includePullMenu; }
    void setIncludePullMenu(bool on);
    [[nodiscard]] bool isPMOpen() const { return m_isPMOpen; }
    void setIsPMOpen(bool open);
    [[nodiscard]] bool isSearchIncluded() const { return m_isSearchIncluded; }
    void setIsSearchIncluded(bool on);
    [[nodiscard]] bool includeBreadcrumb() const { return m_includeBreadcrumb; }
    void setIncludeBreadcrumb(bool on);
    [[nodiscard]] bool includeNABtn() const { return m_includeNABtn; }
    void setIncludeNABtn(bool on);
    [[nodiscard]] bool isNASelected() const { return m_isNASelected; }
    void setIsNASelected(bool selected);
    [[nodiscard]] bool includeRepeatBtn() const { return m_includeRepeatBtn; }
    void setIncludeRepeatBtn(bool on);
    [[nodiscard]] bool includeDocBtn() const { return m_includeDocBtn; }
    void setIncludeDocBtn(bool on);
    [[nodiscard]] const QString &auditNum() const { return m_auditNum; }
    void setAuditNum(const QString &auditNum);
    [[nodiscard]] bool isAuditDetailBar() const { return m_isAuditDetailBar; }
    void setIsAuditDetailBar(bool on);
    [[nodiscard]] bool isSignSubmit() const { return m_isSignSubmit; }
    // Either value also turns includePullMenu off.
    void setIsSignSubmit(bool on);
    [[nodiscard]] bool includeAddContactBtn() const { return m_includeAddContactBtn; }
    void setIncludeAddContactBtn(bool on);
    [[nodiscard]] bool isQuestionToggleInc() const { return m_isQuestionToggleInc; }
    void setIsQuestionToggleInc(bool on);
    [[nodiscard]] bool includeSaveBtn() const { return m_includeSaveBtn; }
    void setIncludeSaveBtn(bool on);
    [[nodiscard]] bool isSaveBtnEnabled() const { return m_isSaveBtnEnabled; }
    void setIsSaveBtnEnabled(bool enabled);
    [[nodiscard]] bool isSearchView() const { return m_isSearchView; }
    void setIsSearchView(bool on);
    [[nodiscard]] bool isHomeViewBar() const { return m_isHomeViewBar; }
    void setIsHomeViewBar(bool on);
    [[nodiscard]] bool isVisitViewBar() const { return m_isVisitViewBar; }
    void setIsVisitViewBar(bool on);
    [[nodiscard]] bool isPerformNowReq() const { return m_isPerformNowReq; }
    void setIsPerformNowReq(bool on);
    // Stored and announced; the bar draws no caption. An empty title is ignored.
    [[nodiscard]] const QString &title() const { return m_title; }
    void setTitle(const QString &title);

    // An in-audit search box the bar hands its audit number to (its "auditNumber" property).
    void setSearchBox(QObject *box) { m_search = box; }

    // The three states of the visit buttons and of the sign-and-submit buttons;
    // nothing happens while the button does not exist.
    void visitJAStatus(bool enabled, bool visible, bool includeInLayout);
    void visitPerformStatus(bool enabled, bool visible, bool includeInLayout);
    void visitLVStatus(bool enabled, bool visible, bool includeInLayout);
    void visitSVStatus(bool enabled, bool visible, bool includeInLayout);
    void submitBtnStatus(bool enabled, bool visible, bool includeInLayout);
    void submitSaveBtnStatus(bool enabled, bool visible, bool includeInLayout);
    // Puts the search icon back to "searchBoxGrey".
    void resetSearchStyle();
    // Empties the row; the elements the bar knows come back as their flags say.
    void removeAllElements();

    // The row, in order (also the elements that are hidden or out of the layout).
    [[nodiscard]] QList<QWidget *> elements() const;
    // The row as a person sees it: visible elements in order.
    [[nodiscard]] QList<QWidget *> visibleElements() const;
    [[nodiscard]] int saveIndex() const { return m_saveIndex; }
    [[nodiscard]] bool isAlignedRight() const { return m_alignRight; }
    [[nodiscard]] QTXBreadCrumb *_breadCrumbComp() const { return m_breadCrumb; }
    [[nodiscard]] int _paddingLeft() const { return m_padding; }
    [[nodiscard]] int measuredHeight() const;
    [[nodiscard]] int measuredMinHeight() const { return measuredHeight() + m_padding; }
    void validateNow() { m_commit.validateNow(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void commitProperties();
    // The steps of a commit, one per mode.
    void buildVisitRow();
    void commitPullMenu();
    void commitSearchIcon();
    void commitBreadcrumb();
    void commitNAButton();
    void commitRepeatButton();
    void commitDocButton();
    void commitAuditDetailRow();
    void commitSignSubmitRow();
    void commitAddContactRow();
    void commitQuestionToggle();
    void commitSaveButton();
    void commitSearchViewRow();
    void commitHomeRow();
    void setFlag(bool &member, bool value, const QString &name);
    [[nodiscard]] QTXIconBtn *makeIcon(const QString &style);
    // An icon whose tap sends the command.
    [[nodiscard]] QTXIconBtn *makeCommandIcon(const QString &style, const QString &command);
    [[nodiscard]] QTXIconBtn *makeLabelButton(
        const QString &name, const QString &style, const QString &text, bool toggle);
    [[nodiscard]] QTXActionButton *makeActionButton(
        const QString &name, const QString &text, const QString &event);
    void sendCommand(const QString &type);
    void sendHomeNavigation(const QString &view);
    void onPullMenuTapped();

    [[nodiscard]] bool inRow(const QWidget *w) const;
    void append(QWidget *w);
    void insertAt(int index, QWidget *w);
    void take(QWidget *w);
    void forget(QPointer<QWidget> &w);
    void relayout();
    void fitGap();
    static void setStates(QWidget *w, bool enabled, bool visible, bool includeInLayout);
    // A status operation: nothing while the element does not exist.
    void applyStatus(QWidget *w, bool enabled, bool visible, bool includeInLayout);

    QString m_styleName;
    bool m_includePullMenu = false;
    bool m_isPMOpen = false;
    bool m_isSearchIncluded = false;
    bool m_includeBreadcrumb = false;
    bool m_includeNABtn = false;
    bool m_isNASelected = false;
    bool m_includeRepeatBtn = false;
    bool m_includeDocBtn = false;
    QString m_auditNum;
    bool m_isAuditDetailBar = false;
    bool m_isSignSubmit = false;
    bool m_includeAddContactBtn = false;
    bool m_isQuestionToggleInc = false;
    bool m_includeSaveBtn = false;
    bool m_isSaveBtnEnabled = true;
    bool m_isSearchView = false;
    bool m_isHomeViewBar = false;
    bool m_isVisitViewBar = false;
    bool m_isPerformNowReq = false;
    QString m_title;

    double m_scale = 1;
    int m_padding = 10;
    int m_gap = 20;
    int m_saveIndex = -1;
    bool m_alignRight = false;
    bool m_firstCommitDone = false;

    QHBoxLayout *m_layout = nullptr;
    QList<QPointer<QWidget>> m_row;
    QPointer<QObject> m_search;

    QPointer<QWidget> m_pmBtn;
    QPointer<QWidget> m_searchBtn;
    QPointer<QWidget> m_breadCrumbStrip;
    QTXBreadCrumb *m_breadCrumb = nullptr;
    QPointer<QWidget> m_naBtn;
    QPointer<QWidget> m_repeatBtn;
    QPointer<QWidget> m_docBtn;
    QPointer<QWidget> m_performBtn;
    QPointer<QWidget> m_reviewBtn;
    QPointer<QWidget> m_snsSaveBtn;
    QPointer<QWidget> m_snsSubmitBtn;
    QPointer<QWidget> m_addContactBtn;
    QPointer<QWidget> m_toggleSwitch;
    QPointer<QWidget> m_toggleSpacer;
    QPointer<QWidget> m_saveBtn;
    QPointer<QWidget> m_searchSubmitBtn;
    QPointer<QWidget> m_searchClearBtn;
    QPointer<QWidget> m_visitJABtn;
    QPointer<QWidget> m_visitLockBtn;
    QPointer<QWidget> m_visitScheduleBtn;
    QPointer<QWidget> m_visitPerformBtn;
    QPointer<QWidget> m_visitPerformNowBtn;
    QList<QPointer<QWidget>> m_homeIcons;
    CommitScheduler m_commit;
};

} // namespace qtx
