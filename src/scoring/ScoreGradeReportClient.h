#pragma once

#include "scoring/ScoreGradeReportClientEvent.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QProcess;

namespace qtx {

class Clock;
class Database;
class GradingMaster;
class ScoringEvent;
class ScoringMaster;

// The one object through which screens have an audit scored and graded, have
// its report produced, or (on desktop builds) have a named report produced by
// the external report generator. Outcomes come as ScoreGradeReportClientEvents
// dispatched on the client, possibly before the starting call returns (a run
// whose passes have nothing to commit), so a host subscribes first. One
// operation at a time; another may follow the final event of the last.
class ScoreGradeReportClient : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView MODE_GENERATE{"GEN"};
    static constexpr QLatin1StringView MODE_NO_GENERATE{"NOGEN"};
    static constexpr QLatin1StringView MODE_GRADE_ONLY{"nope"};
    static constexpr QLatin1StringView REPORTS_FOLDER{"reports"};
    static constexpr QLatin1StringView GENERATOR_FILE{"ZorvikReportGen.jar"};
    // The recorded digest of the generator, in settings.ini.
    static constexpr QLatin1StringView SETTING_GENERATOR_DIGEST{"reports/generatorSha256"};

    static const QString REPORT_TEMPLATE_EXISTS;
    static const QString GET_REPORT_FILE_TYPE;
    static const QString GET_CUSTOM_FILE_TYPE;

    // An audit's report as PDF bytes; empty bytes (and why) when it cannot be made.
    using ReportBuilder = std::function<QByteArray(const QString &auditNo, QString *error)>;

    // What the client works with besides the database; platform() fills what
    // the running build knows, the host adds the report builder and opener.
    struct Options {
        QString storageDirectory;
        ReportBuilder reportBuilder;
        // Hands a written report to the device's viewer.
        std::function<void(const QString &file)> openReport;
        // Whether audit reports come from the external generator when a template asks for it.
        bool useCustomReporting = false;
        // As the runtime reports it; "mac" in any case marks a Mac build.
        QString operatingSystem;
        bool canStartProcesses = false;
        // SHA-256 of the generator as recorded at its installation, in hex.
        QString generatorSha256;
        int deviceType = 0;

        [[nodiscard]] static Options platform();
    };

    struct Parameter {
        QString name;
        QString value;
    };

    // The file a reportPath names in the reports folder of `storageDirectory`,
    // when it is a document of a type the windows open, names no other
    // folder, and exists; empty otherwise.
    [[nodiscard]] static QString openableReport(const QString &storageDirectory, const QString &reportPath);

    ScoreGradeReportClient(
        Database &database, const Clock &clock, Options options, QObject *parent = nullptr);
    ~ScoreGradeReportClient() override;

    void scoreAndGradeAudit(const QString &auditNo);
    void scoreAndGenerateReport(const QString &auditNo);
    void scoreAudit(const QString &auditNo);
    void gradeAudit(const QString &auditNo);
    // The report without scoring, then COMPLETE (or the external run's events).
    void openReport(const QString &auditNo);
    // Writes and opens the audit's report; no event.
    void generateReport(const QString &auditNo);

    [[nodiscard]] bool canGenerateCustomReports() const;
    [[nodiscard]] bool determineReportingMethod(const QString &auditNo = {});
    void generateCustomReport(const QString &reportCode, const QList<Parameter> &parameters);

    [[nodiscard]] const QString &workingAudit() const { return m_workingAudit; }
    [[nodiscard]] const QString &mode() const { return m_mode; }
    [[nodiscard]] const Options &options() const { return m_options; }
    [[nodiscard]] bool hasReportBuilder() const { return bool(m_options.reportBuilder); }
    // The native path of the reports folder and the name and suffix of the
    // last external run's report.
    [[nodiscard]] QString reportsFolder() const;
    [[nodiscard]] const QString &reportName() const { return m_reportName; }
    [[nodiscard]] const QString &suffix() const { return m_suffix; }

private:
    void startScoring(bool withProgress);
    void startGrading(bool withProgress);
    void onScoringComplete();
    void onGradingComplete();
    void reportStep();
    // Builds, writes and opens the in-app report; false (and why) when any step fails.
    bool writeInAppReport(QString *error);
    void runGenerator(const QString &suffixQuery, const QStringList &names, const QVariantList &values,
        const std::function<QStringList()> &arguments);
    void onGeneratorOutput();
    void onGeneratorError();
    void takeOutput(const QByteArray &arrived);
    void takeError(const QByteArray &arrived);
    void onGeneratorFinished(int exitCode);
    void stopListeningToGenerator();
    void stopListening(QObject *master);
    void retire(QObject *master);
    [[nodiscard]] bool isMac() const;
    [[nodiscard]] bool javaRuntimePresent() const;
    [[nodiscard]] QString javaExecutable() const;
    [[nodiscard]] QString storagePath(const QString &relative) const;
    [[nodiscard]] bool generatorVerifies(QString *error) const;
    void send(ScoreGradeReportClientEvent event);
    void fail(const QString &message);

    Database &m_db;
    const Clock &m_clock;
    Options m_options;
    QString m_workingAudit;
    QString m_mode = QString(MODE_GENERATE);
    ScoringMaster *m_scoring = nullptr;
    GradingMaster *m_grading = nullptr;
    QPointer<QProcess> m_process;
    QByteArray m_output;
    bool m_generatorListened = false;
    QString m_reportName;
    QString m_suffix;
};

} // namespace qtx
