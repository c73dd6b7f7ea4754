/*
 * Checks the states, buttons, steps and progress bar of SyncBusyWindow as a
 * SynchronizationSuiteClient reports its progress. Some tests run a real synchronisation against
 * SyncTestEnvironment and wait for the state it ends in; the others dispatch hand-made events on a
 * suite and check the window straight after. In both cases setControl ties the window to the suite
 * and has to come before the events that the window is to follow. Many tests also save a picture
 * of the window, through a helper that sizes it first.
 */
#include "controls/widgets/QtxProgressBar.h"
#include "devserver/DownloadHost.h"
#include "platform/core/AuditConstants.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/widgets/QTXMobileView.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "shell/widgets/Zorvik.h"
#include "sync/SyncTestEnvironment.h"
#include "sync/SynchronizationSuiteClient.h"
#include "sync/widgets/SyncBusyWindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace qtx;
using qtx::test::SyncTestEnvironment;

// The progress window following real synchronisations over loopback.
class tst_SyncBusyWindow : public QObject
{
    Q_OBJECT

private:
    // Leaves the suite ready for initialSynchronize() with credentials taken from the environment;
    // a test for a refused login overwrites them afterwards. The suite works on the environment's
    // database, so callers declare the environment first, which destroys it after the suite.
    std::unique_ptr<SynchronizationSuiteClient> makeSuite(SyncTestEnvironment &env)
    {
        auto suite = std::make_unique<SynchronizationSuiteClient>(*env.db);
        suite->setUrl(env.syncUrl());
        suite->setCode(QString(SyncTestEnvironment::CODE));
        suite->setCredentials(QString(SyncTestEnvironment::USER), QString(SyncTestEnvironment::PASSWORD));
        return suite;
    }

    // Reads the first argument of each recorded signal and drops a state equal to the one before
    // it: server, download, download, complete becomes server, download, complete. A state that
    // comes back after a different one is kept, so a window that moves backwards still shows in
    // the list.
    static QStringList distinct(const QSignalSpy &spy)
    {
        QStringList states;
        for (const QList<QVariant> &args : spy) {
            const QString state = args.first().toString();
            if (states.isEmpty() || states.last() != state)
                states.append(state);
        }
        return states;
    }

    // A failed QVERIFY in here marks the test as failed but returns only from this helper, so the
    // calling test runs on.
    void shoot(QWidget *window, const QSize &size, const QString &name)
    {
        // The window takes nine tenths of the screen's width, 324 of 360 or 921 of 1024, and the
        // height its content asks for. The height in size is not used, which leaves a window too
        // tall for the screen visible to a caller that compares the two.
        window->resize(size.width() * 9 / 10, window->sizeHint().height());
        window->show();
        // Lets pending layout and paint events run before the window is grabbed.
        QApplication::processEvents();
        const QString folder = qEnvironmentVariable("QTX_BINARY_DIR", QDir::tempPath()) + u"/screens"_s;
        // Saving an image does not create missing folders, so the path has to exist first.
        QDir().mkpath(folder);
        QVERIFY(window->grab().save(folder + u"/SyncBusyWindow-"_s + name + u".png"_s));
    }

private Q_SLOTS:
    void initTestCase() { ResourceManager::instance().setLocaleChain({u"en_US"_s}); }

    void followsASuccessfulRun()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        auto suite = makeSuite(env);
        // A plain pointer, because the window goes away by itself after the click on its continue
        // button; a smart pointer would delete it a second time. The QPointer turns null when that
        // happens.
        auto *window = new SyncBusyWindow();
        QPointer<SyncBusyWindow> alive(window);
        // Connected after construction, so the initial preparation state is not recorded and the
        // expected list below starts with server.
        QSignalSpy states(window, &SyncBusyWindow::stateChange);
        QCOMPARE(window->currentState(), QString(SyncBusyWindow::STATE_PREP));
        QVERIFY(window->progressBar()->indeterminate());
        shoot(window, {360, 640}, u"prep-phone"_s);

