// The application's executable as a developer starts it to try a phone or a
// tablet look: a window size it cannot honour is refused, with a message and
// before anything lands in its storage.
#include "settings/QueryPagePassword.h"
#include "support/ProcessRun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// On an offscreen screen of a tablet's 1024x768 (or screenSize), whatever the platform's default.
test::ProcessRun runApplication(const QStringList &arguments, const QString &storage,
    const QProcessEnvironment &extra = {}, const QSize &screenSize = QSize(1024, 768))
{
    // Holds the screen's description and the runtime directory. It is deleted on return, so it has
    // to live here, around the whole run of the process.
    QTemporaryDir platform;
    const QString screens = platform.filePath(u"screens.json"_s);
    QFile config(screens);
    // The density equals its base and the pixel ratio is 1, so the screen itself scales nothing. A
    // printed window size then reflects only the application's own scale and QT_SCALE_FACTOR.
    const QByteArray screen = QStringLiteral(R"({"screens": [{"name": "tablet", "x": 0, "y": 0, "width": %1,
        "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                                  .arg(screenSize.width())
                                  .arg(screenSize.height())
                                  .toUtf8();
    // QVERIFY cannot be used in a function that returns a value. An empty run fails the callers
    // anyway, as each looks for a text in its output.
    if (!config.open(QIODevice::WriteOnly) || config.write(screen) <= 0)
        return {};
    // Closing flushes the description to disk, where the other process reads it by its path.
    config.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen:configfile="_s + screens);
    environment.insert(u"XDG_RUNTIME_DIR"_s, platform.path());
    environment.insert(u"QTX_STORAGE_DIR"_s, storage);
    // Goes in last, so a case's own variables win over those above and over inherited ones.
    environment.insert(extra);
    return test::ProcessRun::of(QString::fromUtf8(QTX_APP_EXECUTABLE), arguments, environment);
}

} // namespace

// Each run gets a storage directory of its own, so one that is still empty afterwards proves that
// the run wrote nothing.
class tst_AppCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unusableSizeIsRefused_data();
    void unusableSizeIsRefused();
    void sizeUpToTheScreenIsTaken_data();
    void sizeUpToTheScreenIsTaken();
    void designSizeTooLargeAtItsDensityIsRefused();
    void startedPrintsWhenItsFirstFrameWasPainted();
    void queryPageDigestOpensThePageWithThePasswordAsTyped();
};

void tst_AppCommandLine::unusableSizeIsRefused_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("why");
    // The reasons exclude one another: a value has to be well formed before its sign counts, and
    // above 0 before it is held against the screen. A minus sign is well formed, so -360x600 gets
    // the second reason and not the first.
    const QString form = u"not WIDTHxHEIGHT"_s;
    const QString positive = u"must both be above 0"_s;
    const QString larger = u"larger than the screen, which is 1024x768"_s;
    QTest::newRow("words") << u"phone"_s << form;
    QTest::newRow("width only") << u"360"_s << form;
    QTest::newRow("no height") << u"360x"_s << form;
    QTest::newRow("spaces") << u"360 x 640"_s << form;
    QTest::newRow("other separator") << u"360*640"_s << form;
    QTest::newRow("fraction") << u"360.5x600"_s << form;
    // 3600000000 does not fit a 32-bit int, and the answer is that the form is wrong, not that the
    // window is too large.
    QTest::newRow("too many digits") << u"3600000000x600"_s << form;
    QTest::newRow("zero width") << u"0x600"_s << positive;
    QTest::newRow("zero height") << u"360x0"_s << positive;
    QTest::newRow("negative width") << u"-360x600"_s << positive;
    QTest::newRow("negative height") << u"360x-600"_s << positive;
    // One pixel too many in one direction is enough. The exact size, 1024x768, is among the
    // accepted values of the next table.
    QTest::newRow("wider than the screen") << u"1025x768"_s << larger;
    QTest::newRow("taller than the screen") << u"1024x769"_s << larger;
    QTest::newRow("far larger") << u"4000x3000"_s << larger;
}

