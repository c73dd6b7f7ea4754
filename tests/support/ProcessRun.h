#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qtx::test {

// One run of an executable to its end, as a developer would see it.
struct ProcessRun {
    // -1 when it crashed, was killed or did not finish in time.
    int exitCode = -1;
    QString out;
    QString err;

    // The environment defaults to this process's own.
    static ProcessRun of(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
};

} // namespace qtx::test
