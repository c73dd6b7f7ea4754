#pragma once

#include <QObject>

namespace qtx {

// Whether the device's soft keyboard is on the screen. The toolkit's input
// method knows where the platform has such a keyboard (a phone, a tablet);
// a desktop has none, so there the panel is never visible. Tests of what
// follows the keyboard hand in a panel of their own.
class InputPanel : public QObject
{
    Q_OBJECT

public:
    explicit InputPanel(QObject *parent = nullptr);
    ~InputPanel() override;

    [[nodiscard]] virtual bool isVisible() const;

Q_SIGNALS:
    void visibleChanged();
};

} // namespace qtx
