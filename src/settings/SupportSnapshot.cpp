/*
 * Produces the bytes of a database copy with its PINs blanked, and clears old copies out of the
 * temporary folder. In take() each step runs only if the one before succeeded, so bytes come back
 * only after both the blanking and the rebuild.
 */
#include "settings/SupportSnapshot.h"

#include "database/Database.h"
#include "database/SqliteConnection.h"
#include "platform/log/Logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.enrolment.SupportSnapshot"_s);
    return logger;
}
} // namespace

std::optional<QByteArray> SupportSnapshot::take(const QString &liveFile, QString *error)
{
    SqliteConnection live;
    SqliteConnection copy;
    if (!live.openReadOnly(liveFile, error) || !copy.openInMemory(error) || !copy.copyFrom(live, error))
        return std::nullopt;
    // The live file is no longer needed once copied, so it is not kept open during the rebuild.
    live.close();
    // The copied pages also carry what earlier writes left in free space (an
    // earlier PIN among it); rebuilt after the blanking, the copy holds only
    // its live rows.
    if (!copy.execute(u"UPDATE users SET pin = ''"_s, error) || !copy.execute(u"VACUUM"_s, error))
        return std::nullopt;
    return copy.serialize(error);
}

void SupportSnapshot::removeStale()
{
    QString prefix = QCoreApplication::applicationName();
    if (prefix.isEmpty())
        prefix = u"qt_temp"_s;
    // QTemporaryDir names its folders after the application, or "qt_temp" without a name, plus a
    // dash and six characters, as in "name-a1B2c3". The name is escaped because it may hold
    // characters with a meaning in a pattern.
    const QRegularExpression folderName(u"^%1-[A-Za-z0-9]{6}$"_s.arg(QRegularExpression::escape(prefix)));
    const QString live = QString::fromLatin1(Database::LIVE_FILE);
    const QStringList copyFiles{live, live + u"-journal"_s};
    QDir temp(QDir::tempPath());
    const QStringList folders = temp.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : folders) {
        if (!folderName.match(name).hasMatch())
            continue;
        QDir folder(temp.filePath(name));
        const QStringList entries = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // The database file must be there and nothing beside it but its journal: an empty folder
        // or one with a further file, even a hidden one, is left alone.
        const bool onlyACopy = entries.contains(live)
            && std::all_of(entries.cbegin(), entries.cend(),
                [&copyFiles](const QString &entry) { return copyFiles.contains(entry); });
        if (!onlyACopy)
            continue;
        if (folder.removeRecursively())
            log().info(u"A support snapshot left behind was removed"_s);
        else
            log().warn(u"A support snapshot left behind cannot be removed: {0}"_s, folder.path());
    }
}

} // namespace qtx
