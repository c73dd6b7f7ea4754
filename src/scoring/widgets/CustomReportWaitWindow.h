#pragma once

#include "scoring/widgets/StepWaitWindow.h"

#include <QPointer>

namespace qtx {

class ScoreGradeReportClient;

// Follows one named report of the external generator: one step, then the
// produced file is opened with the system's application for its type and
// the window takes itself away; a failure shows an error view.
class CustomReportWaitWindow : public StepWaitWindow
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView STATE_REPORT{"report"};
    static constexpr QLatin1StringView STATE_ERROR{"error"};

    explicit CustomReportWaitWindow(QWidget *parent = nullptr);

    void setControl(ScoreGradeReportClient *client);

protected:
    void applyState(const QString &state) override;

private:
    QPointer<ScoreGradeReportClient> m_client;
};

} // namespace qtx
