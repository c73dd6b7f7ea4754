#pragma once

#include "platform/ui/CommitScheduler.h"
#include "shell/widgets/QTXPopOverView.h"

#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QVariant>
#include <QVariantMap>

class QScrollArea;

namespace qtx {

class Clock;
class Database;
class DatabaseTransactionManager;
class LabelledLabel;
class MobileCheckBox;
class MobileMenuHost;
class QTXFormTiLabelled;
class QTXIconBtn;
class QTXLabelledMobileDropDown;

// The slide-in panel in which a contact of the visited facility's customer
// is added or edited and written as one row of nv_contact_address. A saved
// contact asks the host to close the panel ("closePop"); an empty last name,
// a customer with no programme to file a new contact under and a failed write
// are shown, and the panel stays with everything as entered.
class QTXAddContactPopOverView : public QTXPopOverView
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView CLOSE_POP{"closePop"};
    static constexpr QLatin1StringView ALERT_TITLE{"Add Contact"};
    static constexpr QLatin1StringView LAST_NAME_REQUIRED{"Last Name is a required Field"};
    static constexpr QLatin1StringView SAVING{"Saving Contact..."};

    QTXAddContactPopOverView(
        Database &db, const Clock &clock, const QString &userName, QWidget *parent = nullptr);
    ~QTXAddContactPopOverView() override;

    // An empty value keeps the one held.
    void setCustomerXref(const QString &customerXref);
    [[nodiscard]] const QString &customerXref() const { return m_customerXref; }
    // Rows with a "label" field; the drop-down is rebuilt at the next commit with nothing chosen.
    void setSalutationData(const QList<QVariantMap> &rows);
    // The first row is the contact edited; an empty list changes nothing.
    void setContactArr(const QList<QVariantMap> &rows);
    [[nodiscard]] const QString &contactSeq() const { return m_contactSeq; }
    void setTitleTxt(const QString &title);
    // Applies what was set now rather than at the next turn.
    void validateNow() { m_commit.validateNow(); }

    [[nodiscard]] QTXLabelledMobileDropDown *salutation() const { return m_salutation; }
    // The text field of a column of nv_contact_address.
    [[nodiscard]] QTXFormTiLabelled *field(const QString &column) const { return m_fields.value(column); }
    [[nodiscard]] MobileCheckBox *sameAddressBox() const { return m_sameAddress; }
    [[nodiscard]] QTXIconBtn *saveButton() const { return m_save; }
    [[nodiscard]] QTXIconBtn *addPhoneButton() const { return m_addPhone; }
    [[nodiscard]] QTXIconBtn *addAlternatePhoneButton() const { return m_addAlternate; }
    [[nodiscard]] LabelledLabel *titleRow() const { return m_title; }
    [[nodiscard]] bool showAddressFields() const { return m_showAddressFields; }
    [[nodiscard]] DatabaseTransactionManager *queue() const { return m_queue; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void commitProperties();
    void preload();
    void save();
    void alert(const QString &message, bool list);
    void showAddress(bool show);
    QTXFormTiLabelled *addField(const QString &column, const QString &key, bool prompted = true);

    Database &m_db;
    const Clock &m_clock;
    QString m_userName;
    QString m_customerXref;
    QString m_contactSeq;
    QVariantMap m_contactData;
    bool m_contactDirty = false;
    QList<QVariantMap> m_salutationData;
    bool m_salutationsDirty = false;
    QString m_titleTxt;
    bool m_showAddressFields = false;
    bool m_saving = false;
    QHash<QString, QTXFormTiLabelled *> m_fields;
    QList<QWidget *> m_addressRows;
    QWidget *m_alternateRow = nullptr;
    QWidget *m_secondAlternateRow = nullptr;
    QWidget *m_bar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_form = nullptr;
    LabelledLabel *m_title = nullptr;
    QTXLabelledMobileDropDown *m_salutation = nullptr;
    MobileCheckBox *m_sameAddress = nullptr;
    QTXIconBtn *m_save = nullptr;
    QTXIconBtn *m_addPhone = nullptr;
    QTXIconBtn *m_addAlternate = nullptr;
    MobileMenuHost *m_menuHost = nullptr;
    DatabaseTransactionManager *m_queue = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
