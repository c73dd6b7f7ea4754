/*
 * Takes an audit through scoring, grading and report production, and tells the outcome of each run
 * through events dispatched on the client. Scoring and grading each run in a fresh master object
 * whose completion event starts the next stage; the mode set at the start decides whether a report
 * follows. The report is either built in the application and written as a PDF, or left to a Java
 * process whose output streams are watched for the outcome. The working audit is shared by the
 * stages, so it is set before the first one starts. For the external process, one flag tells
 * whether its outcome is still open, and whichever handler settles it first clears that flag.
 */
#include "scoring/ScoreGradeReportClient.h"

#include "database/Database.h"
#include "platform/core/AppSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/NativeServices.h"
#include "platform/core/RuntimeInfo.h"
#include "platform/core/StoragePaths.h"
#include "platform/core/WholeFile.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "reports/ReportUtil.h"
#include "scoring/GradingMaster.h"
#include "scoring/ScoringEvent.h"
#include "scoring/ScoringMaster.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

// Built on first use, so it does not depend on the order in which static objects are initialised.
const Logger &log()
{
    static const Logger logger(u"org.qtx.scoring.ScoreGradeReportClient"_s);
    return logger;
}

// The generator names its file after this: nothing that could leave the
// reports folder or mean something to the file system.
bool isPlainSuffix(const QString &suffix)
{
    // "PDF" and "xlsx" pass; an empty text, "tar.gz" and "../x" do not.
    static const QRegularExpression plain(u"^[A-Za-z0-9]{1,10}$"_s);
    return plain.match(suffix).hasMatch();
}

} // namespace

// Only whether a row comes back counts; determineReportingMethod does not read FILE_NAME. A row
// comes either from a template file tied to the audit's template or from a product linked to the
// audit.
const QString ScoreGradeReportClient::REPORT_TEMPLATE_EXISTS
    = u"SELECT f.FILE_NAME AS FILE_NAME FROM nv_report_template_files f "
      "JOIN nv_report_template_master m ON m.QUERY_TEMPLATE_FOR_ZORVIK IS NOT NULL "
      "AND f.FILE_NAME = m.QUERY_TEMPLATE_FOR_ZORVIK "
      "JOIN nv_audit_templates t ON m.REPORT_NAME = t.FAC_REPORT_OPTION "
      "JOIN nv_audit_perform p ON p.AT_SEQ = t.SEQ WHERE p.AUDIT_NO = :audit_no "
      "UNION ALL "
      "SELECT pm.FAC_REPORT_OPTION AS FILE_NAME FROM cus_product_master pm "
      "JOIN cus_product_audits pa ON pa.PROD_SEQ = pm.SEQ WHERE pa.AUDIT_NO = :audit_no"_s;

// The caller takes the first row, so the ordering decides which extension wins when several match.
// COALESCE covers a NULL attribute; an audit with no row at all gets the same default in
// runGenerator.
const QString ScoreGradeReportClient::GET_REPORT_FILE_TYPE
    = u"SELECT COALESCE(m.RTM_ATTRIBUTE2, 'PDF') AS EXTENSION FROM nv_report_template_master m "
      "JOIN nv_audit_templates t ON m.REPORT_NAME = t.FAC_REPORT_OPTION "
      "JOIN nv_audit_perform p ON p.AT_SEQ = t.SEQ "
      "JOIN nv_report_template_files f ON f.FILE_NAME = m.QUERY_TEMPLATE_FOR_ZORVIK "
      "WHERE p.AUDIT_NO = :audit_no ORDER BY f.FILE_TYPE ASC"_s;

// The column keeps the alias EXTENSION because runGenerator reads both suffix queries by that
// name.
const QString ScoreGradeReportClient::GET_CUSTOM_FILE_TYPE
    = u"SELECT COALESCE(RTM_ATTRIBUTE2, 'PDF') AS EXTENSION FROM nv_report_template_master "
      "WHERE REPORT_NAME = :name"_s;

