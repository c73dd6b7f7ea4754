#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace qtx {

// What the device's runtime would give through native extensions, filled in
// by the composition root with what this build carries: optional components
// looked up by their full name, marking a file excluded from device backup,
// and the user's documents directory. Where nothing is filled in, a component
// is absent, a mark does nothing and the documents directory is the system's
// (on Linux, "documents" in the application storage directory).
class NativeServices
{
public:
    NativeServices() = delete;

    using Factory = std::function<std::unique_ptr<QObject>()>;

    static void registerComponent(const QString &fullName, Factory factory);
    static void unregisterComponent(const QString &fullName);
    // A new instance of the component; null when the build does not carry it.
    [[nodiscard]] static std::unique_ptr<QObject> createComponent(const QString &fullName);

    static void setBackupExclusion(std::function<void(const QString &path)> exclude);
    static void excludeFromBackup(const QString &path);

    // Opens a file with the application the system has for its type; false
    // where the build fills in no opener or the system refused.
    static void setDefaultApplicationOpener(std::function<bool(const QString &path)> open);
    static bool openWithDefaultApplication(const QString &path);

    // The folder files are copied into for the user to find them.
    [[nodiscard]] static QString documentsDirectory();
    // Empty: the system's documents directory again.
    static void setDocumentsDirectory(const QString &path);
};

} // namespace qtx
