/*
 * Points QTX_STORAGE_DIR at the temporary directory on construction and undoes that on
 * destruction.
 */
#include "support/TestStorage.h"

#include <QFile>
#include <QtGlobal>

namespace qtx::test {

TestStorage::TestStorage()
    : m_previous(qgetenv("QTX_STORAGE_DIR"))
    , m_hadPrevious(qEnvironmentVariableIsSet("QTX_STORAGE_DIR"))
{
    qputenv("QTX_STORAGE_DIR", m_dir.path().toUtf8());
}

TestStorage::~TestStorage()
{
    // qgetenv gives an empty array for both an unset and an empty variable, so the flag decides.
    if (m_hadPrevious)
        qputenv("QTX_STORAGE_DIR", m_previous);
    else
        qunsetenv("QTX_STORAGE_DIR");
}

QByteArray TestStorage::fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace qtx::test
