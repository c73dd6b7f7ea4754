#pragma once

#include "controls/ColumnSearchComponent.h"

#include <QString>
#include <QWidget>

class QLineEdit;

namespace qtx {

class SearchCondition;
class SearchTextInputSkin;

// A captioned text field that is a text criterion: it finds the rows whose
// column contains the trimmed text (ASCII letters without regard to case), or
// equals it with matchExact. The text only ever travels as a bound parameter.
// Its skin, SearchTextInputSkin, is made with it.
class SearchTextInput : public QWidget, public ColumnSearchComponent
{
    Q_OBJECT

public:
    explicit SearchTextInput(QWidget *parent = nullptr);
    ~SearchTextInput() override;

    bool matchExact = false;

    [[nodiscard]] const QString &label() const { return m_label; }
    void setLabel(const QString &label);
    [[nodiscard]] QString text() const;
    void setText(const QString &text);
    [[nodiscard]] const QString &prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt);
    // The style its skin reads ("borderVisible", "borderColor", "borderAlpha",
    // "contentBackgroundColor", the four paddings).
    [[nodiscard]] const QString &styleName() const { return m_styleName; }
    void setStyleName(const QString &name);

    [[nodiscard]] SearchTextInputSkin *skin() const { return m_skin; }
    [[nodiscard]] QLineEdit *textDisplay() const;

    // ISearchComponent
    [[nodiscard]] QString getSqlClause() const override;
    [[nodiscard]] QList<SearchParameter> getSearchParameters() const override;
    [[nodiscard]] QVariant getCurrentValue() const override { return {}; }
    [[nodiscard]] std::optional<QString> getLinkedSelections() const override { return text(); }
    void setDependantDataString(const QString &) override { }
    void clearSelection() override { setText({}); }
    [[nodiscard]] QObject *searchEventSource() override { return this; }

protected:
    void changeEvent(QEvent *event) override;

private:
    [[nodiscard]] SearchCondition condition() const;

    QString m_label;
    QString m_prompt;
    QString m_styleName;
    SearchTextInputSkin *m_skin = nullptr;
};

} // namespace qtx
