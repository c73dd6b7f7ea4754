#pragma once

#include "shell/widgets/QTXPopOverView.h"

#include <QByteArray>

namespace qtx {

class QTXActionButton;
class SignatureCapture;

// The panel the facility signs in: a drawing surface with Save and Clear.
// Save shows the busy overlay and, once it is drawn, takes the drawing and
// asks the host to close the panel ("CLOSE_POP"); the host copies savedData.
class QTXSignaturePopOverView : public QTXPopOverView
{
    Q_OBJECT

public:
    static constexpr int SAVE_DELAY_MS = 150;
    static constexpr QLatin1StringView CAPTURING{"Capturing, Please Wait..."};

    explicit QTXSignaturePopOverView(QWidget *parent = nullptr);

    [[nodiscard]] SignatureCapture *signature() const { return m_signature; }
    [[nodiscard]] QTXActionButton *saveButton() const { return m_save; }
    [[nodiscard]] QTXActionButton *clearButton() const { return m_clear; }
    [[nodiscard]] const QByteArray &savedData() const { return m_savedData; }

private:
    void save();

    SignatureCapture *m_signature = nullptr;
    QTXActionButton *m_save = nullptr;
    QTXActionButton *m_clear = nullptr;
    QByteArray m_savedData;
    bool m_saving = false;
};

} // namespace qtx