void tst_AppCommandLine::unusableSizeIsRefused()
{
    QFETCH(QString, value);
    QFETCH(QString, why);
    QTemporaryDir storage;
    // If a size were taken by mistake, the run would still end by itself and show up as a wrong
    // exit code instead of hanging.
    const test::ProcessRun run
        = runApplication({u"--size"_s, value, u"--exit-when-started"_s}, storage.path());
    QCOMPARE(run.exitCode, 2);
    const QString expected = u"zorvik: --size \"%1\": "_s.arg(value);
    // The refusal has to be the very first thing on the error output and must quote the value as
    // it was given.
    QVERIFY2(run.err.startsWith(expected) && run.err.contains(why), qPrintable(run.err));
    // Refused before the log or the database were made.
    QCOMPARE(QDir(storage.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A design size is drawn as the screen tests render it at that density: at
// the class's scale, on a screen that holds it or under Qt's scale factor.
void tst_AppCommandLine::sizeUpToTheScreenIsTaken_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("dpi");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scaleFactor");
    QTest::addColumn<QSize>("window");
    const QSize tablet(1024, 768);
    // Wide and tall enough for the scaled windows shown on it: the widest is 1536, the tallest
    // 1280.
    const QSize large(1600, 1400);
    QTest::newRow("phone") << u"360x640"_s << QString() << tablet << QString() << QSize(360, 640);
    QTest::newRow("the whole screen")
        << u"1024x768"_s << QString() << tablet << QString() << QSize(1024, 768);
    // A density of 240 draws at 1.5, so 360x640 becomes 540x960; 320 draws at 2 and gives
    // 720x1280.
    QTest::newRow("phone at 240") << u"360x640"_s << u"240"_s << large << QString() << QSize(540, 960);
    QTest::newRow("phone at 320") << u"360x640"_s << u"320"_s << large << QString() << QSize(720, 1280);
    QTest::newRow("tablet at 240") << u"1024x768"_s << u"240"_s << large << QString() << QSize(1536, 1152);
    // At 2x the window is 1280 high and the screen only 768. Under a factor of 0.6 those 768 count
    // as 768 / 0.6 = 1280, so it just fits, and the printed size is the one before that factor.
    QTest::newRow("phone at 320 scaled to fit")
        << u"360x640"_s << u"320"_s << tablet << u"0.6"_s << QSize(720, 1280);
}

void tst_AppCommandLine::sizeUpToTheScreenIsTaken()
{
    QFETCH(QString, value);
    QFETCH(QString, dpi);
    QFETCH(QSize, screen);
    QFETCH(QString, scaleFactor);
    QFETCH(QSize, window);
    QProcessEnvironment extra;
    // An empty text means that the case sets no such variable, which is not the same as setting it
    // to an empty value.
    if (!dpi.isEmpty())
        extra.insert(u"QTX_SCREEN_DPI"_s, dpi);
    if (!scaleFactor.isEmpty())
        extra.insert(u"QT_SCALE_FACTOR"_s, scaleFactor);
    QTemporaryDir storage;
    const test::ProcessRun run
        = runApplication({u"--size"_s, value, u"--exit-when-started"_s}, storage.path(), extra, screen);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // A start with exit code 0 could still have complained about the size, so the error output is
    // checked too.
    QVERIFY2(!run.err.contains(u"--size"_s), qPrintable(run.err));
    // The line breaks on both sides demand a whole line; without the last one, "window 360x640"
    // would also be found in "window 360x6400".
    QVERIFY2(run.out.contains(u"\nwindow %1x%2\n"_s.arg(window.width()).arg(window.height())),
        qPrintable(run.out));
}

// Larger than the screen only once drawn at the density's scale: the refusal
// says what it would be and the scale factor that fits it.
void tst_AppCommandLine::designSizeTooLargeAtItsDensityIsRefused()
{
    QTemporaryDir storage;
    QProcessEnvironment extra;
    extra.insert(u"QTX_SCREEN_DPI"_s, u"320"_s);
    const test::ProcessRun run
        = runApplication({u"--size"_s, u"360x640"_s, u"--exit-when-started"_s}, storage.path(), extra);
    QCOMPARE(run.exitCode, 2);
    // The width of 720 would fit, the height of 1280 does not. The suggested factor is the smaller
    // of 1024 / 720 and 768 / 1280, which is 0.6.
    QVERIFY2(run.err.contains(u"larger than the screen, which is 1024x768: at 2x the design size that is "
                              "720x1280; QT_SCALE_FACTOR=0.6 before the command"_s),
        qPrintable(run.err));
    QCOMPARE(QDir(storage.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// When the first frame was painted, on the clock of whoever started it: the start-up benchmark reads it.
void tst_AppCommandLine::startedPrintsWhenItsFirstFrameWasPainted()
{
    QTemporaryDir storage;
    // The two readings enclose the whole run. The clock is steady and common to both processes, so
    // the child's figure can be compared with them and a change of the wall clock does no harm.
    const qint64 beforeNs = QDeadlineTimer::current().deadlineNSecs();
    const test::ProcessRun run = runApplication({u"--exit-when-started"_s}, storage.path());
    const qint64 afterNs = QDeadlineTimer::current().deadlineNSecs();
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // With the multiline option ^ and $ match at line breaks, so the figure may stand anywhere in
    // the output but needs a line to itself.
    const QRegularExpressionMatch shown
        = QRegularExpression(u"^shown-ns (\\d+)$"_s, QRegularExpression::MultilineOption).match(run.out);
    QVERIFY2(shown.hasMatch(), qPrintable(run.out));
    const qint64 shownNs = shown.captured(1).toLongLong();
    QVERIFY2(shownNs > beforeNs && shownNs < afterNs, qPrintable(run.out));
}

void tst_AppCommandLine::queryPageDigestOpensThePageWithThePasswordAsTyped()
{
    QTemporaryDir storage;
    // Starts the process itself, since runApplication() has no way to pass it input. A run that is
    // not over after 60 seconds gives -1, which is neither of the exit codes expected below.
    const auto digestOf = [&](const QByteArray &input, int *exitCode) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"QTX_STORAGE_DIR"_s, storage.path());
        process.setProcessEnvironment(environment);
        process.start(QString::fromUtf8(QTX_APP_EXECUTABLE), {u"--query-page-digest"_s});
        process.write(input);
        // Tells the process that no more input follows, so it cannot wait for another line.
        process.closeWriteChannel();
        *exitCode = process.waitForFinished(60000) ? process.exitCode() : -1;
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    int exitCode = -1;
    // The space before the line break belongs to the password, and only the break is dropped. The
    // digest must therefore match "Query Page 9 " and neither the text without the space nor the
    // one in lower case.
    const QString stored = digestOf("Query Page 9 \n", &exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY(QueryPagePassword::matches(u"Query Page 9 "_s, stored));
    QVERIFY(!QueryPagePassword::matches(u"Query Page 9"_s, stored));
    QVERIFY(!QueryPagePassword::matches(u"query page 9 "_s, stored));
    QVERIFY(!stored.contains(u"Query"_s));
    // Nothing of the storage is touched by it.
    QVERIFY(QDir(storage.path()).isEmpty());

    // A bare line break is an empty password. It is refused with 2, the same code as an unusable
    // window size.
    digestOf("\n", &exitCode);
    QCOMPARE(exitCode, 2);
}

// No GUI application is made here, because the windows belong to the processes being started.
QTEST_GUILESS_MAIN(tst_AppCommandLine)
#include "tst_AppCommandLine.moc"
