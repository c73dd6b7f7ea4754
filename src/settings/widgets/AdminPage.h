#pragma once

#include "settings/QueryPagePassword.h"
#include "shell/widgets/QTXMobileView.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace qtx {

class Clock;
class Database;
class SqlResult;
class ZorvikTextInput;

// The hidden query page: after its password, whatever statement is typed
// runs against the local database and the rows it returns fill the grid. A
// wrong password shows nothing; the submit button only rests while the wait
// after a wrong try runs. A statement that returns no rows, writes, or fails
// leaves the grid empty. Its one way out is Back, to the screen that opened it.
class AdminPage : public QTXMobileView
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView TITLE{"AdminPage"};
    static constexpr QLatin1StringView LOGIN_STATE{"login"};
    static constexpr QLatin1StringView NORMAL_STATE{"normal"};

    // `storedPassword` is the setting's salted digest (empty: none configured).
    AdminPage(Database &db, const QString &storedPassword, const Clock &clock, QWidget *parent = nullptr);
    ~AdminPage() override;

    [[nodiscard]] QString currentState() const;
    [[nodiscard]] ZorvikTextInput *passwordInput() const { return m_txtPassword; }
    [[nodiscard]] QPushButton *submitButton() const { return m_submit; }
    [[nodiscard]] QPlainTextEdit *queryInput() const { return m_txtQuery; }
    [[nodiscard]] QPushButton *executeButton() const { return m_execute; }
    [[nodiscard]] QTableWidget *resultsGrid() const { return m_grdResults; }
    [[nodiscard]] QWidget *sizingGroup() const { return m_grpSizing; }

Q_SIGNALS:
    // A statement has run and the grid shows its outcome.
    void statementDone();

protected:
    void createChildren() override;
    void commitProperties() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void submit();
    void execute();
    void showRows(const SqlResult &rows);
    void applySizing();

    Database &m_db;
    QueryPagePassword m_password;
    QWidget *m_grpSizing = nullptr;
    QWidget *m_loginForm = nullptr;
    QWidget *m_queryForm = nullptr;
    ZorvikTextInput *m_txtPassword = nullptr;
    QPushButton *m_submit = nullptr;
    QPlainTextEdit *m_txtQuery = nullptr;
    QPushButton *m_execute = nullptr;
    QTableWidget *m_grdResults = nullptr;
    QTimer *m_waitTimer = nullptr;
};

} // namespace qtx
