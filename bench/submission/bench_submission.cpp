// Submission and signing against what they cost at the least.
//
// 1. Four generated audits of 2,000 questions each: beginSubmit to "complete"
//    of the submission window, beside the scoring and grading sequencers run
//    back to back on each audit plus the submit transaction through the gate.
// 2. The Sign & Submit tab's save of a 1024x768 capture on a visit of 20
//    audits, beside 20 plain inserts of the same bytes in one transaction.
// 3. 500 strokes drawn on the capture surface and its capturedData, beside
//    the same lines painted on an image and that image encoded as JPEG.
//
//     bench_submission [rounds]

#include "bench/BenchSupport.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "scoring/GradingMaster.h"
#include "scoring/ScoreGradeReportClient.h"
#include "scoring/ScoringEvent.h"
#include "scoring/ScoringMaster.h"
#include "submission/VisitSubmission.h"
#include "submission/widgets/QTXSignSubmitComp.h"
#include "submission/widgets/SignatureCapture.h"
#include "submission/widgets/SubmitAuditWindow.h"
#include "submission/widgets/VisitSignature.h"
#include "support/FixtureBuilder.h"
#include "support/ScoringFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;
using qtx::bench::median;

namespace {

// Both fixtures hang their audits on this one visit: submissionDatabase moves its audits here with
// updates, and signingDatabase creates the visit itself.
const QString VISIT = u"V-BENCH"_s;

// Turns the event loop until done() holds or ms milliseconds have passed, two minutes by default.
// The result is a last call of done(), not the reason the loop stopped, so a condition met during
// the final pass still counts as success.
bool waitFor(const std::function<bool()> &done, int ms = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
}

// Makes the queued transaction synchronous: it starts a queue of its own, then turns the event
// loop until the completion event has set done. A reported error and a timeout both give false.
bool commit(Database &db, const Transaction &transaction)
{
    DatabaseTransactionManager queue(&db);
    bool done = false;
    bool failed = false;
    // The listener is in place before addTransaction, so the completion cannot come before anyone
    // listens.
    EventTarget::listen<DatabaseTransactionManagerEvent>(&queue,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), &queue,
        [&](DatabaseTransactionManagerEvent &event) {
            done = true;
            failed = event.errorEncountered();
        });
    queue.addTransaction(transaction);
    return waitFor([&] { return done; }) && !failed;
}

// Runs one sequencer on one audit and waits for its end. The flag grading must agree with the real
// type of master, because it alone decides the cast below.
bool runSequencer(ScoringMaster &master, bool grading, const QString &audit)
{
    bool ended = false;
    bool failed = false;
    // The error event is heard as well as the completion, so a failed run ends the wait at once
    // instead of using up the two minutes.
    for (const QLatin1StringView type : {ScoringEvent::SCORING_COMPLETE, ScoringEvent::SCORING_ERROR}) {
        EventTarget::listen<ScoringEvent>(&master, QString(type), &master, [&](ScoringEvent &event) {
            ended = true;
            failed = event.type() == ScoringEvent::SCORING_ERROR;
        });
    }
    // The static_cast is not checked at run time: passing true with a plain ScoringMaster would be
    // undefined behaviour.
    if (grading)
        static_cast<GradingMaster &>(master).gradeAudit(audit);
    else
        master.scoreAudit(audit);
    return waitFor([&] { return ended; }) && !failed;
}

// Four audits of 40 sections of 50 questions in one visit.
std::unique_ptr<Database> submissionDatabase(const QString &folder)
{
    test::FixtureBuilder builder(QDir(folder).filePath(u"norvan.db"_s));
    test::ScoringFixture scoring(builder);
    // Each audit is first generated under a visit of its own, V-GEN-1 to V-GEN-4, with 40 x 50 =
    // 2,000 questions.
    for (int audit = 1; audit <= 4; ++audit)
        scoring.addGeneratedAudit(audit, u"V-GEN-%1"_s.arg(audit), u"A-GEN-%1"_s.arg(audit), 40, 50);
    // Neither update has a WHERE clause, so all audits built above land on VISIT. Both tables
    // carry the visit number and have to change together.
    builder.execute(u"UPDATE nv_audits SET VISIT_NO = :v"_s, {{u"v"_s, VISIT}});
    builder.execute(u"UPDATE nv_audit_perform SET VISIT_NO = :v"_s, {{u"v"_s, VISIT}});
    // A null result tells main that the fixture could not be written; main then ends with exit
    // code 1.
    if (!builder.finish()) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(builder.errorText()));
        return nullptr;
    }
    return test::ScoringFixture::openDatabase(folder);
}

