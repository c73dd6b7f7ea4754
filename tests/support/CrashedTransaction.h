#pragma once

#include <QString>
#include <QStringList>

namespace qtx::test {

// The two files a crash inside a transaction leaves behind: the statements
// run on `database` in a transaction with a page cache so small that changed
// pages reach the file, and the file and its hot journal are then copied to
// `copyTo` and `copyTo`-journal; the transaction itself is rolled back.
// Copying only the journal beside another file gives a stranger's journal.
bool captureCrashedTransaction(
    const QString &database, const QStringList &statements, const QString &copyTo, QString *error);

} // namespace qtx::test
