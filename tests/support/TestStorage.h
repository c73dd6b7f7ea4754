#pragma once

#include <QString>
#include <QTemporaryDir>

namespace qtx::test {

// A fresh storage directory for one test: QTX_STORAGE_DIR points at it while
// the object lives, and the previous value comes back afterwards.
class TestStorage
{
public:
    TestStorage();
    ~TestStorage();

    TestStorage(const TestStorage &) = delete;
    TestStorage &operator=(const TestStorage &) = delete;

    [[nodiscard]] QString path() const { return m_dir.path(); }
    [[nodiscard]] QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // A file's bytes as a test compares them: "<missing>" when it cannot be
    // read, so an absent file never passes for an empty one.
    [[nodiscard]] static QByteArray fileBytes(const QString &path);

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

} // namespace qtx::test