QString ScoreGradeReportClient::openableReport(const QString &storageDirectory, const QString &reportPath)
{
    static const QStringList documents{
        u"pdf"_s, u"xls"_s, u"xlsx"_s, u"doc"_s, u"docx"_s, u"csv"_s, u"rtf"_s, u"txt"_s, u"odt"_s, u"ods"_s};
    // Must come before the path is built: QDir::filePath returns an absolute path unchanged, which
    // would ignore the reports folder.
    if (!StoragePaths::isSafeFileName(reportPath))
        return {};
    const QFileInfo file(QDir(QDir(storageDirectory).filePath(QString(REPORTS_FOLDER))).filePath(reportPath));
    // The suffix is compared in lower case, so "report1.PDF" is accepted. A folder named like a
    // document is turned away by isFile.
    if (!documents.contains(file.suffix().toLower()) || !file.isFile())
        return {};
    return file.absoluteFilePath();
}

// Leaves the report builder, the opener and useCustomReporting at their defaults. Until the host
// sets a builder every in-app report fails, and until it turns custom reporting on reportStep does
// not choose the generator.
ScoreGradeReportClient::Options ScoreGradeReportClient::Options::platform()
{
    Options options;
    options.storageDirectory = StoragePaths::storageDirectory();
    options.operatingSystem = RuntimeInfo::deviceOS();
    options.canStartProcesses = RuntimeInfo::canStartProcesses();
    options.generatorSha256 = AppSettings::text(QString(SETTING_GENERATOR_DIGEST));
    options.deviceType = ZorvikUtils::getDeviceType();
    return options;
}

// The database and the clock are kept by reference, so both must outlive the client.
ScoreGradeReportClient::ScoreGradeReportClient(
    Database &database, const Clock &clock, Options options, QObject *parent)
    : QObject(parent)
    , m_db(database)
    , m_clock(clock)
    , m_options(std::move(options))
{ }

// Only the connections that lead to this client are cut. The process keeps its own link from
// finished to deleteLater, which frees it later.
ScoreGradeReportClient::~ScoreGradeReportClient()
{
    // The generator is neither waited for nor stopped: it finishes on its own
    // and its handle goes with it.
    if (m_process)
        m_process->disconnect(this);
}

// The mode is set before scoring starts because the whole chain may finish inside this call.
void ScoreGradeReportClient::scoreAndGradeAudit(const QString &auditNo)
{
    m_workingAudit = auditNo;
    m_mode = QString(MODE_NO_GENERATE);
    startScoring(true);
}

void ScoreGradeReportClient::scoreAndGenerateReport(const QString &auditNo)
{
    m_workingAudit = auditNo;
    m_mode = QString(MODE_GENERATE);
    startScoring(true);
}

// The mode is left as it was: without progress the run ends at scoring, and onGradingComplete,
// where the mode is read, is not reached.
void ScoreGradeReportClient::scoreAudit(const QString &auditNo)
{
    m_workingAudit = auditNo;
    startScoring(false);
}

// The mode only has to differ from MODE_GENERATE for the run to end after grading.
void ScoreGradeReportClient::gradeAudit(const QString &auditNo)
{
    m_workingAudit = auditNo;
    m_mode = QString(MODE_GRADE_ONLY);
    startGrading(false);
}

