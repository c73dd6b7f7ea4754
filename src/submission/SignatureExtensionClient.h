#pragma once

#include "platform/events/Event.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;

namespace qtx {

// The image the desktop signature pad produced ("ExtensionComplete"), or
// the pad program's end without one ("ExtensionClose").
class ExtensionEvent : public Event
{
public:
    static constexpr QLatin1StringView COMPLETE{"ExtensionComplete"};
    static constexpr QLatin1StringView CLOSE{"ExtensionClose"};

    explicit ExtensionEvent(const QString &type, QByteArray data = {})
        : Event(type)
        , data(std::move(data))
    { }

    QByteArray data;
};

// Runs the desktop signature pad's program with the Java runtime of the
// storage directory, without a shell, and hands back the JPEG it writes into
// a fresh temporary folder. Neither the program nor the runtime starts unless
// both match the digests recorded when they were installed.
class SignatureExtensionClient : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView PAD_PROGRAM{"ZorvikSignatureExtension.jar"};
    static constexpr QLatin1StringView PAD_LIBRARY{"SigUsb.dll"};
    static constexpr QLatin1StringView RUNTIME_MARK{"jre/README.txt"};
    static constexpr QLatin1StringView SETTING_JAR_DIGEST{"signaturePad/jarSha256"};
    static constexpr QLatin1StringView SETTING_RUNTIME_DIGEST{"signaturePad/runtimeSha256"};

    struct Options {
        QString storageDirectory;
        // The operating system's description, which picks the Java launcher.
        QString operatingSystem;
        bool canStartProcesses = false;
        QString jarSha256;
        QString runtimeSha256;

        [[nodiscard]] static Options platform();
    };

    explicit SignatureExtensionClient(Options options, QObject *parent = nullptr);
    ~SignatureExtensionClient() override;

    [[nodiscard]] bool checkSignatureExtensionInstalled() const;
    void openSignatureExtension();

    [[nodiscard]] const QString &outputName() const { return m_outputName; }
    [[nodiscard]] QString holdFolderPath() const;

private:
    [[nodiscard]] QString storagePath(const QString &relative) const;
    [[nodiscard]] bool verifies(const QString &path, const QString &digest) const;
    void onOutput();
    void onFinished();
    void send(Event &event);

    Options m_options;
    QString m_outputName;
    std::unique_ptr<QTemporaryDir> m_holdFolder;
    QPointer<QProcess> m_process;
    QByteArray m_output;
    bool m_listening = false;
};

} // namespace qtx
