#pragma once

#include <QLatin1StringView>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace qtx {

class QtxDropDownListSkin;
class QtxSpinnerListSkin;
class SpinnerWheel;

// The older drop-down list: closed, a caption with optional colon and
// required mark, the chosen item's label and an open button; open, a pop-up
// with a spinner wheel and a close button. Only the close button chooses:
// turning the wheel alone selects nothing. Items are records with a "label"
// (shown) and a "value" (stored and matched).
//
// QtxDropDownListSkin draws it. The skin is made the first time the list is
// polished; caption, marks and width set before then are kept and reach it then.
class QtxDropDownList : public QWidget
{
    Q_OBJECT

public:
    // Sent by the skin on the list when its close button is tapped; the list closes on it.
    static constexpr QLatin1StringView CLOSE_DROP_DOWN{"closeDropDown"};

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
    // The style the skin takes its look from.
    void setStyleName(const QString &name);
    [[nodiscard]] const QString &styleName() const { return m_styleName; }

    void open();
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] QtxDropDownListSkin *skin() const { return m_skin; }
    // The skin's parts: nothing before the skin is made.
    [[nodiscard]] QPushButton *openButton() const;
    [[nodiscard]] QLabel *labelDisplay() const;
    [[nodiscard]] QLabel *captionLabel() const;
    [[nodiscard]] QLabel *colonLabel() const;
    [[nodiscard]] QLabel *requiredLabel() const;
    [[nodiscard]] QWidget *captionGroup() const;
    // The pop-up's parts, there only while open: the wheel of items and the button that takes its item.
    [[nodiscard]] SpinnerWheel *spinner() const;
    [[nodiscard]] QPushButton *closeButton() const;

Q_SIGNALS:
    // After a choice through the close button, also when it is the item already chosen.
    void indexChanged(int oldIndex, int newIndex);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void attachSkin();
    void spinnerAdded(QtxSpinnerListSkin *spinner);
    void takeChoice();
    void closePopUp();
    void showSelection();
    void applyCaption();
    [[nodiscard]] QString restingState() const;
    [[nodiscard]] static QString labelOf(const QVariant &item);

    QVariantList m_items;
    int m_selectedIndex = -1;
    QString m_label;
    bool m_required = false;
    bool m_colon = false;
    std::optional<double> m_alignWidth;
    QString m_styleName;
    QtxDropDownListSkin *m_skin = nullptr;
};

} // namespace qtx
