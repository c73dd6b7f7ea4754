#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QProcess;

namespace qtx {

// Mounts a disk image with the system's disk-image tool ("hdiutil attach
// -plist") and finds where it was mounted in the property list the tool
// prints.
class MacUpdaterMountUtil : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView NO_MOUNT_POINT{"Couldn't find mount point!"};

    explicit MacUpdaterMountUtil(QObject *parent = nullptr);
    ~MacUpdaterMountUtil() override;

    // The tool to run; "/usr/bin/hdiutil" unless told otherwise.
    void setTool(const QString &program) { m_tool = program; }

    void attach(const QString &path);

    // The mount point of the last mounted entity that names one; empty when none.
    [[nodiscard]] static QString findMountPoint(const QByteArray &propertyList);

    QString mountPoint;

Q_SIGNALS:
    void complete(const QString &mountPoint);
    void error(const QString &text, int errorId);

private:
    void onFinished();
    void onError();

    QString m_tool = QStringLiteral("/usr/bin/hdiutil");
    QPointer<QProcess> m_process;
    QByteArray m_output;
};

} // namespace qtx