        window->setControl(suite.get());
        double lastLevel = 0;
        bool levelWentBack = false;
        // Levels are comparable only within one state, so each change starts again from 0. Without
        // this, a level left from an earlier state could look like a step back.
        QObject::connect(window, &SyncBusyWindow::stateChange, window, [&] { lastLevel = 0; });
        suite->addEventListener(SynchronizationEvent::SYNC_PROGRESS, this, [&](SynchronizationEvent &) {
            if (window->currentState() == SyncBusyWindow::STATE_DOWNLOAD) {
                // Once true, the flag stays true, so a single step back anywhere in the download
                // is still known at the end of the run.
                levelWentBack = levelWentBack || window->progressBar()->progressLevel() < lastLevel;
                lastLevel = window->progressBar()->progressLevel();
            }
        });
        suite->initialSynchronize();
        QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), QString(SyncBusyWindow::STATE_COMPLETE), 60000);
        QCOMPARE(distinct(states), (QStringList{u"server"_s, u"download"_s, u"complete"_s}));
        QVERIFY(!levelWentBack);
        QVERIFY(window->stepMarked(0) && window->stepMarked(1) && window->stepMarked(2));
        QVERIFY(!window->isListening());
        QVERIFY(window->continueButton()->isVisibleTo(window));
        QVERIFY(!window->retryButton()->isVisibleTo(window));
        QVERIFY(!window->progressBar()->isVisibleTo(window));
        shoot(window, {360, 640}, u"complete-phone"_s);
        shoot(window, {1024, 768}, u"complete-tablet"_s);

        // Closed without a screen to open, the window only goes away.
        QSignalSpy removed(window, &SyncBusyWindow::removed);
        window->continueButton()->click();
        QCOMPARE(removed.count(), 1);
        // Waits instead of checking at once, so the deletion may also happen in a later turn of
        // the event loop.
        QTRY_VERIFY(alive.isNull());
    }

    void downloadFailureOffersRetry()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        // Six failed requests end the download; the retry then finds a working host.
        env.server->downloadHost()->misbehave(DownloadHost::Misbehaviour::ServerError, 6);
        auto suite = makeSuite(env);
        auto window = std::make_unique<SyncBusyWindow>();
        window->setControl(suite.get());
        suite->initialSynchronize();
        QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), QString(SyncBusyWindow::STATE_RETRY), 60000);
        // Unlike the error state, the retry state keeps the window listening, because the same
        // suite goes on to report the retried download.
        QVERIFY(window->isListening());
        QVERIFY(window->retryButton()->isVisibleTo(window.get()));
        QVERIFY(window->closeButton()->isVisibleTo(window.get()));
        QVERIFY(!window->stepMarked(0));
        // No part of the file had arrived, so the retry starts at byte 0. That is a real position,
        // not the NaN that stands for an unknown one.
        QCOMPARE(window->retryPosition(), 0.0);
        shoot(window.get(), {360, 640}, u"retry-phone"_s);

        // Created only now, so it records the retry alone. The list then starts with download: the
        // retry fetches the file again without going back through the server state.
        QSignalSpy states(window.get(), &SyncBusyWindow::stateChange);
        window->retryButton()->click();
        window->retryButton()->click(); // a second press starts nothing more
        QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), QString(SyncBusyWindow::STATE_COMPLETE), 60000);
        QCOMPARE(distinct(states), (QStringList{u"download"_s, u"complete"_s}));
        // One acknowledged file after two clicks shows that the second press did not lead to a
        // second completed download.
        QCOMPARE(env.services->data().acknowledgedFiles().size(), 1);
    }

    void requestFailureShowsTheMessage()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        auto suite = makeSuite(env);
        suite->setCredentials(u"jdoe"_s, u"not-the-password"_s);
        auto window = std::make_unique<SyncBusyWindow>();
        window->setControl(suite.get());
        suite->initialSynchronize();
        // A refused login is final for this window: it stops listening and offers only the close
        // button, whereas a failed download offers a retry.
        QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), QString(SyncBusyWindow::STATE_ERROR), 30000);
        QCOMPARE(window->errorDisplay(), ResourceManager::instance().getString(u"SyncWrongPassword"_s));
        QVERIFY(!window->retryButton()->isVisibleTo(window.get()));
        QVERIFY(window->closeButton()->isVisibleTo(window.get()));
        QVERIFY(!window->isListening());
        shoot(window.get(), {360, 640}, u"error-phone"_s);
    }

    void progressBarFollowsTheDownload()
    {
        // Only its events are heard here: the database is never opened.
        Database unopened;
        SynchronizationSuiteClient suite(unopened);
        SyncBusyWindow window;
        window.setControl(&suite);
        const auto progress = [&](int code, double level, double max) {
            SynchronizationEvent event = SynchronizationEvent::progress(code, level, max);
            suite.dispatchEvent(event);
        };
        // Data sent means that the first step is over: step 0 is marked and disabled, while steps
        // 1 and 2 stay enabled. How long the server will take is unknown, hence the indeterminate
        // bar.
        progress(SynchronizationEvent::PROGRESS_CODE_DATA_SENT, 0, 0);
        QCOMPARE(window.currentState(), QString(SyncBusyWindow::STATE_SERVER));
        QVERIFY(window.progressBar()->indeterminate());
        QCOMPARE(window.progressBar()->mode(), u"event"_s);
        QVERIFY(window.stepMarked(0) && !window.stepMarked(1));
        QVERIFY(!window.stepEnabled(0) && window.stepEnabled(1) && window.stepEnabled(2));
        // The server's answer clears the bar; the download's bytes then fill it without resets.
        progress(SynchronizationEvent::PROGRESS_CODE_RESPONSE_RECEIVED, 0, 0);
        QCOMPARE(window.currentState(), QString(SyncBusyWindow::STATE_DOWNLOAD));
        QVERIFY(!window.progressBar()->indeterminate());
        QCOMPARE(window.progressBar()->progressLevel(), 0.0);
        // The event carried a maximum of 0, yet the bar shows 0 of 100, so its total is never zero
        // here.
        QCOMPARE(window.progressBar()->progressTotal(), 100.0);
        progress(SynchronizationEvent::PROGRESS_CODE_RESPONSE_RECEIVED, 3145729, 8000000);
        progress(SynchronizationEvent::PROGRESS_CODE_RESPONSE_RECEIVED, 6291458, 8000000);
        // Levels are positions in the file, not amounts to add. After 3145729 and then 6291458 the
        // bar stands at 6291458; adding them up would give 9437187, beyond the total of 8000000.
        QCOMPARE(window.progressBar()->progressLevel(), 6291458.0);
        QCOMPARE(window.progressBar()->progressTotal(), 8000000.0);
        shoot(&window, {360, 640}, u"download-phone"_s);
    }

    void closingAfterSuccessOpensTheScreen()
    {
        QtxViewNavigator navigator;
        // With no transition time, the new view can be checked directly after the click.
        navigator.setTransitionDuration(0);
        navigator.registerView(u"QTXHomeView"_s, [] { return new QTXMobileView(); });
        // Only its events are heard here: the database is never opened.
        Database unopened;
        SynchronizationSuiteClient suite(unopened);
        auto *window = new SyncBusyWindow();
        window->setControl(&suite);
        // Has to be set before the click on the continue button; without a screen named here, that
        // click only closes the window.
        window->navigateOnCompletion(u"QTXHomeView"_s, QVariant(), &navigator);
        SynchronizationEvent done(SynchronizationEvent::SYNC_COMPLETE);
        suite.dispatchEvent(done);
        QCOMPARE(window->currentState(), QString(SyncBusyWindow::STATE_COMPLETE));
        // Events after the end of the run are not heard.
        SynchronizationEvent late
            = SynchronizationEvent::progress(SynchronizationEvent::PROGRESS_CODE_DATA_SENT);
        suite.dispatchEvent(late);
        QCOMPARE(window->currentState(), QString(SyncBusyWindow::STATE_COMPLETE));
        window->continueButton()->click();
        QCOMPARE(navigator.activeViewName(), u"QTXHomeView"_s);
    }

    void requestErrorsShowTheNotice()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        auto suite = makeSuite(env);
        auto window = std::make_unique<SyncBusyWindow>();
        window->setControl(suite.get());
        SynchronizationEvent event(SynchronizationEvent::SYNC_COMPLETE);
        // The same SYNC_COMPLETE event leads to a different final state when this flag is set: the
        // last step stays unmarked and the title speaks of errors.
        event.syncRequestErrors = true;
        suite->dispatchEvent(event);
        QCOMPARE(window->currentState(), QString(SyncBusyWindow::STATE_COMPLETE_WITH_ERROR));
        QVERIFY(!window->stepMarked(2));
        QCOMPARE(
            window->title(), ResourceManager::instance().getString(u"SyncWindowCompleteWithErrorsTitle"_s));
        shoot(window.get(), {1024, 768}, u"complete-with-errors-tablet"_s);
    }

    void retryKeepsThePositionOfTheFailure_data()
    {
        QTest::addColumn<QVariant>("position");
        QTest::addColumn<bool>("resumes");
        // Two segments of 3145729 bytes, numbered 0 to 6291457, are already there, so the third
        // starts at 6291458.
        QTest::newRow("start of the third segment") << QVariant(6291458.0) << true;
        QTest::newRow("file could not be written") << QVariant() << false;
        // Converting this text gives 0, which would pass for a valid start of the file. The row
        // makes sure that such a value counts as no position at all.
        QTest::newRow("not a number") << QVariant(u"x"_s) << false;
    }

    // Feeds the window a failure with a retry path and the position from the row, then expects
    // either that position or NaN from retryPosition(). NaN keeps "unknown" apart from 0, and
    // since it compares unequal even to itself, it needs std::isnan.
    void retryKeepsThePositionOfTheFailure()
    {
        QFETCH(QVariant, position);
        QFETCH(bool, resumes);
        // Only its events are heard here: the database is never opened.
        Database unopened;
        SynchronizationSuiteClient suite(unopened);
        SyncBusyWindow window;
        window.setControl(&suite);
        SynchronizationEvent failed = SynchronizationEvent::failed(u"Error downloading response"_s);
        failed.retryPath = u"http://127.0.0.1:1/files/jdoe-1.db"_s;
        failed.retryPosition = position;
        suite.dispatchEvent(failed);
        QCOMPARE(window.currentState(), QString(SyncBusyWindow::STATE_RETRY));
        QVERIFY(window.isListening());
        if (resumes)
            QCOMPARE(window.retryPosition(), position.toDouble());
        else
            QVERIFY(std::isnan(window.retryPosition()));
        // The retried download's first progress moves the window back to the download.
        window.retryButton()->click();
        // Dispatched by hand, so the check does not depend on an answer from the address in
        // retryPath.
        suite.dispatchEvent(
            SynchronizationEvent::progress(SynchronizationEvent::PROGRESS_CODE_RESPONSE_RECEIVED,
                resumes ? position.toDouble() : 0, 8000000));
        QCOMPARE(window.currentState(), QString(SyncBusyWindow::STATE_DOWNLOAD));
        QVERIFY(window.progressBar()->isVisibleTo(&window));
    }

    // Two devices at three densities make six rows. The sizes are logical ones, which the test
    // scales to pixels.
    void fitsThePhoneAndTabletAtEveryDensity_data()
    {
        QTest::addColumn<QSize>("logical");
        QTest::addColumn<int>("density");
        for (int density : {160, 240, 320}) {
            QTest::addRow("phone-%d", density) << QSize(360, 640) << density;
            QTest::addRow("tablet-%d", density) << QSize(1024, 768) << density;
        }
    }

    void fitsThePhoneAndTabletAtEveryDensity()
    {
        QFETCH(QSize, logical);
        QFETCH(int, density);
        // Density 160 is the base with scale 1, so 240 gives 1.5 and 320 gives 2. A phone of
        // 360x640 at 240 becomes a screen of 540x960 pixels.
        const double scale = density / 160.0;
        const QSize screen = (QSizeF(logical) * scale).toSize();
        Zorvik::installStyles(density);
        StyleRegistry::instance().setDensityClass(density);
        AuditConstants::setAppScaleFactor(scale);
        // The density class and the scale factor are shared by the whole process. The guard puts
        // them back even when a failed check returns early, so later rows and tests do not inherit
        // them.
        auto restore = qScopeGuard([] {
            StyleRegistry::instance().setDensityClass(160);
            AuditConstants::setAppScaleFactor(1);
        });

        // Only its events are heard here: the database is never opened.
        Database unopened;
        SynchronizationSuiteClient suite(unopened);
        SyncBusyWindow window;
        window.setControl(&suite);
        // A failure without a retry path or position ends in the error state, not in the retry
        // state.
        suite.dispatchEvent(
            SynchronizationEvent::failed(ResourceManager::instance().getString(u"SyncWrongPassword"_s)));
        QCOMPARE(window.currentState(), QString(SyncBusyWindow::STATE_ERROR));
        const QString tag = u"error-%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density);
        shoot(&window, screen, tag);

        // The panel fits the screen, and its texts grow with the density as
        // the rest of the application's do.
        QVERIFY2(window.width() <= screen.width(), qPrintable(tag));
        QVERIFY2(window.height() <= screen.height(), qPrintable(tag));
        const QFont expected = StyleRegistry::instance().font(u"SyncBusyWindow"_s);
        // Empty and hidden labels are skipped, as they show no text that could be too small or cut
        // off.
        for (QLabel *label : window.findChildren<QLabel *>()) {
            if (label->text().isEmpty() || !label->isVisibleTo(&window))
                continue;
            // QFontInfo reports the font really in use, so both sides are compared in pixels
            // whether their size was set in points or in pixels.
            QVERIFY2(QFontInfo(label->font()).pixelSize() == QFontInfo(expected).pixelSize(),
                qPrintable(tag + u": "_s + label->text()));
            // A wrapped label lower than its text needs at its present width would cut off lines.
            // Labels without word wrap pass through the second half of the condition.
            QVERIFY2(label->height() >= label->heightForWidth(label->width()) || !label->wordWrap(),
                qPrintable(tag + u": "_s + label->text()));
        }
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(tst_SyncBusyWindow)
#include "tst_SyncBusyWindow.moc"
