#pragma once

#include <QPixmap>
#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace qtx {

// The mark of a finished step in the windows that show a task's steps: a
// white tick on a green disc.
class StepDoneMark
{
public:
    StepDoneMark() = delete;

    [[nodiscard]] static QPixmap pixmap(int size);
    // A label showing the mark that keeps its place while hidden, so the
    // captions stay in line whether or not their step is marked.
    [[nodiscard]] static QLabel *label(QWidget *parent, int size);
};

// One step's row in those windows: the mark, the caption beside it and,
// under the caption, the slot the progress bar moves into while the step runs.
struct StepRow {
    QWidget *row = nullptr;
    QLabel *mark = nullptr;
    QLabel *caption = nullptr;
    QHBoxLayout *barSlot = nullptr;

    // Its sizes are the design's, multiplied by `scale` for the device.
    [[nodiscard]] static StepRow make(QWidget *parent, const QString &caption, double scale);
};

} // namespace qtx
