#pragma once

#include "shell/widgets/QTXMobileView.h"

class QLabel;

namespace qtx {

// A plain screen that stands in for a screen not built yet, registered under
// that screen's name so start-up and navigation can run end to end. It shows
// the name and the data it was pushed with; Back and Home lead away from it
// unless it is the first screen.
class PlaceholderView : public QTXMobileView
{
    Q_OBJECT

public:
    explicit PlaceholderView(const QString &screenName, QWidget *parent = nullptr);

    [[nodiscard]] const QString &screenName() const { return m_screenName; }
    [[nodiscard]] QLabel *nameLabel() const { return m_name; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    QString m_screenName;
    QLabel *m_name = nullptr;
};

} // namespace qtx
