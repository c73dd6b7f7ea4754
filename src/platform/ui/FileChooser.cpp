/*
 * Shows the toolkit's file dialog for opening, saving or picking a folder. Each browse call builds
 * a fresh dialog that deletes itself on closing, hands the caller's callback to answerOnce and
 * then opens the dialog, so the call returns while the person is still choosing. The chooser keeps
 * no state between calls, which lets one shared instance serve every caller.
 */
#include "platform/ui/FileChooser.h"

#include <QFileDialog>
#include <QPointer>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace qtx {

FileChooser::~FileChooser() = default;

FileChooser &FileChooser::system()
{
    static DialogFileChooser chooser;
    return chooser;
}

// The pattern is copied because replace changes a string in place. "*.db;*.sqlite" under "SQLite
// DB files" gives "SQLite DB files (*.db *.sqlite)".
QString DialogFileChooser::nameFilter(const FileFilter &filter)
{
    // The dialog separates patterns with blanks; a list given with semicolons means the same.
    return u"%1 (%2)"_s.arg(filter.description, QString(filter.pattern).replace(u';', u' '));
}

void DialogFileChooser::browseForOpen(
    const QList<FileFilter> &filters, QWidget *over, QObject *context, Answer chosen)
{
    QStringList names;
    for (const FileFilter &filter : filters)
        names.append(nameFilter(filter));
    // The parent is the whole window around `over`, since open() makes the dialog modal to its
    // parent window; a null `over` leaves it without one.
    auto *dialog = new QFileDialog(over ? over->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(names);
    // Connected before open(), so no outcome can come before someone listens.
    answerOnce(dialog, context, std::move(chosen));
    dialog->open();
}

void DialogFileChooser::browseForSave(const QString &title, QWidget *over, QObject *context, Answer chosen)
{
    auto *dialog = new QFileDialog(over ? over->window() : nullptr, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    answerOnce(dialog, context, std::move(chosen));
    dialog->open();
}

void DialogFileChooser::browseForFolder(const QString &title, QWidget *over, QObject *context, Answer chosen)
{
    auto *dialog = new QFileDialog(over ? over->window() : nullptr, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    answerOnce(dialog, context, std::move(chosen));
    dialog->open();
}

// Both connections share one callback, and whichever signal fires first empties it before calling,
// so the second finds nothing. This relies on fileSelected coming before finished: the other way
// round, a chosen file would be reported as a cancel. An empty `chosen` is skipped.
void DialogFileChooser::answerOnce(QFileDialog *dialog, QObject *context, Answer chosen)
{
    // Answered once: accepting a file also finishes the dialog.
    auto answer = std::make_shared<Answer>(std::move(chosen));
    QObject::connect(dialog, &QFileDialog::fileSelected, context, [answer](const QString &path) {
        if (*answer)
            std::exchange(*answer, nullptr)(path);
    });
    QObject::connect(dialog, &QDialog::finished, context, [answer] {
        if (*answer)
            std::exchange(*answer, nullptr)(std::nullopt);
    });
}

} // namespace qtx