// A visit of 20 audits and nothing else.
std::unique_ptr<Database> signingDatabase(const QString &folder)
{
    test::FixtureBuilder builder(QDir(folder).filePath(u"norvan.db"_s));
    builder.addTemplate(1, u"SIGN"_s);
    builder.addVisit(VISIT);
    // The ids A-SIG-1 to A-SIG-20 are used again by the plain inserts in main, so the two places
    // must agree. Each audit also gets its perform row.
    for (int audit = 1; audit <= 20; ++audit) {
        builder.addAudit(u"A-SIG-%1"_s.arg(audit), VISIT, u"FAC-1"_s, u"SIGN"_s);
        builder.addPerform(u"A-SIG-%1"_s.arg(audit), VISIT, 1);
    }
    if (!builder.finish()) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(builder.errorText()));
        return nullptr;
    }
    return test::ScoringFixture::openDatabase(folder);
}

QByteArray captureOfSize(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    for (int i = 0; i < 200; ++i)
        painter.drawLine(QPoint((i * 37) % size.width(), (i * 53) % size.height()),
            QPoint((i * 91) % size.width(), (i * 17) % size.height()));
    // The painter has to let go of the image before it is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 50);
    return bytes;
}

// Gives the i-th point of a fixed zigzag, so the capture surface and the painter draw the same
// lines. A margin of 20 pixels stays free on each side: at 1024x768, x runs from 20 to 1003 and y
// from 20 to 747. Width and height must both exceed 40, or the remainder has no valid divisor.
QPoint strokePoint(int i, QSize size)
{
    return QPoint(20 + (i * 37) % (size.width() - 40), 20 + (i * 53) % (size.height() - 40));
}

