#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace qtx {

// The body of the perform-visit screen's Info, Contacts or Sign & Submit tab
// as the screen sees it. Each announces, bubbling, "dataLoaded" once it has
// read its visit, and the Info and Sign & Submit bodies the outcome of a save
// they started ("saveSuccessful" or "saveError"); the Info body also follows
// every change of hasDataChanged with "enableSaveButton" or
// "disacleSaveButton".
class VisitTabBody : public QWidget
{
    Q_OBJECT

public:
    explicit VisitTabBody(QWidget *parent = nullptr);

    [[nodiscard]] const QString &visitNumber() const { return m_visitNumber; }
    // A new visit is read again; the same one is only announced as loaded.
    virtual void setVisitNumber(const QString &visitNumber);

    [[nodiscard]] bool hasDataChanged() const { return m_hasDataChanged; }
    void setHasDataChanged(bool changed);
    // A second change flag, which the screen clears with the first.
    bool isDataEdited = false;

    // The customer a new contact is filed under.
    [[nodiscard]] virtual QString customerXref() const { return {}; }

    // Starts saving the changes; false when the body refused to start (an
    // actual start after the actual end), in which case it announces neither
    // outcome.
    virtual bool save() = 0;

protected:
    // Reads the visit's data; the announcement follows.
    virtual void load() { }
    void announce(const QString &type);

private:
    QString m_visitNumber;
    bool m_hasDataChanged = false;
};

// Builds the body of a tab (0 Info, 1 Contacts, 3 Sign & Submit).
using VisitTabBodyFactory = std::function<VisitTabBody *(int tab)>;

// What each of those tabs shows until its real body is built: the note that
// the screen is not available yet. It has nothing to change, and a save of it
// succeeds at once.
class PlaceholderTabBody : public VisitTabBody
{
    Q_OBJECT

public:
    explicit PlaceholderTabBody(QWidget *parent = nullptr);

    bool save() override;
};

} // namespace qtx
