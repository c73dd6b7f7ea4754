// Cold start to the first screen shown, in fresh processes, offscreen: the
// application on an empty storage directory and on one with an enrolled
// user (in English and in Japanese), beside a bare Qt Widgets window started
// the same way, and the same bare window with one line of text. The five run
// in turn, round after round, and each application start is set against the
// bare windows of its own round, so the ratios hold while the machine's speed
// drifts.
//
// Two readings of each start: to its first frame (each process prints the
// monotonic clock once its event loop has returned after painting it) and to
// the end of the process. The second adds the process's exit, in which the
// kernel takes the address space down; a process that still has several
// threads at its exit is reported ended before that is done, one with a
// single thread after, so that reading moves with the number of threads at
// exit as much as with the start.

#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "platform/events/EventTarget.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
constexpr int ROUNDS = 30;

// The bare window: shown, then gone once it has been laid out and painted.
// With text, it also shows a line in the toolkit's default font, as any
// screen with text must: fontconfig's reading of its configuration, a font
// engine and its glyphs, which the plain bare window never needs.
int runBareWindow(int argc, char *argv[], bool withText)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    if (withText) {
        auto *line = new QLabel(u"Last synchronization: 4 May 2026"_s, &window);
        line->move(20, 20);
    }
    window.show();
    QTimer::singleShot(0, &window, [] { QCoreApplication::exit(0); });
    const int result = QApplication::exec();
    std::printf("shown-ns %lld\n", static_cast<long long>(QDeadlineTimer::current().deadlineNSecs()));
    return result;
}

// Qt wants a private runtime folder; one per benchmark run keeps its complaint out of the figures.
QString runtimeDir()
{
    static QTemporaryDir dir;
    return dir.path();
}

struct Start {
    double firstFrameMs = -1;
    double processMs = -1;
};

Start timedRun(const QString &program, const QStringList &arguments, const QString &storage)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    if (!env.contains(u"XDG_RUNTIME_DIR"_s))
        env.insert(u"XDG_RUNTIME_DIR"_s, runtimeDir());
    if (!storage.isEmpty())
        env.insert(u"QTX_STORAGE_DIR"_s, storage);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 startedNs = QDeadlineTimer::current().deadlineNSecs();
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        std::fprintf(stderr, "bench: %s failed (exit %d)\n", qPrintable(program), process.exitCode());
        return {};
    }
    Start start;
    start.processMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const QRegularExpressionMatch shown
        = QRegularExpression(u"^shown-ns (\\d+)$"_s, QRegularExpression::MultilineOption)
              .match(QString::fromUtf8(process.readAllStandardOutput()));
    if (!shown.hasMatch()) {
        std::fprintf(stderr, "bench: %s printed no shown-ns line\n", qPrintable(program));
        return {};
    }
    start.firstFrameMs = static_cast<double>(shown.captured(1).toLongLong() - startedNs) / 1e6;
    return start;
}

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

Spread spreadOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return {values.first(), n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2, values.last()};
}

QList<double> ratios(const QList<double> &times, const QList<double> &bare)
{
    QList<double> out;
    for (qsizetype i = 0; i < times.size(); ++i)
        out << times[i] / bare[i];
    return out;
}

void printTimes(const char *label, const QList<double> &times)
{
    const Spread s = spreadOf(times);
    std::printf("  %-32s %8.1f %8.1f %8.1f ms\n", label, s.min, s.median, s.max);
}

void printRatios(const QList<double> &times, const QList<double> &bare, const char *to = "the bare window")
{
    const Spread s = spreadOf(ratios(times, bare));
    const QByteArray label = QByteArray("to ") + to + ", pair by pair";
    std::printf("    %-30s %7.2fx %7.2fx %7.2fx\n", label.constData(), s.min, s.median, s.max);
}

