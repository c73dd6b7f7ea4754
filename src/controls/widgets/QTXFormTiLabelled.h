#pragma once

#include "controls/ColumnSearchComponent.h"
#include "controls/widgets/QTXTiFormItem.h"

class QLabel;

namespace qtx {

// The single-line form field with a caption above it, and a text criterion
// of the search forms: it compares its table's column with its trimmed text,
// always as a bound parameter.
class QTXFormTiLabelled : public QTXTiFormItem, public ColumnSearchComponent
{
    Q_OBJECT

public:
    explicit QTXFormTiLabelled(QWidget *parent = nullptr);

    [[nodiscard]] const QString &lblTxt() const { return m_lblTxt; }
    void setLblTxt(const QString &text);
    // true: equality with the text; false: the text anywhere in the column.
    bool matchExact = false;
    [[nodiscard]] const QString &typeComp() const { return m_typeComp; }
    void setTypeComp(const QString &tag);

    [[nodiscard]] QLabel *captionLabel();

    // ISearchComponent
    [[nodiscard]] QString getSqlClause() const override;
    [[nodiscard]] QList<SearchParameter> getSearchParameters() const override;
    [[nodiscard]] QVariant getCurrentValue() const override { return {}; }
    [[nodiscard]] std::optional<QString> getLinkedSelections() const override { return std::nullopt; }
    void setDependantDataString(const QString &) override { }
    void clearSelection() override { setText({}); }
    [[nodiscard]] QObject *searchEventSource() override { return this; }

protected:
    [[nodiscard]] int fieldTop() const override;
    [[nodiscard]] int measuredFieldHeight() const override;
    void createChildren() override;
    void commitProperties() override;
    void placeChildren() override;

private:
    [[nodiscard]] int captionHeight() const;
    [[nodiscard]] QString captionText() const;

    QString m_lblTxt;
    bool m_lblTxtDirty = false;
    QString m_typeComp;
    double m_captionScale = 1;
    QLabel *m_caption = nullptr;
};

} // namespace qtx