// The flag does more than turn progress events on: it also decides whether grading follows. The
// listeners are attached before the master starts, since its events may come before scoreAudit
// returns.
void ScoreGradeReportClient::startScoring(bool withProgress)
{
    retire(m_scoring);
    m_scoring = new ScoringMaster(m_db, m_clock, this);
    // The handlers hold this run's own master, because m_scoring may point to a newer one by the
    // time they run.
    ScoringMaster *master = m_scoring;
    if (withProgress) {
        EventTarget::listen<ScoringEvent>(
            master, QString(ScoringEvent::SCORING_PROGRESS), this, [this](ScoringEvent &event) {
                send(ScoreGradeReportClientEvent::progress(ScoreGradeReportClientEvent::CODE_SCORE_PROGRESS,
                    event.progressLevel(), event.progressMax()));
            });
    }
    EventTarget::listen<ScoringEvent>(
        master, QString(ScoringEvent::SCORING_COMPLETE), this, [this, master, withProgress](ScoringEvent &) {
            // Detached first, so that nothing this master sends later counts as a second outcome.
            stopListening(master);
            if (withProgress) {
                onScoringComplete();
            } else {
                send(ScoreGradeReportClientEvent::complete(
                    u"Scoring complete for audit: "_s + m_workingAudit));
            }
        });
    EventTarget::listen<ScoringEvent>(
        master, QString(ScoringEvent::SCORING_ERROR), this, [this, master](ScoringEvent &event) {
            stopListening(master);
            fail(event.errorMessage());
        });
    master->scoreAudit(m_workingAudit);
}

void ScoreGradeReportClient::onScoringComplete()
{
    // Sent before grading starts, so that a host hears the end of scoring ahead of any grading
    // progress.
    send(ScoreGradeReportClientEvent::progress(ScoreGradeReportClientEvent::CODE_SCORE));
    startGrading(true);
}

// Here the flag affects progress events alone; completion goes to onGradingComplete either way,
// and the mode decides what follows.
void ScoreGradeReportClient::startGrading(bool withProgress)
{
    retire(m_grading);
    m_grading = new GradingMaster(m_db, m_clock, this);
    GradingMaster *master = m_grading;
    if (withProgress) {
        EventTarget::listen<ScoringEvent>(
            master, QString(ScoringEvent::SCORING_PROGRESS), this, [this](ScoringEvent &event) {
                send(ScoreGradeReportClientEvent::progress(ScoreGradeReportClientEvent::CODE_GRADE_PROGRESS,
                    event.progressLevel(), event.progressMax()));
            });
    }
    EventTarget::listen<ScoringEvent>(
        master, QString(ScoringEvent::SCORING_COMPLETE), this, [this, master](ScoringEvent &) {
            stopListening(master);
            onGradingComplete();
        });
    EventTarget::listen<ScoringEvent>(
        master, QString(ScoringEvent::SCORING_ERROR), this, [this, master](ScoringEvent &event) {
            stopListening(master);
            fail(event.errorMessage());
        });
    master->gradeAudit(m_workingAudit);
}

void ScoreGradeReportClient::onGradingComplete()
{
    if (m_mode != MODE_GENERATE) {
        send(ScoreGradeReportClientEvent::complete());
        return;
    }
    send(ScoreGradeReportClientEvent::progress(ScoreGradeReportClientEvent::CODE_GRADE));
    reportStep();
}

void ScoreGradeReportClient::openReport(const QString &auditNo)
{
    m_workingAudit = auditNo;
    reportStep();
}

// The generator route returns with the run still open, and its outcome comes from the process
// handlers. The in-app route is finished, with its final event sent, when this returns.
void ScoreGradeReportClient::reportStep()
{
    if (determineReportingMethod()) {
        const QString auditNo = m_workingAudit;
        // The arguments are passed as a function because m_reportName gets its value inside
        // runGenerator; a list built here would carry the name of an earlier run.
        runGenerator(GET_REPORT_FILE_TYPE, {u":audit_no"_s}, {auditNo}, [this, auditNo] {
            return QStringList{u"-jar"_s, QDir::toNativeSeparators(storagePath(QString(GENERATOR_FILE))),
                auditNo, m_reportName, QDir::toNativeSeparators(m_options.storageDirectory), reportsFolder()};
        });
        return;
    }
    QString error;
    if (!writeInAppReport(&error)) {
        log().error(u"reportStep:the report of audit {0} was not made. message={1}"_s, m_workingAudit, error);
        fail(error);
        return;
    }
    send(ScoreGradeReportClientEvent::complete());
}

