// Makes an audit's report, or its non-conformity form, from a device's
// database file, as the application makes them: the report the audit's type
// selects (or the form), written as a report file. For people checking
// reports against a synchronised device; not part of the application.
//
//   zorvik-report DATABASE AUDIT OUTPUT             the audit report
//   zorvik-report --nc [--visit VISIT] DATABASE AUDIT OUTPUT   the non-conformity form
//
// OUTPUT stands for the application storage directory: the file lands in its
// folder "reports" under a name no earlier report holds, and its path is printed.
#include "database/Database.h"
#include "database/DatabaseEvent.h"
#include "database/DatabaseResponder.h"
#include "database/SqlResult.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "reports/CustomReportUtil.h"
#include "reports/ReportBase.h"
#include "reports/ReportFiles.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_FAILED = 1;
constexpr int OPEN_TIMEOUT_MS = 30000;

int fail(int code, const QString &message)
{
    QTextStream(stderr) << "zorvik-report: " << message << Qt::endl;
    return code;
}

// The device's file is copied, with its write-ahead log, and the copy opened:
// opening a database creates missing tables and may recover a journal, and
// neither may touch the file of a device that could be running.
bool copyDatabase(const QString &source, const QTemporaryDir &into, QString *error)
{
    const QString target = into.filePath(QString(qtx::Database::LIVE_FILE));
    for (const QString &suffix : {QString(), u"-wal"_s}) {
        if (!suffix.isEmpty() && !QFile::exists(source + suffix))
            continue;
        QFile file(source + suffix);
        if (!file.copy(target + suffix)) {
            *error = u"\"%1\" cannot be copied: %2"_s.arg(source + suffix, file.errorString());
            return false;
        }
    }
    return true;
}

bool openDatabase(qtx::Database &database, QString *error)
{
    qtx::DatabaseResponder responder;
    QEventLoop loop;
    std::optional<qtx::DatabaseEvent> outcome;
    for (const QLatin1StringView type : {qtx::DatabaseEvent::RESULT_EVENT, qtx::DatabaseEvent::ERROR_EVENT}) {
        qtx::EventTarget::listen<qtx::DatabaseEvent>(
            &responder, QString(type), &loop, [&outcome, &loop](const qtx::DatabaseEvent &event) {
                outcome = event;
                loop.quit();
            });
    }
    QTimer::singleShot(OPEN_TIMEOUT_MS, &loop, &QEventLoop::quit);
    database.init(&responder);
    if (!outcome)
        loop.exec();
    if (!outcome) {
        *error = u"the database did not open within %1 s"_s.arg(OPEN_TIMEOUT_MS / 1000);
        return false;
    }
    if (outcome->isError()) {
        *error = u"the database did not open: %1"_s.arg(outcome->data().toString());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts and the PDF writer need the toolkit, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(u"zorvik-report"_s);

    QCommandLineParser options;
    options.setApplicationDescription(
        u"Makes an audit's report (the layout its audit type selects) or its non-conformity form from a "
        "device's database file, and writes it into the folder \"reports\" of the output folder."_s);
    options.addHelpOption();
    const QCommandLineOption nc(u"nc"_s, u"Make the non-conformity form instead of the audit report."_s);
    const QCommandLineOption visit(
        u"visit"_s, u"The visit number the non-conformity form is made for (with --nc)."_s, u"visit"_s);
    options.addOption(nc);
    options.addOption(visit);
    options.addPositionalArgument(u"database"_s, u"The device's database file (norvan.db)."_s);
    options.addPositionalArgument(u"audit"_s, u"The audit number."_s);
    options.addPositionalArgument(
        u"output"_s, u"The folder the file \"reports/report<ms>.pdf\" goes into."_s);
    options.process(application);

    const QStringList arguments = options.positionalArguments();
    if (arguments.size() != 3)
        return fail(EXIT_USAGE, u"expected DATABASE AUDIT OUTPUT (see --help)"_s);
    if (options.isSet(visit) && !options.isSet(nc))
        return fail(EXIT_USAGE, u"--visit is for the non-conformity form: add --nc"_s);
    const QString &databaseFile = arguments.at(0);
    const QString &audit = arguments.at(1);
    const QString output = QFileInfo(arguments.at(2)).absoluteFilePath();
    if (!QFileInfo(databaseFile).isFile())
        return fail(EXIT_USAGE, u"\"%1\": no such file"_s.arg(databaseFile));
    if (audit.trimmed().isEmpty())
        return fail(EXIT_USAGE, u"the audit number is empty"_s);
    if (!QDir().mkpath(output))
        return fail(EXIT_FAILED, u"\"%1\": the folder cannot be made"_s.arg(output));
    // The report files' folder is the storage directory's.
    qputenv("QTX_STORAGE_DIR", QFile::encodeName(output));

    QTemporaryDir copy;
    QString error;
    if (!copy.isValid())
        return fail(EXIT_FAILED, u"no temporary folder: %1"_s.arg(copy.errorString()));
    if (!copyDatabase(databaseFile, copy, &error))
        return fail(EXIT_FAILED, error);
    qtx::Database database(copy.path());
    if (!openDatabase(database, &error))
        return fail(EXIT_FAILED, error);

    // The selection gives the default report for an audit without a row; here that would only be an empty
    // page.
    if (database.executeQuery(qtx::CustomReportUtil::GET_AUDIT_TYPE, {u":audit_no"_s}, {audit}).isEmpty())
        return fail(EXIT_FAILED, u"the audit \"%1\" has no row in nv_audits"_s.arg(audit));
    const std::unique_ptr<qtx::ReportBase> report = options.isSet(nc)
        ? qtx::CustomReportUtil::getNCFormInstance(database, audit)
        : qtx::CustomReportUtil::getCustomReportInstance(database, audit);
    if (!report)
        return fail(EXIT_FAILED, u"the audit \"%1\" has no row in nv_audits"_s.arg(audit));
    const QByteArray bytes = options.isSet(nc)
        ? report->generateNCReport(
            audit, options.isSet(visit) ? std::optional<QString>(options.value(visit)) : std::nullopt)
        : report->generateReport(audit);
    if (bytes.isEmpty())
        return fail(EXIT_FAILED, u"no document: %1"_s.arg(report->errorString()));
    const std::optional<QString> path
        = qtx::ReportFiles::write(qtx::ReportFiles::newReportName(qtx::Clock::system()), bytes, &error);
    if (!path)
        return fail(EXIT_FAILED, error);
    QTextStream(stdout) << QDir::toNativeSeparators(*path) << Qt::endl;
    return 0;
}
