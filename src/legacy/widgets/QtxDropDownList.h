#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace qtx {

class SpinnerWheel;

// The older drop-down list: closed, a caption with optional colon and
// required mark, the chosen item's label and an open button; open, a pop-up
// with a spinner wheel and a close button. Only the close button chooses:
// turning the wheel alone selects nothing. Items are records with a "label"
// (shown) and a "value" (stored and matched).
class QtxDropDownList : public QWidget
{
    Q_OBJECT

public:
    explicit QtxDropDownList(QWidget *parent = nullptr);
    ~QtxDropDownList() override;

    void setDataProvider(const QVariantList &items);
    [[nodiscard]] const QVariantList &dataProvider() const { return m_items; }

    // The item at the selection; nothing while nothing is selected.
    [[nodiscard]] QVariant selectedItem() const;
    // A text selects the first item whose non-empty, non-zero value equals
    // it; any other value is looked for as an item itself.
    void setSelectedItem(const QVariant &item);
    [[nodiscard]] int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);

    void setLabel(const QString &label);
    void setRequired(bool required);
    void setColon(bool colon);
    void setAlignWidth(double width);

    void open();
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] QPushButton *openButton() const { return m_openButton; }
    [[nodiscard]] QLabel *labelDisplay() const { return m_labelDisplay; }
    [[nodiscard]] QLabel *captionLabel() const { return m_labelLab; }
    [[nodiscard]] QLabel *colonLabel() const { return m_labelColon; }
    [[nodiscard]] QLabel *requiredLabel() const { return m_labelRequired; }
    [[nodiscard]] QWidget *captionGroup() const { return m_grpLabel; }
    // The pop-up's parts, there only while open.
    [[nodiscard]] SpinnerWheel *spinner() const;
    [[nodiscard]] QPushButton *closeButton() const;

Q_SIGNALS:
    // After a choice through the close button, also when it is the item already chosen.
    void indexChanged(int oldIndex, int newIndex);

protected:
    void changeEvent(QEvent *event) override;

private:
    void takeChoice();
    void closePopUp();
    void showSelection();
    [[nodiscard]] static QString labelOf(const QVariant &item);

    QVariantList m_items;
    int m_selectedIndex = -1;
    QWidget *m_grpLabel = nullptr;
    QLabel *m_labelLab = nullptr;
    QLabel *m_labelColon = nullptr;
    QLabel *m_labelRequired = nullptr;
    QLabel *m_labelDisplay = nullptr;
    QPushButton *m_openButton = nullptr;
    QPointer<QFrame> m_popUp;
    QPointer<SpinnerWheel> m_spinner;
    QPointer<QPushButton> m_btnClose;
};

} // namespace qtx