// Takes the in-app route even where a template asks for the generator. A failure reaches the log
// and nothing else.
void ScoreGradeReportClient::generateReport(const QString &auditNo)
{
    m_workingAudit = auditNo;
    QString error;
    if (!writeInAppReport(&error))
        log().error(u"generateReport:the report of audit {0} was not made. message={1}"_s, auditNo, error);
}

bool ScoreGradeReportClient::writeInAppReport(QString *error)
{
    if (!m_options.reportBuilder) {
        *error = u"No report builder is available"_s;
        return false;
    }
    QString why;
    const QByteArray bytes = m_options.reportBuilder(m_workingAudit, &why);
    // Empty bytes mean failure, with the builder's own reason if it gave one.
    if (bytes.isEmpty()) {
        *error = why.isEmpty() ? u"The report could not be made"_s : why;
        return false;
    }
    const QString folder = storagePath(QString(REPORTS_FOLDER));
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        *error = u"The reports folder could not be made"_s;
        return false;
    }
    // The name carries the clock's milliseconds since the epoch, as in report1700000000000.pdf.
    const QString file = QDir(folder).filePath(u"report%1.pdf"_s.arg(m_clock.now().toMSecsSinceEpoch()));
    if (m_options.deviceType == ZorvikUtils::DEVICE_IOS)
        NativeServices::excludeFromBackup(file);
    if (!WholeFile::write(file, bytes, &why)) {
        *error = why.isEmpty() ? u"The report could not be written"_s : why;
        return false;
    }
    // The opener is optional; without one the written file still counts as success.
    if (m_options.openReport)
        m_options.openReport(file);
    return true;
}

bool ScoreGradeReportClient::isMac() const
{
    return ReportUtil::isMac(m_options.operatingSystem);
}

QString ScoreGradeReportClient::storagePath(const QString &relative) const
{
    return QDir(m_options.storageDirectory).filePath(relative);
}

QString ScoreGradeReportClient::reportsFolder() const
{
    return QDir::toNativeSeparators(storagePath(QString(REPORTS_FOLDER)));
}

// On a Mac the launcher itself must exist; elsewhere a readme inside the jre folder stands as the
// sign of an installed runtime.
bool ScoreGradeReportClient::javaRuntimePresent() const
{
    if (isMac()) {
        const QString executable = javaExecutable();
        return !executable.isEmpty() && QFileInfo::exists(executable);
    }
    return QFileInfo::exists(storagePath(u"jre/README.txt"_s));
}

QString ScoreGradeReportClient::javaExecutable() const
{
    return ReportUtil::javaLauncher(m_options.storageDirectory, m_options.operatingSystem);
}

// Checks presence only. The digest is compared in generatorVerifies, when a run is about to start.
bool ScoreGradeReportClient::canGenerateCustomReports() const
{
    return javaRuntimePresent() && QFileInfo::exists(storagePath(QString(GENERATOR_FILE)));
}

// A non-empty audit number also becomes the working audit, so asking changes what a later step
// works on. The option and the files are checked first, which spares the query when the generator
// could not be used anyway.
bool ScoreGradeReportClient::determineReportingMethod(const QString &auditNo)
{
    if (!auditNo.isEmpty())
        m_workingAudit = auditNo;
    if (!m_options.useCustomReporting || !canGenerateCustomReports())
        return false;
    return !m_db.executeQuery(REPORT_TEMPLATE_EXISTS, {u":audit_no"_s}, {m_workingAudit}).isEmpty();
}

