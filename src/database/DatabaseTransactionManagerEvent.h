#pragma once

#include <QMetaType>
#include <QString>

namespace qtx {

// The end of a manager's run: whether any transaction of the run failed and
// the collected error texts, one per line (empty when nothing failed).
struct DatabaseTransactionManagerEvent {
    static constexpr QLatin1StringView PROCESSING_COMPLETE{"processingDone"};

    bool errorEncountered = false;
    QString errorMessage;

    [[nodiscard]] static QString type() { return QString(PROCESSING_COMPLETE); }
};

} // namespace qtx

Q_DECLARE_METATYPE(qtx::DatabaseTransactionManagerEvent)
