/*
 * Runs a program to its end within 60 seconds and gathers its exit code and both output streams as
 * UTF-8 text.
 */
#include "support/ProcessRun.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace qtx::test {

ProcessRun ProcessRun::of(
    const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProcessRun run;
    // A program that could not be started also ends up here, so its exitCode stays -1 too.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.err = u"did not finish: "_s + process.errorString();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace qtx::test
