#pragma once

#include "controls/ColumnSearchComponent.h"
#include "controls/SearchCondition.h"
#include "controls/widgets/MobileDropDown.h"

class QLabel;

namespace qtx {

// A touch drop-down with a plain black caption above its box. The caption
// lies above the box, so the control keeps room for it at its top: the box
// is the part below the caption (a widget cannot draw outside itself).
//
// It is also a list criterion of the search forms: the chosen record gives
// table.field = :table_field, its value bound under that name.
class QTXLabelledMobileDropDown : public MobileDropDown, public ColumnSearchComponent
{
    Q_OBJECT

public:
    // The event type of the captioned list with its own tab; declared here and never sent by this class.
    static constexpr QLatin1StringView DD_SELECTION_CHANGE{"dd_selection_change"};

    explicit QTXLabelledMobileDropDown(QWidget *parent = nullptr);

    [[nodiscard]] const QString &lblTxt() const { return m_lblTxt; }
    void setLblTxt(const QString &text);
    // A list that only drives other lists gives no condition of its own.
    bool isTrigger = false;

    [[nodiscard]] QLabel *caption() const { return m_caption; }
    // The height the caption takes above the box: its preferred height and a gap of 5 × scale.
    [[nodiscard]] int captionRoom() const;
    [[nodiscard]] QSize sizeHint() const override;

    QString getSqlClause() const override;
    QList<SearchParameter> getSearchParameters() const override;
    QVariant getCurrentValue() const override { return {}; }
    std::optional<QString> getLinkedSelections() const override { return std::nullopt; }
    void setDependantDataString(const QString &) override { }
    // The prompt shows again and no condition is given until the user chooses anew.
    void clearSelection() override;
    QObject *searchEventSource() override { return this; }

protected:
    [[nodiscard]] QRect boxRect() const override;
    void commitProperties() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] SearchCondition condition() const;

    QLabel *m_caption = nullptr;
    QString m_lblTxt;
    bool m_lblTxtDirty = false;
};

} // namespace qtx