// The text "null" stands where reportStep passes the audit number, and the working audit is left
// alone. Parameters follow the report code as flat pairs: from=1 and to=9 become "from", "1",
// "to", "9".
void ScoreGradeReportClient::generateCustomReport(
    const QString &reportCode, const QList<Parameter> &parameters)
{
    runGenerator(GET_CUSTOM_FILE_TYPE, {u":name"_s}, {reportCode}, [this, reportCode, parameters] {
        QStringList arguments{u"-jar"_s, QDir::toNativeSeparators(storagePath(QString(GENERATOR_FILE))),
            u"null"_s, m_reportName, QDir::toNativeSeparators(m_options.storageDirectory), reportsFolder(),
            u"null"_s, reportCode};
        for (const Parameter &parameter : parameters)
            arguments << parameter.name << parameter.value;
        return arguments;
    });
}

bool ScoreGradeReportClient::generatorVerifies(QString *error) const
{
    // toHex gives lower-case digits, so the recorded digest is brought to that form: " AB12 " is
    // compared as "ab12".
    const QString expected = m_options.generatorSha256.trimmed().toLower();
    // Without a recorded digest there is nothing to compare with, so the generator is refused.
    if (expected.isEmpty()) {
        *error = u"No digest of the report generator is recorded"_s;
        return false;
    }
    QFile jar(storagePath(QString(GENERATOR_FILE)));
    if (!jar.open(QIODevice::ReadOnly)) {
        *error = u"The report generator cannot be read"_s;
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the file to its end through the device, and returns false when reading fails partway.
    if (!hash.addData(&jar)) {
        *error = u"The report generator cannot be read"_s;
        return false;
    }
    if (QString::fromLatin1(hash.result().toHex()) != expected) {
        *error = u"The report generator does not match its recorded digest"_s;
        return false;
    }
    return true;
}

// Each precondition that fails ends in a failure event and a return. Only after all have passed is
// an earlier process let go and the output state reset, so a refused run leaves them untouched.
void ScoreGradeReportClient::runGenerator(const QString &suffixQuery, const QStringList &names,
    const QVariantList &values, const std::function<QStringList()> &arguments)
{
    if (!m_options.canStartProcesses) {
        fail(ResourceManager::instance().getString(u"AuditReviewScoreClientCompleteLabel"_s));
        return;
    }
    const auto rows = m_db.executeQuery(suffixQuery, names, values);
    m_suffix = rows.isEmpty() ? u"PDF"_s : rows.first().value(u"EXTENSION"_s).toString();
    if (!isPlainSuffix(m_suffix)) {
        fail(u"The report's file type \"%1\" is not a plain extension"_s.arg(m_suffix));
        return;
    }
    // Must be set before arguments() is called below, because the argument functions read it.
    m_reportName = u"report%1"_s.arg(m_clock.now().toMSecsSinceEpoch());
    QString error;
    if (!generatorVerifies(&error)) {
        log().error(u"runGenerator:the report generator is not started. message={0}"_s, error);
        fail(error);
        return;
    }
    const QString executable = javaExecutable();
    if (executable.isEmpty()) {
        fail(u"No Java runtime is installed"_s);
        return;
    }
    // An earlier run's process goes on by itself; this client no longer hears it.
    if (m_process)
        m_process->disconnect(this);
    // Has no parent, so destroying the client does not destroy a running process.
    auto *process = new QProcess;
    m_process = process;
    // Text left from an earlier run could otherwise complete this one.
    m_output.clear();
    m_generatorListened = true;
    // The process is its own receiver here, so this link survives when the client disconnects
    // itself.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::readyReadStandardOutput, this, &ScoreGradeReportClient::onGeneratorOutput);
    connect(process, &QProcess::readyReadStandardError, this, &ScoreGradeReportClient::onGeneratorError);
    connect(process, &QProcess::finished, this, [this](int exitCode) { onGeneratorFinished(exitCode); });
    // A process that fails to start never emits finished, so it is freed and reported here. Other
    // problems, such as a crash, are left to onGeneratorFinished.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError problem) {
        if (problem == QProcess::FailedToStart && m_generatorListened) {
            stopListeningToGenerator();
            process->deleteLater();
            fail(u"The report generator could not be started: "_s + process->errorString());
        }
    });
    process->setWorkingDirectory(m_options.storageDirectory);
    process->start(executable, arguments());
}

