#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace qtx {

class LabelledFieldSkin;

// What the older labelled fields share: the caption, required and colon
// flags, the enabled flag behind the "disabled" state and the caption row's
// width. Values set before the skin exists are kept and handed to it when it
// is attached, the first time the field is polished (just before it first
// shows); the skin is fixed at construction and made then.
//
// The enabled flag starts false and follows only setEnabled(): a host that
// never assigns it gets the "disabled" look while the field still takes input.
class LabelledField : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] const QString &label() const { return m_label; }
    void setLabel(const QString &label);
    void setRequiredField(bool required);
    [[nodiscard]] bool requiredField() const { return m_required; }
    // Hides QWidget's: the flag is the field's own (see above).
    void setEnabled(bool enabled);
    [[nodiscard]] bool enabledFlag() const { return m_enabled; }
    // Fixes the caption row's width, in pixels, so several fields line up.
    void setAlignWidth(double width);

    [[nodiscard]] bool hasSkin() const { return m_skin != nullptr; }
    [[nodiscard]] QString skinState() const;

protected:
    explicit LabelledField(QWidget *parent = nullptr);

    bool event(QEvent *event) override;
    // Makes the skin; called once.
    virtual LabelledFieldSkin *createSkin() = 0;
    // Hands the kept values to the new skin's parts.
    virtual void partsAdded() = 0;
    // Whether a kept align width reaches the caption row: the input leaves 0 out.
    [[nodiscard]] virtual bool appliesAlignWidth(double width) const = 0;

    void updateSkinState();
    [[nodiscard]] LabelledFieldSkin *baseSkin() const { return m_skin; }
    [[nodiscard]] bool colonFlag() const { return m_colon; }
    void storeColon(bool colon) { m_colon = colon; }

private:
    void attachSkin();
    void applyAlignWidth();

    LabelledFieldSkin *m_skin = nullptr;
    QString m_label;
    bool m_required = false;
    bool m_colon = false;
    bool m_enabled = false;
    std::optional<double> m_alignWidth;
};

} // namespace qtx
