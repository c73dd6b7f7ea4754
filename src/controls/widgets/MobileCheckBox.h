#pragma once

#include <QLatin1StringView>
#include <QWidget>

class QLabel;

namespace qtx {

class MaterialCheckBox;

// A check mark and its text in one row. Only the mark toggles; the row then
// takes the mark's state and sends the bubbling "selectionChange". Both parts
// exist from construction, so owners may set the state and the text first.
class MobileCheckBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView SELECTION_CHANGE{"selectionChange"};

    explicit MobileCheckBox(QWidget *parent = nullptr);

    [[nodiscard]] MaterialCheckBox *chkMrk() const { return m_mark; }
    [[nodiscard]] QLabel *chkLabel() const { return m_label; }

    [[nodiscard]] const QString &chkTxt() const { return m_text; }
    // An empty text is ignored.
    void setChkTxt(const QString &text);
    [[nodiscard]] bool selected() const { return m_selected; }
    // Sets the mark too; sends nothing.
    void setSelected(bool selected);

private:
    MaterialCheckBox *m_mark;
    QLabel *m_label;
    QString m_text;
    bool m_selected = false;
};

} // namespace qtx
