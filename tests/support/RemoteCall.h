#pragma once

#include "platform/amf/RemoteFault.h"
#include "platform/amf/RemoteObject.h"
#include "platform/amf/RemoteOperation.h"

#include <QTest>
#include <QVariant>

namespace qtx::test {

// What one remote call came back with.
struct RemoteCallOutcome {
    bool done = false;
    bool ok = false;
    QVariant result;
    RemoteFault fault;
};

// Sends one call and waits for its one answer; a second answer to the same
// call ends the test run.
inline RemoteCallOutcome callAndWait(
    RemoteObject &remote, const QString &operation, const QVariantList &args = {}, int waitMs = 15000)
{
    RemoteCallOutcome outcome;
    int answers = 0;
    RemoteOperation *op = remote.getOperation(operation);
    QObject context;
    QObject::connect(op, &RemoteOperation::result, &context, [&](const QVariant &v) {
        ++answers;
        outcome = {true, true, v, {}};
    });
    QObject::connect(op, &RemoteOperation::fault, &context, [&](const RemoteFault &f) {
        ++answers;
        outcome = {true, false, {}, f};
    });
    op->send(args);
    if (!QTest::qWaitFor([&] { return outcome.done; }, waitMs))
        return outcome;
    QTest::qWait(20); // a second answer would arrive now
    if (answers > 1)
        qFatal("a call was answered %d times", answers);
    return outcome;
}

} // namespace qtx::test
