#include "TestStorage.h"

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
    if (m_hadPrevious)
        qputenv("QTX_STORAGE_DIR", m_previous);
    else
        qunsetenv("QTX_STORAGE_DIR");
}

QString TestStorage::sourceDir()
{
    return qEnvironmentVariable("QTX_SOURCE_DIR");
}

} // namespace qtx::test
