#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

namespace qtx {

class QTXIconBtn;

// The frame of the tool windows opened over a screen: a title strip with a close
// icon over a white body. The close icon closes the window, which ends the
// modal pop-up it sits in; the subclass fills body().
class ToolWindow : public QFrame
{
    Q_OBJECT

public:
    explicit ToolWindow(const QString &title, QWidget *parent = nullptr);

    [[nodiscard]] QLabel *titleLabel() const { return m_title; }
    [[nodiscard]] QTXIconBtn *closeButton() const { return m_close; }

Q_SIGNALS:
    // The window is done and takes itself away.
    void closed();

protected:
    [[nodiscard]] QVBoxLayout *body() const { return m_body; }
    [[nodiscard]] double scale() const { return m_scale; }
    // Announces closed, closes and is deleted later.
    void finish();
    void paintEvent(QPaintEvent *event) override;

private:
    double m_scale = 1;
    QWidget *m_strip = nullptr;
    QLabel *m_title = nullptr;
    QTXIconBtn *m_close = nullptr;
    QVBoxLayout *m_body = nullptr;
};

} // namespace qtx
