/*
 * Loads the two schema scripts from the resources, cuts them into single statements, and either
 * runs these in one transaction or searches them for table names. Each call reads and splits its
 * script afresh. A resource that cannot be read becomes an empty script, which yields no names but
 * makes a run fail before it begins.
 */
#include "database/ServerSchema.h"

#include "database/SqliteConnection.h"
#include "platform/core/WholeFile.h"

#include <QRegularExpression>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

QString readResource(QLatin1StringView path)
{
    return QString::fromUtf8(WholeFile::read(path).value_or(QByteArray()));
}

// Blank text counts as comments too. Only lines starting with -- are skipped, so a block comment
// makes this return false.
bool isOnlyComments(const QString &statement)
{
    for (const QString &line : statement.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(u"--"_s))
            return false;
    }
    return true;
}

bool runAll(SqliteConnection &connection, const QStringList &statements, QString *error)
{
    // Otherwise an unreadable resource would commit an empty transaction and report success.
    if (statements.isEmpty()) {
        if (error)
            *error = u"The schema resource is missing or empty"_s;
        return false;
    }
    if (!connection.execute(u"BEGIN"_s, error))
        return false;
    for (const QString &statement : statements) {
        QString failure;
        if (!connection.execute(statement, &failure)) {
            // The rollback gets a string of its own, so the caller sees why the statement failed
            // and not how the rollback went.
            QString ignored;
            connection.execute(u"ROLLBACK"_s, &ignored);
            if (error)
                *error = failure + u" in: "_s + statement.trimmed().left(120);
            return false;
        }
    }
    return connection.execute(u"COMMIT"_s, error);
}

// Table names as the CREATE TABLE statements declare them; with dirtyOnly,
// only those that carry the upload flag.
QStringList declaredTables(bool dirtyOnly)
{
    // The statements keep their leading comments, so ^ has to match at the start of every line and
    // not just of the text.
    static const QRegularExpression createTable(u"^\\s*CREATE\\s+TABLE\\s+(\\w+)"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression dirtyColumn(u"^\\s*DIRTY_FLG\\s"_s, QRegularExpression::MultilineOption);
    QStringList names;
    for (const QString &statement : ServerSchema::tableStatements()) {
        const QRegularExpressionMatch match = createTable.match(statement);
        if (match.hasMatch() && (!dirtyOnly || dirtyColumn.match(statement).hasMatch()))
            names.append(match.captured(1));
    }
    return names;
}

} // namespace

QString ServerSchema::tablesSql()
{
    return readResource(TABLES_RESOURCE);
}

QString ServerSchema::triggersSql()
{
    return readResource(TRIGGERS_RESOURCE);
}

QStringList ServerSchema::splitStatements(const QString &script)
{
    QStringList statements;
    QString current;
    const QStringList lines = script.split(u'\n');
    for (const QString &line : lines) {
        // The newline removed by split() is put back because it ends a -- comment; without it the
        // comment would swallow the next line.
        current += line + u'\n';
        // The engine's own test for a complete statement knows about trigger
        // bodies, quoted texts and comments.
        if (line.contains(u';') && sqlite3_complete(current.toUtf8().constData())) {
            if (!isOnlyComments(current))
                statements.append(current.trimmed());
            current.clear();
        }
    }
    // A last statement without its semicolon is kept, so it reaches the engine instead of
    // vanishing silently.
    if (!isOnlyComments(current))
        statements.append(current.trimmed());
    return statements;
}

QStringList ServerSchema::tableStatements()
{
    return splitStatements(tablesSql());
}

QStringList ServerSchema::triggerStatements()
{
    return splitStatements(triggersSql());
}

QStringList ServerSchema::tableNames()
{
    return declaredTables(false);
}

QStringList ServerSchema::dirtyFlagTables()
{
    return declaredTables(true);
}

bool ServerSchema::createTables(SqliteConnection &connection, QString *error)
{
    return runAll(connection, tableStatements(), error);
}

bool ServerSchema::createTriggers(SqliteConnection &connection, QString *error)
{
    return runAll(connection, triggerStatements(), error);
}

} // namespace qtx
