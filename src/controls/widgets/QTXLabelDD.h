#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QLatin1StringView>
#include <QVariant>
#include <QWidget>

namespace qtx {

class MobileDropDown;
class VerticalStyleableTextField;

// A touch drop-down under a blue caption tab. It shows the first item from
// the start, but selectedItem and selectedItemIndex hold only the user's
// choices (none and 0 until the first one); each choice of another row is
// reported with the bubbling "dd_selection_change". The parts are made when
// the control first gets a container, so the owner sets the caption and the
// list before adding it.
class QTXLabelDD : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DD_SELECTION_CHANGE{"dd_selection_change"};

    explicit QTXLabelDD(QWidget *parent = nullptr);

    [[nodiscard]] const QString &lblTxt() const { return m_lblTxt; }
    void setLblTxt(const QString &text);
    [[nodiscard]] const QVariantList &dropDownDP() const { return m_dropDownDP; }
    void setDropDownDP(const QVariantList &list);
    [[nodiscard]] const QString &labelField() const { return m_labelField; }
    // Read once, when the inner drop-down is made.
    void setLabelField(const QString &field);
    [[nodiscard]] const QVariant &selectedItem() const { return m_selectedItem; }
    void setSelectedItem(const QVariant &item);
    [[nodiscard]] int selectedItemIndex() const { return m_selectedItemIndex; }
    void setSelectedItemIndex(int index);

    // Null until the control first had a container.
    [[nodiscard]] VerticalStyleableTextField *caption() const { return m_caption; }
    [[nodiscard]] MobileDropDown *dropDown() const { return m_dropDown; }
    void validateNow() { m_commit.validateNow(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createChildren();
    void commitProperties();
    void placeParts();
    void chosen(int row);

    QString m_lblTxt;
    bool m_lblTxtDirty = false;
    QVariantList m_dropDownDP;
    bool m_dropDownDPDirty = false;
    QString m_labelField = QStringLiteral("label");
    QVariant m_selectedItem;
    int m_selectedItemIndex = 0;

    double m_scale = 1;
    VerticalStyleableTextField *m_caption = nullptr;
    MobileDropDown *m_dropDown = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
