#pragma once

#include <QObject>
#include <QString>

namespace qtx {

// The base of the navigation objects that carry an audit's sections and
// questions between the perform screens. It is an event source
// (`EventTarget`), so its subclasses announce changes of their observable
// properties to listeners on the element.
class AuditElement : public QObject
{
    Q_OBJECT

public:
    explicit AuditElement(QObject *parent = nullptr);
    ~AuditElement() override;

    // The key of the audit section or audit question row.
    QString seq;
    // What the element is shown by: a section's name, a question's display id.
    QString name;
    // The section's N/A flag as stored ("Y" or "N").
    QString naFlg;
    QString auditNumber;

    // "Y" and "y" both mark N/A.
    [[nodiscard]] bool isNA() const;
};

} // namespace qtx
