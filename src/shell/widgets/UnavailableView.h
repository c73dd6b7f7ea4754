#pragma once

#include "shell/widgets/QTXMobileView.h"

class QLabel;

namespace qtx {

// Stands under a screen's name when that screen could not be built (the part
// of the application that holds it would not load): it says so, and keeps the
// bar's back and home so the auditor can leave it.
class UnavailableView : public QTXMobileView
{
    Q_OBJECT

public:
    explicit UnavailableView(const QString &screenName, QWidget *parent = nullptr);

    [[nodiscard]] const QString &screenName() const { return m_screenName; }
    [[nodiscard]] QLabel *noteLabel() const { return m_note; }

protected:
    void createChildren() override;

private:
    QString m_screenName;
    QLabel *m_note = nullptr;
};

} // namespace qtx
