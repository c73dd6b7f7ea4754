#pragma once

#include "controls/ColumnSearchComponent.h"
#include "platform/core/Clock.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QWidget>

class QLabel;

namespace qtx {

class QTXDateSpinner;
class SearchCondition;

// A date picked on a date spinner, as a date criterion: its column compared,
// by the comparison its `operator` names, with the spun day (bound as the
// picked-day criteria bind it). It gives no condition until the spinner has
// been turned or a date written, although the spinner shows one from the
// start. `selecetdDate` keeps the time, which `timeString` shows as "hh:mm AM".
class QTXSearchDateSpinner : public QWidget, public ColumnSearchComponent
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView CHANGE_DATE{"changeDate"};

    explicit QTXSearchDateSpinner(QWidget *parent = nullptr, const Clock &clock = Clock::system());

    [[nodiscard]] const QString &titleLabel() const { return m_titleLabel; }
    void setTitleLabel(const QString &title);
    [[nodiscard]] bool timeAllowed() const { return m_timeAllowed; }
    void setTimeAllowed(bool allowed);
    [[nodiscard]] double minuteStepSize() const { return m_minuteStepSize; }
    void setMinuteStepSize(double step);
    [[nodiscard]] const QString &visitNumber() const { return m_visitNumber; }
    void setVisitNumber(const QString &visitNumber);
    [[nodiscard]] const QDateTime &selecetdDate() const { return m_selecetdDate; }
    void setSelecetdDate(const QDateTime &date);
    [[nodiscard]] const QString &timeString() const { return m_timeString; }

    void setOperator(const QString &name);
    [[nodiscard]] QLatin1StringView comparison() const { return m_comparison; }

    // The time as "hh:mm AM": the hour of the 12-hour clock and the minute, two digits each.
    [[nodiscard]] static QString timeText(const QDateTime &date);

    [[nodiscard]] QLabel *title() const { return m_title; }
    [[nodiscard]] QTXDateSpinner *ds() const { return m_ds; }
    [[nodiscard]] QLabel *selectedTimeLbl() const { return m_selectedTimeLbl; }
    [[nodiscard]] QLabel *timePiece() const { return m_timePiece; }

    // ISearchComponent
    [[nodiscard]] QString getSqlClause() const override;
    [[nodiscard]] QList<SearchParameter> getSearchParameters() const override;
    [[nodiscard]] QVariant getCurrentValue() const override;
    [[nodiscard]] std::optional<QString> getLinkedSelections() const override { return std::nullopt; }
    void setDependantDataString(const QString &) override { }
    void clearSelection() override { setSelecetdDate({}); }
    [[nodiscard]] QObject *searchEventSource() override { return this; }

protected:
    // Runs whenever a visit number is set; a form that fills times from the visit overrides it.
    virtual void checkForAutoTimes() { }

private:
    [[nodiscard]] SearchCondition condition() const;
    void setTimeString(const QString &text);
    void spun();

    QString m_titleLabel;
    bool m_timeAllowed = false;
    double m_minuteStepSize = 1;
    QString m_visitNumber;
    QDateTime m_selecetdDate;
    QString m_timeString;
    QLatin1StringView m_comparison{"="};
    double m_scale = 1;

    QLabel *m_title = nullptr;
    QTXDateSpinner *m_ds = nullptr;
    QLabel *m_selectedTimeLbl = nullptr;
    QLabel *m_timePiece = nullptr;
};

} // namespace qtx
