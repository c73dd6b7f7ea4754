#pragma once

#include "scoring/widgets/StepWaitWindow.h"

#include <QPointer>

namespace qtx {

class ScoreGradeReportClient;
class ScoreGradeReportClientEvent;

// Follows one audit scored, graded and its report made: three steps, then a
// success or an error view, each with its close controls. A report the
// client names in the reports folder is opened with the system's application.
class ReportWaitWindow : public StepWaitWindow
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView STATE_SCORE{"score"};
    static constexpr QLatin1StringView STATE_GRADE{"grade"};
    static constexpr QLatin1StringView STATE_REPORT{"report"};
    static constexpr QLatin1StringView STATE_COMPLETE{"complete"};
    static constexpr QLatin1StringView STATE_ERROR{"error"};
    static constexpr QLatin1StringView TITLE{"Please wait"};
    static constexpr QLatin1StringView TITLE_COMPLETE{"Success"};
    static constexpr QLatin1StringView TITLE_ERROR{"Error during process"};
    static constexpr QLatin1StringView ERROR_TEXT{"An error occurred, please contact support"};

    explicit ReportWaitWindow(QWidget *parent = nullptr);

    void setControl(ScoreGradeReportClient *client);

protected:
    void applyState(const QString &state) override;

private:
    void onProgress(const ScoreGradeReportClientEvent &event);

    QPointer<ScoreGradeReportClient> m_client;
};

} // namespace qtx
