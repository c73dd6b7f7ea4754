/*
 * Drives DialogFileChooser through the real QFileDialog it opens. browseForOpen() returns at once
 * and answers later through a callback, with the path chosen or with nothing when the dialog is
 * cancelled. The tests find the dialog as a child of the given screen, act on it with keys and
 * clicks, and wait for the answer. The context object passed along limits the callback's life:
 * once it is destroyed, no answer is delivered.
 */
#include "platform/ui/FileChooser.h"
#include "support/TestStorage.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <optional>

using namespace Qt::StringLiterals;
using namespace qtx;

// The toolkit's dialog behind the chooser, answered as a person would.
class tst_FileChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void semicolonListsBecomeTheDialogsPatterns()
    {
        // The dialog splits its patterns at blanks: "*.jpg;*.png" would match no file at all.
        QCOMPARE(DialogFileChooser::nameFilter({u"Images"_s, u"*.jpg;*.gif;*.png;*.jpeg"_s}),
            u"Images (*.jpg *.gif *.png *.jpeg)"_s);
        QCOMPARE(
            DialogFileChooser::nameFilter({u"SQLite DB files"_s, u"*.db"_s}), u"SQLite DB files (*.db)"_s);
    }
    void answersTheChosenFileOrNothing_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("a file chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void answersTheChosenFileOrNothing()
    {
        QFETCH(bool, accept);
        test::TestStorage storage;
        const QString path = storage.filePath(u"chosen.db"_s);
        QFile file(path);
        // The dialog accepts existing files only, so the file has to be there before its name is
        // typed.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QWidget screen;
        screen.resize(360, 640);
        screen.show();
        QObject context;
        // Counted apart from the answer, because an empty answer looks the same as none so far;
        // the count also shows up a second call.
        int answers = 0;
        std::optional<QString> answer;
        DialogFileChooser chooser;
        chooser.browseForOpen({{u"SQLite DB files"_s, u"*.db"_s}}, &screen, &context,
            [&](const std::optional<QString> &chosen) {
                ++answers;
                answer = chosen;
            });
        auto *dialog = screen.findChild<QFileDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->nameFilters(), QStringList{u"SQLite DB files (*.db)"_s});
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QVERIFY(dialog->isModal());
        // The dialog is open but browseForOpen() has already returned, so nothing may have been
        // answered yet.
        QCOMPARE(answers, 0);
        if (accept) {
            auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
            QVERIFY(name);
            // The completer's pop-up would take the Return that a person gives after it closes.
            name->setCompleter(nullptr);
            // Typed slashes move the dialog into folders: the person is in the folder already.
            dialog->setDirectory(storage.path());
            QTest::keyClicks(name, u"chosen.db"_s);
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            QVERIFY(buttons && buttons->button(QDialogButtonBox::Open));
            // The dialog may enable its button some time after the name is typed, and a click on a
            // disabled button would do nothing.
            QTRY_VERIFY(buttons->button(QDialogButtonBox::Open)->isEnabled());
            QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        } else {
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
        QTRY_COMPARE(answers, 1);
        QCOMPARE(answer, accept ? std::optional<QString>(path) : std::nullopt);
        // The dialog must not pile up on the screen after its answer; its removal may take a turn
        // of the event loop, hence the wait.
        QTRY_VERIFY(!screen.findChild<QFileDialog *>());
    }

    void nothingReachesAGoneContext()
    {
        QWidget screen;
        screen.show();
        // Held by pointer so that it can be destroyed while the screen and the dialog live on.
        auto context = std::make_unique<QObject>();
        bool answered = false;
        DialogFileChooser chooser;
        chooser.browseForOpen({{u"SQLite DB files"_s, u"*.db"_s}}, &screen, context.get(),
            [&](const std::optional<QString> &) { answered = true; });
        auto *dialog = screen.findChild<QFileDialog *>();
        QVERIFY(dialog);
        context.reset();
        // With a living context, closing the dialog this way would answer with nothing chosen, as
        // in the cancelled case above.
        dialog->reject();
        QCoreApplication::processEvents();
        QVERIFY(!answered);
    }
};

QTEST_MAIN(tst_FileChooser)
#include "tst_FileChooser.moc"