bool enrol(const QString &directory, const QString &locale = u"en_US"_s)
{
    qtx::DatabaseResponder responder;
    qtx::Database db(directory);
    QEventLoop loop;
    bool ok = false;
    qtx::EventTarget::addEventListener(
        &responder, QString(qtx::DatabaseEvent::RESULT_EVENT), &loop, [&](qtx::Event &) {
            ok = true;
            loop.quit();
        });
    qtx::EventTarget::addEventListener(
        &responder, QString(qtx::DatabaseEvent::ERROR_EVENT), &loop, [&](qtx::Event &) { loop.quit(); });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    db.init(&responder);
    if (!ok)
        loop.exec();
    if (!ok)
        return false;
    db.initializeUsers(u"auditor"_s, QString(), u"https://sync.invalid"_s, locale, u"ACT-1"_s, u"TWOWEEKS"_s);
    return db.waitForWrites();
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--bare") == 0)
        return runBareWindow(argc, argv, false);
    if (argc > 1 && qstrcmp(argv[1], "--bare-text") == 0)
        return runBareWindow(argc, argv, true);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The enrolled storage alone, for profiling one start by hand.
    if (argc > 2 && qstrcmp(argv[1], "--prepare") == 0)
        return enrol(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    const QString self = QCoreApplication::applicationFilePath();
    const QString zorvik = QString::fromUtf8(QTX_APP_PATH);
    // Both windows the same size, within the offscreen screen (800x800), which the application checks.
    const QStringList appArgs{u"--exit-when-started"_s, u"--size"_s, u"800x600"_s};

    QTemporaryDir enrolled, enrolledJapanese;
    if (!enrol(enrolled.path()) || !enrol(enrolledJapanese.path(), u"ja_JP"_s)) {
        std::fprintf(stderr, "bench: could not prepare the enrolled storage\n");
        return 1;
    }

    QList<Start> bare, bareText, empty, withUser, withJapaneseUser;
    for (int i = 0; i < ROUNDS; ++i) {
        bare << timedRun(self, {u"--bare"_s}, {});
        bareText << timedRun(self, {u"--bare-text"_s}, {});
        withUser << timedRun(zorvik, appArgs, enrolled.path());
        withJapaneseUser << timedRun(zorvik, appArgs, enrolledJapanese.path());
        QTemporaryDir fresh; // every start on an empty storage directory
        empty << timedRun(zorvik, appArgs, fresh.path());
    }
    for (const auto *list : {&bare, &bareText, &empty, &withUser, &withJapaneseUser}) {
        if (std::any_of(list->cbegin(), list->cend(), [](const Start &s) { return s.processMs < 0; }))
            return 1;
    }
    std::printf("cold start to the first screen, offscreen, 800x600, %d rounds\n", ROUNDS);
    for (const bool toFirstFrame : {true, false}) {
        const auto reading = [toFirstFrame](const QList<Start> &starts) {
            QList<double> out;
            for (const Start &s : starts)
                out << (toFirstFrame ? s.firstFrameMs : s.processMs);
            return out;
        };
        std::printf(
            "%s\n", toFirstFrame ? "to the first frame" : "to the end of the process (its exit included)");
        std::printf("  %-32s %8s %8s %8s\n", "", "min", "median", "max");
        printTimes("bare Qt Widgets window", reading(bare));
        printTimes("text window (bare, one line)", reading(bareText));
        printRatios(reading(bareText), reading(bare));
        printTimes("application, enrolled user", reading(withUser));
        printRatios(reading(withUser), reading(bare));
        printRatios(reading(withUser), reading(bareText), "the text window");
        printTimes("application, user in ja_JP", reading(withJapaneseUser));
        printRatios(reading(withJapaneseUser), reading(withUser), "the user in en_US");
        printTimes("application, empty storage", reading(empty));
        printRatios(reading(empty), reading(bare));
        printRatios(reading(empty), reading(bareText), "the text window");
    }
    std::printf("  (the empty storage's start creates the database)\n");
    return 0;
}
