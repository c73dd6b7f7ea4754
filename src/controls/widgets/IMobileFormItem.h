#pragma once

#include <QString>
#include <QVariant>

namespace qtx {

// An item of a generic form: it keeps the value it had before editing and
// the record it is bound to (both for its owner), and checks itself.
class IMobileFormItem
{
public:
    virtual ~IMobileFormItem() = default;

    [[nodiscard]] virtual QString getPreVal() const = 0;
    virtual void setPreVal(const QString &value) = 0;
    [[nodiscard]] virtual QVariant getItem() const = 0;
    virtual void setItem(const QVariant &record) = 0;
    [[nodiscard]] virtual bool getValid() const = 0;
    [[nodiscard]] virtual QString getText() const = 0;
    [[nodiscard]] virtual QString getName() const = 0;
    virtual void validate() = 0;
    virtual void showError(const QString &message) = 0;
};

} // namespace qtx
