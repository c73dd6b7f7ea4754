#pragma once

#include "controls/widgets/FormTextItem.h"

#include <QFont>
#include <QString>

class QLabel;

namespace qtx {

class FormErrorLine;
class QTXFramedTextInput;
class QTXNormalTextInput;
class QTXStageTextInput;

// The single-line form field: one line typed into the native input, a
// prompt with a "*" while required, masking, a numeric keyboard, an error
// label and a red frame.
//
// On Android (device type 1001) a second, ordinary input follows the native
// one and serves as textInput() until the field is focused through it.
class QTXTiFormItem : public FormTextItem
{
    Q_OBJECT

public:
    explicit QTXTiFormItem(QWidget *parent = nullptr);
    ~QTXTiFormItem() override;

    [[nodiscard]] const QString &text() const { return m_text; }
    // Every assignment announces "textChange" and reaches the input at the next commit.
    void setText(const QString &text);
    // The field is valid exactly while it is not required, until the next check.
    void setRequired(bool required);
    [[nodiscard]] bool isPassword() const { return m_isPassword; }
    void setIsPassword(bool password);
    // Read when the inputs are built: set it before the field is shown.
    [[nodiscard]] bool isNumType() const { return m_isNumType; }
    void setIsNumType(bool numeric);
    [[nodiscard]] int maxChar() const { return m_maxChar; }
    void setMaxChar(int maxChar);
    [[nodiscard]] bool editable() const { return m_editable; }
    void setEditable(bool editable);
    [[nodiscard]] bool isErrorLblIncluded() const { return m_isErrorLblIncluded; }
    void setIsErrorLblIncluded(bool included);
    [[nodiscard]] bool showBorder() const { return m_showBorder; }
    void setShowBorder(bool show);
    [[nodiscard]] double textTop() const { return m_textTop; }
    void setTextTop(double top);
    [[nodiscard]] int deviceType() const { return m_deviceType; }
    void setDeviceType(int type);
    [[nodiscard]] bool isCtrlFocussed() const { return m_isCtrlFocussed; }
    void setIsCtrlFocussed(bool focussed);
    void setStyleName(const QString &name);
    [[nodiscard]] const QString &styleName() const { return m_styleName; }

    // On Android while the focused mark is not set the ordinary input, else the native one.
    [[nodiscard]] QTXFramedTextInput *textInput();
    [[nodiscard]] QTXStageTextInput *nativeInput();
    [[nodiscard]] QTXNormalTextInput *ordinaryInput();
    [[nodiscard]] QLabel *errorLabel();
    // A line that shows no text counts as no error.
    [[nodiscard]] bool isErrorShown() const override;

    // The focus-loss steps, "keyboardClosed" included.
    void validate();
    // Also the red frame, and only while the label is included.
    void showError(const QString &message) override;
    void hideError() override;
    // Builds the inputs and runs a pending commit and display update now.
    void validateNow() override;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    [[nodiscard]] bool isAndroid() const;
    [[nodiscard]] double scale() const { return m_scale; }
    // Distance of the field's own top edge from the widget's top: room a subclass keeps above it.
    [[nodiscard]] virtual int fieldTop() const { return 0; }
    // The field's measured height below its top edge.
    [[nodiscard]] virtual int measuredFieldHeight() const;
    [[nodiscard]] int inputHeight() const;
    virtual void createChildren();
    void commitProperties() override;
    virtual void updateDisplayList();
    virtual void placeChildren();
    [[nodiscard]] bool childrenCreated() const { return m_native != nullptr; }
    // Tells the layout that the size hint changed; not while the layout is measuring this field,
    // which then takes the new hint at once without a second pass.
    void hintChanged();

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUpInput(QTXFramedTextInput *input);
    void onEdited(QTXFramedTextInput *input);
    void onNativeFocusIn();
    void onOrdinaryFocusIn();
    void applyVerdict(bool valid, bool border, const QString &error);
    void applyMasking();
    [[nodiscard]] FormErrorLine *styledErrorLine();

    QString m_styleName;
    bool m_isPassword = false;
    bool m_isNumType = false;
    int m_maxChar = 0;
    bool m_editable = true;
    bool m_isErrorLblIncluded = true;
    bool m_showBorder = false;
    double m_textTop = 0;
    int m_deviceType = 1001;
    bool m_isCtrlFocussed = false;

    bool m_editableDirty = false;
    bool m_ordinaryShown = true;
    double m_scale = 1;

    bool m_measuring = false;
    // The input's height hint and the font it was measured with: the line edit measures anew on every call.
    mutable int m_inputHint = -1;
    mutable QFont m_inputHintFont;

    QTXStageTextInput *m_native = nullptr;
    QTXNormalTextInput *m_ordinary = nullptr;
    CommitScheduler m_display;
};

} // namespace qtx
