#pragma once

#include "scoring/widgets/StepWaitWindow.h"

namespace qtx {

class ScoreGradeReportClient;
class ScoreGradeReportClientEvent;

// Follows one score-and-grade run of a client: scoring, then grading, with a
// bar that follows the passes. It takes itself away when the run completes
// (it has no success view) and shows an error view when it fails.
class ScoreGradeWaitWindow : public StepWaitWindow
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView STATE_SCORE{"score"};
    static constexpr QLatin1StringView STATE_GRADE{"grade"};
    static constexpr QLatin1StringView STATE_ERROR{"error"};

    explicit ScoreGradeWaitWindow(QWidget *parent = nullptr);

    // Set before the host starts the run: the client may end it inside the starting call.
    void setControl(ScoreGradeReportClient *client);

protected:
    void applyState(const QString &state) override;

private:
    void onProgress(const ScoreGradeReportClientEvent &event);
};

} // namespace qtx
