#pragma once

#include <QObject>

class QSocketNotifier;

namespace qtx {

// Turns SIGINT and SIGTERM into a normal end of the event loop, so the objects
// that own temporary folders are destroyed and remove them, as on any other
// exit. A second signal while the first is handled ends the process at once.
// One instance per process; elsewhere than on Unix it does nothing.
class StopSignals : public QObject
{
    Q_OBJECT

public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

Q_SIGNALS:
    void stopRequested(int signalNumber);

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace qtx
