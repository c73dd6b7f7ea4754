#pragma once

#include "controls/widgets/FormTextItem.h"
#include "controls/widgets/IMobileFormItem.h"

class QStackedLayout;
class QVBoxLayout;

namespace qtx {

class QTXTextArea;

// The multi-line item of the generic forms. It holds two areas in one place:
// the main area, which takes the owner's text, prompt and editable state and
// is the one typed into, shows while it has the focus; the second area, a
// mirror of the main one that the item frames and reads its text from, shows
// otherwise, and a tap on it hands the focus to the main area.
class MobileFormTextAreaItem : public FormTextItem, public IMobileFormItem
{
    Q_OBJECT

public:
    explicit MobileFormTextAreaItem(QWidget *parent = nullptr);

    QString formType = QStringLiteral("textarea");
    QString errorMsg = QStringLiteral("This field is required");

    // The owner's text, put into the main area at the next commit (an empty text leaves the area as it is).
    void setText(const QString &text);
    [[nodiscard]] virtual QString text() const { return m_text; }
    // Either change leaves the item invalid until the next check.
    void setRequired(bool required);
    void setEditable(bool editable);
    [[nodiscard]] bool editable() const { return m_editable; }
    [[nodiscard]] bool isCtrlFocussed() const { return m_focussed; }

    [[nodiscard]] QTXTextArea *textArea() const { return m_textArea; }
    [[nodiscard]] QTXTextArea *textAreaNormal() const { return m_textAreaNormal; }
    [[nodiscard]] FormErrorLine *lblError() const { return errorLineIfMade(); }

    QString getPreVal() const override { return m_preVal; }
    void setPreVal(const QString &value) override { m_preVal = value; }
    QVariant getItem() const override { return m_item; }
    void setItem(const QVariant &record) override { m_item = record; }
    bool getValid() const override { return m_valid; }
    QString getText() const override { return m_text; }
    QString getName() const override { return objectName(); }
    void validate() override;
    void showError(const QString &message) override { FormTextItem::showError(message); }

protected:
    void commitProperties() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    [[nodiscard]] QVBoxLayout *stack() const { return m_stack; }
    [[nodiscard]] QWidget *areas() const { return m_areas; }
    [[nodiscard]] double scale() const { return m_scale; }
    void setFocusMark(bool focussed);
    // Shows the main area in the item's place and gives it the focus.
    void focusMainArea(Qt::FocusReason reason);

private:
    void mainEdited();
    void mainFocusEntered();
    void mainFocusLeft();
    void showArea(QTXTextArea *area);

    // The owner's text, kept apart from the item's until a commit takes it.
    QString m_ownerText;
    QString m_preVal;
    QVariant m_item;
    bool m_editable = true;
    bool m_focussed = false;
    bool m_editableDirty = false;

    double m_scale = 1;
    QVBoxLayout *m_stack = nullptr;
    QWidget *m_areas = nullptr;
    QStackedLayout *m_areaStack = nullptr;
    QTXTextArea *m_textArea = nullptr;
    QTXTextArea *m_textAreaNormal = nullptr;
};

} // namespace qtx