// Output can still arrive after the outcome is settled; the flag makes it pass unheard.
void ScoreGradeReportClient::onGeneratorOutput()
{
    if (m_generatorListened && m_process)
        takeOutput(m_process->readAllStandardOutput());
}

void ScoreGradeReportClient::takeOutput(const QByteArray &arrived)
{
    if (arrived.isEmpty())
        return;
    log().error(u"{0}"_s, QString::fromUtf8(arrived).trimmed());
    // A completion text can reach us in pieces: it counts once it is whole.
    m_output += arrived;
    // The whole buffer is decoded each time, so "Comp" followed by "lete" is recognised, and a
    // multi-byte character split between two reads comes out whole.
    const QString text = QString::fromUtf8(m_output).trimmed();
    if (!text.contains(u"Complete"_s))
        return;
    // Cleared before the events go out, so that output or an exit that follows cannot settle the
    // run again.
    stopListeningToGenerator();
    m_process->closeWriteChannel();
    send(ScoreGradeReportClientEvent::progress(ScoreGradeReportClientEvent::CODE_REPORT));
    send(ScoreGradeReportClientEvent::complete(text, m_reportName + u'.' + m_suffix));
}

void ScoreGradeReportClient::onGeneratorError()
{
    if (m_generatorListened && m_process)
        takeError(m_process->readAllStandardError());
}

// Anything on standard error settles the run as a failure, whatever the exit code turns out to be.
// Blank text still fails, with a general message.
void ScoreGradeReportClient::takeError(const QByteArray &arrived)
{
    const QString text = QString::fromUtf8(arrived).trimmed();
    stopListeningToGenerator();
    log().error(u"{0}"_s, text);
    m_process->closeWriteChannel();
    fail(text.isEmpty() ? u"The report generator reported an error"_s : text);
}

// The process is still valid here, since deleteLater waits for the event loop.
void ScoreGradeReportClient::onGeneratorFinished(int exitCode)
{
    if (!m_generatorListened || !m_process)
        return;
    // What it wrote last may not have been heard yet: an error fails, a completion completes.
    const QByteArray error = m_process->readAllStandardError();
    // Errors are looked at first, so a run that wrote both an error and a completion text fails.
    if (!error.isEmpty()) {
        takeError(error);
        return;
    }
    takeOutput(m_process->readAllStandardOutput());
    // takeOutput clears the flag when it finds the completion text. If it is still set, the run
    // fails even with exit code 0.
    if (!m_generatorListened)
        return;
    stopListeningToGenerator();
    fail(u"The report generator ended before it completed (exit code %1)"_s.arg(exitCode));
}

// The signal connections stay in place; the handlers test this flag instead.
void ScoreGradeReportClient::stopListeningToGenerator()
{
    m_generatorListened = false;
}

void ScoreGradeReportClient::stopListening(QObject *master)
{
    for (const QLatin1StringView type : ScoringEvent::TYPES)
        EventTarget::removeEventListeners(master, QString(type), this);
}

// A finished master lives on until the next run of its kind retires it. Both callers store a new
// master straight afterwards, so the old pointer is not used again.
void ScoreGradeReportClient::retire(QObject *master)
{
    // Possibly still inside its own event: it goes once that has returned.
    if (master) {
        stopListening(master);
        master->deleteLater();
    }
}

void ScoreGradeReportClient::send(ScoreGradeReportClientEvent event)
{
    EventTarget::dispatchEvent(this, event);
}

// Sends a final event: the callers start no further stage after it.
void ScoreGradeReportClient::fail(const QString &message)
{
    send(ScoreGradeReportClientEvent::failure(message));
}

} // namespace qtx

#include "moc_ScoreGradeReportClient.cpp"
