#pragma once

#include "platform/ui/FileChooser.h"

#include <QObject>
#include <QPointer>

namespace qtx::test {

// Stands in for the platform's file dialog: it records what each opening
// asked for and keeps the answer until the test gives it, as a person would.
class RecordingFileChooser : public FileChooser
{
public:
    struct Request {
        QList<FileFilter> filters;
        QPointer<QWidget> over;
        // The title of a save dialog; empty for an open dialog.
        QString saveTitle;
        // The title of a folder dialog; empty for a file dialog.
        QString folderTitle;
    };

    void browseForOpen(
        const QList<FileFilter> &filters, QWidget *over, QObject *context, Answer chosen) override
    {
        m_requests.append({filters, over, {}, {}});
        m_context = context;
        m_pending = std::move(chosen);
    }

    void browseForSave(const QString &title, QWidget *over, QObject *context, Answer chosen) override
    {
        m_requests.append({{}, over, title, {}});
        m_context = context;
        m_pending = std::move(chosen);
    }

    void browseForFolder(const QString &title, QWidget *over, QObject *context, Answer chosen) override
    {
        m_requests.append({{}, over, {}, title});
        m_context = context;
        m_pending = std::move(chosen);
    }

    [[nodiscard]] const QList<Request> &requests() const { return m_requests; }
    [[nodiscard]] bool isOpen() const { return bool(m_pending); }

    // The person picks `path`; false when no chooser is open.
    bool choose(const QString &path) { return answer(path); }
    bool cancel() { return answer(std::nullopt); }

private:
    bool answer(const std::optional<QString> &path)
    {
        if (!m_pending)
            return false;
        Answer pending = std::exchange(m_pending, nullptr);
        if (m_context)
            pending(path);
        return true;
    }

    QList<Request> m_requests;
    QPointer<QObject> m_context;
    Answer m_pending;
};

} // namespace qtx::test
