#pragma once

#include <QPixmap>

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

} // namespace qtx
