#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QObject;
class QWidget;

namespace qtx {

// One entry of a chooser's type list: what a person reads and the name
// pattern it lets through ("SQLite DB files", "*.db").
struct FileFilter {
    QString description;
    QString pattern;
};

// Asks the person for one existing file to open, for a file to save to or
// for a folder. The answer comes later,
// once, through `chosen`: the file's path, or nothing when the chooser was
// cancelled. Nothing is called once `context` is gone.
class FileChooser
{
public:
    using Answer = std::function<void(const std::optional<QString> &path)>;

    virtual ~FileChooser();

    virtual void browseForOpen(
        const QList<FileFilter> &filters, QWidget *over, QObject *context, Answer chosen)
        = 0;
    // Any file name the person gives, existing or not, under the title given;
    // no name is proposed and no extension added.
    virtual void browseForSave(const QString &title, QWidget *over, QObject *context, Answer chosen) = 0;
    // An existing folder, under the title given.
    virtual void browseForFolder(const QString &title, QWidget *over, QObject *context, Answer chosen) = 0;

    // The platform's own file dialog.
    [[nodiscard]] static FileChooser &system();
};

// The toolkit's file dialog, window-modal over the screen that asked.
class DialogFileChooser : public FileChooser
{
public:
    void browseForOpen(
        const QList<FileFilter> &filters, QWidget *over, QObject *context, Answer chosen) override;
    void browseForSave(const QString &title, QWidget *over, QObject *context, Answer chosen) override;
    void browseForFolder(const QString &title, QWidget *over, QObject *context, Answer chosen) override;

    // The dialog's text for one filter: "SQLite DB files (*.db)".
    [[nodiscard]] static QString nameFilter(const FileFilter &filter);

private:
    static void answerOnce(QFileDialog *dialog, QObject *context, Answer chosen);
};

} // namespace qtx
