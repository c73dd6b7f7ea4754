#pragma once

#include "submission/VisitInfoChangeRules.h"
#include "submission/VisitInfoRecord.h"
#include "submission/widgets/VisitTabBody.h"

#include <QLatin1StringView>

class QScrollArea;

namespace qtx {

class Clock;
class Database;
class DatabaseTransactionManager;
class LabelledLabel;
class QTXActualTimeComp;
class QTXFormTALabelled;
class QTXFormTiLabelled;

// The perform-visit screen's Info tab: the visit's contact person, actual
// start and end, the facility's hours and directions, edited and written
// back together in one transaction on the tab's own queue, with the
// facility's address and store number beside them.
class QTXVisitInfoComp : public VisitTabBody
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView START_AFTER_END{"Start time after end time"};

    QTXVisitInfoComp(Database &db, const Clock &clock, const QString &userName, QWidget *parent = nullptr);

    // Writes every field when the tab has changes; the outcome comes as
    // "saveSuccessful" or "saveError". An actual start after the end is
    // refused before anything is written: false, and neither outcome.
    void saveVisitInfo();
    bool save() override;

    [[nodiscard]] const VisitInfoRecord &loaded() const { return m_loaded; }
    [[nodiscard]] QTXFormTiLabelled *contactField() const { return m_contact; }
    [[nodiscard]] QTXActualTimeComp *startPicker() const { return m_start; }
    [[nodiscard]] QTXActualTimeComp *endPicker() const { return m_end; }
    [[nodiscard]] LabelledLabel *addressLabel() const { return m_address; }
    [[nodiscard]] LabelledLabel *storeLabel() const { return m_store; }
    [[nodiscard]] QTXFormTALabelled *hoursField() const { return m_hours; }
    [[nodiscard]] QTXFormTiLabelled *directionsField() const { return m_directions; }
    [[nodiscard]] DatabaseTransactionManager *queue() const { return m_queue; }

protected:
    void load() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void changed();
    void listenToText(QWidget *field, VisitInfoChangeRules::Field which);
    void place();

    Database &m_db;
    const Clock &m_clock;
    QString m_userName;
    VisitInfoRecord m_loaded;
    VisitInfoChangeRules m_rules;
    bool m_contactEdited = false;
    bool m_saving = false;
    DatabaseTransactionManager *m_queue = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QWidget *m_timesRow = nullptr;
    QTXFormTiLabelled *m_contact = nullptr;
    QTXActualTimeComp *m_start = nullptr;
    QTXActualTimeComp *m_end = nullptr;
    LabelledLabel *m_address = nullptr;
    LabelledLabel *m_store = nullptr;
    QTXFormTALabelled *m_hours = nullptr;
    QTXFormTiLabelled *m_directions = nullptr;
};

} // namespace qtx
