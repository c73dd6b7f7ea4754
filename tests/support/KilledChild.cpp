/*
 * Starts the running test executable again as a child with the preload library in its environment,
 * and reports how that child ended. A run gets either a kill point or a count file, so ioCalls
 * stays 0 for a run told to die. killAtSpreadPoints() alternates the two on one storage path: a
 * run to be killed, then one left to finish, with the caller's checks around them.
 */
#include "support/KilledChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {

QString preloadLibrary()
{
    return QDir(qEnvironmentVariable("QTX_BINARY_DIR")).filePath(u"tests/support/libqtx_io_killer.so"_s);
}

} // namespace

KilledChild::KilledChild(QStringList arguments)
    : m_arguments(std::move(arguments))
{ }

bool KilledChild::isAvailable()
{
    return QFile::exists(preloadLibrary());
}

ChildRun KilledChild::run(const QString &storage, long killAt) const
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QTX_STORAGE_DIR"_s, storage);
    environment.insert(u"LD_PRELOAD"_s, preloadLibrary());
    const QString countFile = storage + u".count"_s;
    // A count left by an earlier run would otherwise be read below as this run's own.
    QFile::remove(countFile);
    if (killAt > 0)
        environment.insert(u"QTX_KILL_AT_IO"_s, QString::number(killAt));
    else
        environment.insert(u"QTX_IO_COUNT_FILE"_s, countFile);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), m_arguments);
    ChildRun run;
    if (!child.waitForStarted(10000))
        return run;
    if (!QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 60000)) {
        // Returning here, before exitStatus() is read, keeps this kill from being reported as the
        // planned one.
        child.kill();
        child.waitForFinished();
        return run;
    }
    run.killed = child.exitStatus() == QProcess::CrashExit;
    run.exitCode = child.exitCode();
    QFile count(countFile);
    if (count.open(QIODevice::ReadOnly))
        run.ioCalls = count.readAll().trimmed().toLong();
    return run;
}

void KilledChild::killAtSpreadPoints(
    const QString &storage, long ioCalls, int points, const Checks &checks) const
{
    int killed = 0;
    for (int i = 0; i < points; ++i) {
        // Needs at least 2 points, as points - 1 divides. With 101 calls and 5 points the kills
        // fall at 1, 26, 51, 76 and 101.
        const long killAt = 1 + (ioCalls - 1) * i / (points - 1);
        const QByteArray where = "killed at I/O call " + QByteArray::number(qlonglong(killAt));
        checks.prepare();
        const ChildRun run = this->run(storage, killAt);
        killed += run.killed ? 1 : 0;
        checks.afterKill(where);
        // A failed QVERIFY inside a callback only leaves that callback, so the failure has to be
        // asked for here.
        if (QTest::currentTestFailed())
            return;
        const ChildRun next = this->run(storage, 0);
        QVERIFY2(!next.killed && next.exitCode == 0,
            qPrintable(u"after a kill at %1: exit code %2"_s.arg(killAt).arg(next.exitCode)));
        checks.afterRerun(where);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(killed >= points / 2, qPrintable(u"%1 of %2 points reached"_s.arg(killed).arg(points)));
}

} // namespace qtx::test