// Sends one left-button event straight to the target. A move names no causing button but reports
// the left one as held; a release names the left button and reports none held. sendEvent returns
// only after the widget has handled the event, so that work falls within the caller's timing.
void mouse(QWidget *target, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, at, target->mapToGlobal(at),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number becomes 0 in atoi and is raised to 1, so each median has at least
    // one sample.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const ManualClock clock;

    // 1. Submission.
    {
        std::vector<double> window;
        std::vector<double> sequencers;
        for (int round = 0; round < rounds; ++round) {
            // Each way gets a freshly built database, so neither finds audits that the other has
            // already scored or submitted.
            for (const bool viaWindow : {true, false}) {
                QTemporaryDir folder;
                std::unique_ptr<Database> db = submissionDatabase(folder.path());
                if (!db)
                    return 1;
                // The clock starts after the fixture is built; constructing the client and the
                // window is part of the measured time.
                QElapsedTimer timer;
                timer.start();
                if (viaWindow) {
                    ScoreGradeReportClient client(*db, clock, {});
                    SubmitAuditWindow submit(*db, clock, u"bench"_s);
                    submit.setControl(&client);
                    submit.beginSubmit(VISIT);
                    // Both final states end the wait. The second comparison then tells completion
                    // from an error or a timeout.
                    if (!waitFor([&] {
                            return submit.currentState() == u"complete"_s
                                || submit.currentState() == u"error"_s;
                        })
                        || submit.currentState() != u"complete"_s) {
                        std::fprintf(stderr, "the submission did not complete\n");
                        return 1;
                    }
                    window.push_back(double(timer.nsecsElapsed()) / 1e6);
                } else {
                    // runSequencer blocks, so an audit is fully scored before it is graded, and
                    // the next audit starts only after that.
                    for (int audit = 1; audit <= 4; ++audit) {
                        ScoringMaster scoring(*db, clock);
                        GradingMaster grading(*db, clock);
                        if (!runSequencer(scoring, false, u"A-GEN-%1"_s.arg(audit))
                            || !runSequencer(grading, true, u"A-GEN-%1"_s.arg(audit)))
                            return 1;
                    }
                    // The statements for the whole visit go into one transaction, and building
                    // them is timed too.
                    Transaction transaction;
                    for (const SqlStatement &statement :
                        VisitSubmission::statements(VISIT, u"bench"_s, clock.now()))
                        transaction.addStatement(statement);
                    if (!commit(*db, transaction))
                        return 1;
                    sequencers.push_back(double(timer.nsecsElapsed()) / 1e6);
                }
                // Pending writes are drained outside the timing and before the database and its
                // temporary folder go away.
                db->waitForWrites();
            }
        }
        std::printf(
            "submit 4 x 2000 questions: window %.1f ms, sequencers and transaction %.1f ms, ratio %.3f\n",
            median(window), median(sequencers), median(window) / median(sequencers));
    }

    // 2. The tab's save of a capture on 20 audits.
    {
        // Encoded once, so the tab and the plain inserts store the same bytes and the encoding is
        // in neither time.
        const QByteArray capture = captureOfSize(QSize(1024, 768));
        std::vector<double> tab;
        std::vector<double> raw;
        for (int round = 0; round < rounds; ++round) {
            QTemporaryDir folder;
            std::unique_ptr<Database> db = signingDatabase(folder.path());
            if (!db)
                return 1;
            {
                // The host owns the component, and this block destroys both before the plain
                // inserts begin.
                QWidget host;
                auto *comp = new QTXSignSubmitComp(*db, clock, u"bench"_s, nullptr, &host);
                comp->setVisitNumber(VISIT);
                comp->signature()->setSigData(capture);
                comp->signature()->onCaptureClose();
                bool saved = false;
                EventTarget::addEventListener(
                    comp, u"saveSuccessful"_s, comp, [&saved](Event &) { saved = true; });
                QElapsedTimer timer;
                timer.start();
                // A save that is refused ends the run at once; otherwise the wait lasts until the
                // success event arrives.
                if (!comp->save() || !waitFor([&] { return saved; }))
                    return 1;
                tab.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
            Transaction inserts;
            for (int audit = 1; audit <= 20; ++audit) {
                // Round and audit form the key, as in raw-0-1, so no two rows of a transaction
                // share an ID. The statements are built before the timer starts, so only the
                // commit is measured.
                inserts.addStatement(
                    u"INSERT INTO nv_attachments (ID, OBJECT_TYPE, OBJECT_REF, ATTACHMENT_TYPE, "
                    "ATTACHMENT) VALUES (:id, 'AUDIT', :audit, 'SIGNATURE', :bytes)"_s,
                    QVariantMap{{u":id"_s, u"raw-%1-%2"_s.arg(round).arg(audit)},
                        {u":audit"_s, u"A-SIG-%1"_s.arg(audit)}, {u":bytes"_s, capture}});
            }
            QElapsedTimer timer;
            timer.start();
            if (!commit(*db, inserts))
                return 1;
            raw.push_back(double(timer.nsecsElapsed()) / 1e6);
            db->waitForWrites();
        }
        std::printf("tab save of a %lld-byte capture on 20 audits: %.2f ms, 20 inserts %.2f ms, ratio %.3f\n",
            qlonglong(capture.size()), median(tab), median(raw), median(tab) / median(raw));
    }

    // 3. Strokes to capturedData.
    {
        const QSize size(1024, 768);
        std::vector<double> surfaceTimes;
        std::vector<double> painterTimes;
        // At least five rounds run here, even when the argument asks for fewer: the default of 3
        // gives 5 samples.
        for (int round = 0; round < std::max(rounds, 5); ++round) {
            QWidget host;
            auto *surface = new SignatureCapture(&host);
            // The surface fills the host, so the points computed from size fall inside it.
            surface->setGeometry(QRect(QPoint(0, 0), size));
            host.resize(size);
            host.show();
            QElapsedTimer timer;
            timer.start();
            // Press, 500 moves and release visit points 0 to 501. The painter loop below joins the
            // same points with 501 lines.
            mouse(surface, QEvent::MouseButtonPress, strokePoint(0, size));
            for (int i = 1; i <= 500; ++i)
                mouse(surface, QEvent::MouseMove, strokePoint(i, size));
            mouse(surface, QEvent::MouseButtonRelease, strokePoint(501, size));
            const QByteArray bytes = surface->capturedData();
            surfaceTimes.push_back(double(timer.nsecsElapsed()) / 1e6);

            // Resets the clock, so the surface's time does not leak into the painter's. Allocating
            // the layer is counted.
            timer.restart();
            QImage layer(size, QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            {
                QPainter painter(&layer);
                painter.setRenderHint(QPainter::Antialiasing);
                QPainterPath field;
                // The points keep clear of the rounded corners: (20, 20) is about 7 pixels from
                // the corner's centre at (25, 25), well within the radius of 25. The clip
                // therefore cuts no line but still has to be applied.
                field.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 25, 25);
                painter.setClipPath(field);
                painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                for (int i = 0; i <= 500; ++i)
                    painter.drawLine(strokePoint(i, size), strokePoint(i + 1, size));
            }
            // JPEG has no alpha channel, so the transparent layer is first laid over white.
            QImage white(size, QImage::Format_RGB32);
            white.fill(Qt::white);
            {
                QPainter painter(&white);
                painter.drawImage(0, 0, layer);
            }
            QByteArray plain;
            QBuffer buffer(&plain);
            buffer.open(QIODevice::WriteOnly);
            white.save(&buffer, "JPG", 50);
            painterTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
            // An empty result on either side would make the times meaningless, so the run fails.
            if (bytes.isEmpty() || plain.isEmpty())
                return 1;
        }
        std::printf("500 strokes to capturedData: %.2f ms, painter lines and JPEG %.2f ms, ratio %.3f\n",
            median(surfaceTimes), median(painterTimes), median(surfaceTimes) / median(painterTimes));
    }
    return 0;
}
