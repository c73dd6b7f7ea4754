// The question list's evidence on the demo's receiving question, offscreen,
// each beside the same work done with Qt and sqlite3 alone; prints the
// medians and their ratio.
//  - Photo: a 12-megapixel frame accepted from the camera pop-over, encoded
//    as JPEG at quality 50, stored through the screen's write queue and
//    counted on the option bar (its 300 ms deferral set to 0), beside
//    QImage's encoding and a raw sqlite3 insert of the bytes. One run each.
//  - Attachment list: with 50 photos of 200 KiB on the question, from the tap
//    on the attachments button to the pop-over's first paint, beside the
//    GET_ATTACHMENT read and as many rows, their thumbnails decoded at row
//    size, in a plain widget. The pop-over decodes only the thumbnails it
//    paints; the line below the figures says how many.

#include "answers/widgets/CamContainer.h"
#include "answers/widgets/PAAttachmentsRenderer.h"
#include "answers/widgets/QTXAttachmentComp.h"
#include "answers/widgets/QuestionPopOverView.h"
#include "bench/BenchSupport.h"
#include "controls/widgets/QTXColouredGroup.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"
#include "perform/PerformAuditPackage.h"
#include "perform/widgets/PAQuestionViewNew.h"
#include "perform/widgets/QTXQuestionDetailViewPopOver.h"
#include "perform/widgets/QTXQuestionOptions.h"
#include "platform/camera/FakeFrameSource.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/ApplicationStyles.h"
#include "platform/ui/CommitScheduler.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// The bench photos store this key in NVAT_ATTRIBUTE3 and the plain read binds it as :seq, so it
// has to be the question that the tap on the first row opens. Otherwise the two sides would list
// different attachments.
const QString QUESTION = u"A1001-1001-10001-1"_s;
constexpr int PHOTOS = 50;
constexpr int PHOTO_BYTES = 200 * 1024;
constexpr int LIST_RUNS = 7;

// Delivering events can schedule commits, and settling those can post further events, so the two
// alternate. Three rounds is a fixed number, not a check that nothing is left, so a state that
// takes longer needs waitFor.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        CommitScheduler::settlePending();
    }
}

// Tests the condition before it delivers events, so one that already holds costs nothing. It
// returns after 60 s even if the condition never came true, and the caller is not told which of
// the two happened.
void waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The events are sent, not posted, so their handlers have run when this returns; what those
// handlers defer still needs settle or waitFor. The release lists no held button, because Qt
// leaves the button just let go out of that set.
void tap(QWidget *widget)
{
    const QPoint at = widget->rect().center();
    QMouseEvent press(
        QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(widget, &release);
}

// A camera-sized picture with some detail, so its JPEG is of a usual size.
QImage frame12MP()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter p(&image);
    // Gives 75 bands of 40 rows. The hue moves on by 17 a band and wraps to stay below 360: band
    // 21 has 357, band 22 has 374 - 360 = 14.
    for (int y = 0; y < image.height(); y += 40)
        p.fillRect(0, y, image.width(), 40, QColor::fromHsv((y / 40 * 17) % 360, 150, 210));
    p.setPen(QPen(Qt::black, 6));
    // Gives 42 lines, the last from x = 3977. Each is mirrored about the middle, so they all cross
    // at (2000, 1500) and put sharp edges over the flat bands.
    for (int x = 0; x < image.width(); x += 97)
        p.drawLine(x, 0, image.width() - x, image.height());
    return image;
}

// A JPEG of about 200 KiB: noise at a size that gives it.
QByteArray photoOfAbout(int bytes)
{
    QImage image(420, 420, QImage::Format_RGB32);
    // A fixed seed gives the same noise, and so the same picture, on every run.
    quint32 state = 99;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The unsigned product wraps at 32 bits, which is well defined and serves as the
            // generator's modulus.
            state = state * 1664525u + 1013904223u;
            // The shift drops the lowest eight bits, which repeat at short periods in a generator
            // of this kind, and leaves 24 bits for the colour.
            image.setPixel(x, y, state >> 8);
        }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    // The size is an upper limit: a longer encoding keeps its first 204,800 bytes, and a shorter
    // one is returned whole.
    return jpeg.left(qMin(qsizetype(bytes), jpeg.size()));
}

void report(const char *what, double ours, double plain)
{
    std::printf("%-52s %10.2f %10.2f %6.2f\n", what, ours, plain, plain > 0 ? ours / plain : 0);
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before the QApplication is constructed, since that is when Qt picks its platform plugin.
    // A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplicationStyles::install(160);
    AuditConstants::setAppWidth(1024);
    AuditConstants::setAppHeight(768);

    // Declared ahead of the database and the navigator, so it is destroyed after them and the
    // folder is removed last.
    QTemporaryDir storage;
    const QString live = storage.filePath(QString::fromLatin1(Database::LIVE_FILE));
    {
        // The block ends the server database before the client opens the file built from it. The
        // second call runs only if the first succeeded, so the error text belongs to whichever
        // step failed.
        ServerDatabase server;
        QString error;
        if (!server.create(storage.filePath(u"server"_s), DemoData::builtInFolder(), &error)
            || !server.buildUserFile(live, &error)) {
            std::fprintf(stderr, "demo file: %s\n", qPrintable(error));
            return 1;
        }
    }
    Database db(storage.path());
    if (!bench::openDatabase(db))
        return 1;
    // A second connection to the same file, opened for writing because the plain insert and the 50
    // bench photos go through it.
    sqlite3 *raw = nullptr;
    if (sqlite3_open(qPrintable(live), &raw) != SQLITE_OK)
        return 1;
    // The screen's own writes can hold the lock for a moment; with this, a raw statement waits up
    // to 5 s for it where it would otherwise fail at once with SQLITE_BUSY.
    sqlite3_busy_timeout(raw, 5000);

    const Clock &clock = Clock::system();
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    // The factory captures the database and the clock by reference, so both have to outlive the
    // navigator. The delays set to 0 below would otherwise be counted in the figures.
    nav.registerView(QString(ScreenNames::QUESTION_VIEW), [&] {
        return new PAQuestionViewNew(db, clock,
            {.userName = [] { return u"jdoe"_s; },
                .panelSlideMs = 0,
                .evidence = {.camera = {.stillCamera = nullptr,
                                 .frameSource = []() -> std::unique_ptr<FrameSource> {
                                     return std::make_unique<FakeFrameSource>();
                                 }}},
                .attachmentRefreshMs = 0});
    });
    nav.resize(1024, 768);
    nav.show();

    PerformAuditPackage package;
    package.auditNumber = u"A1001"_s;
    package.currentSectionSeq = u"A1001-1001-01"_s;
    package.currentSectionName = u"Receiving"_s;
    nav.pushView(QString(ScreenNames::QUESTION_VIEW), QVariant::fromValue(package));
    auto *view = qobject_cast<PAQuestionViewNew *>(nav.activeView());
    // Both conditions are needed, since first() below must not be called on an empty list.
    waitFor([&] { return view->isListPopulated() && !view->list()->itemRenderers().isEmpty(); });
    view->list()->validateNow();
    tap(view->list()->itemRenderers().first());
    waitFor([&] {
        QTXQuestionDetailViewPopOver *panel = view->detailPanel();
        return panel && panel->isOpen() && panel->answerControl() && !panel->blocker()->isVisible();
    });
    // This pointer is used to the end of the run, so the detail panel must stay open; only the
    // evidence pop-over is closed between runs.
    QTXQuestionOptions *bar = view->detailPanel()->optionBar();
    std::printf("%-52s %10s %10s %6s\n", "", "ours ms", "plain ms", "ratio");

    // The photo: accepted to counted, one run.
    const QImage picture = frame12MP();
    // The wait compares with this count, so attachments that the question already has do not
    // matter.
    const int before = bar->attachmentCount();
    tap(bar->cameraButton());
    waitFor([&] { return view->evidencePanel() && view->evidencePanel()->camera(); });
    CamContainer *camera = view->evidencePanel()->camera();
    settle();
    // The picture is handed over before the timer starts, so opening the camera and setting the
    // frame stay out of the figure.
    camera->setSnapShotData(picture);
    const double ours = bench::timeMs([&] {
        Event accepted(QString(CamContainer::ACCEPT_SNAPSHOT), true);
        EventTarget::dispatchEvent(camera, accepted);
        waitFor([&] { return bar->attachmentCount() == before + 1; });
    });
    const double plain = bench::timeMs([&] {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG", 50);
        sqlite3_stmt *insert = nullptr;
        // The row carries 'PLAIN' and 'none' in place of the question's mode and key, so it is not
        // tied to the question. With no BEGIN around it, the step commits by itself and the commit
        // is part of the time.
        sqlite3_prepare_v2(raw,
            "INSERT INTO nv_attachments (ID, OBJECT_TYPE, ATTACHMENT, NVAT_ATTRIBUTE2, NVAT_ATTRIBUTE3) "
            "VALUES ('plain-photo', 'AUDIT', ?, 'PLAIN', 'none')",
            -1, &insert, nullptr);
        // SQLITE_STATIC makes no copy, so the encoded bytes have to stay alive and unchanged until
        // the statement is finalized.
        sqlite3_bind_blob(insert, 1, jpeg.constData(), int(jpeg.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_finalize(insert);
    });
    report("12 MP photo accepted, encoded, stored, counted", ours, plain);
    // The pop-over and the busy indicator must be gone before the attachments button is tapped for
    // the list.
    waitFor([&] { return !view->evidencePanel() && !BusyIndicatorManager::isVisibleOnScreen(); });

    // The list of 50 photos.
    const QByteArray photo = photoOfAbout(PHOTO_BYTES);
    // One transaction for all 50 rows spares a commit for each, and other connections see them all
    // at once.
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < PHOTOS; ++i) {
        sqlite3_stmt *insert = nullptr;
        // The four parameters count from left to right: the ID, the name, the bytes and the
        // question's key.
        sqlite3_prepare_v2(raw,
            "INSERT INTO nv_attachments (ID, OBJECT_TYPE, OBJECT_REF, ATTACHMENT_TYPE, ATTACHMENT_NAME, "
            "ATTACHMENT, NVAT_ATTRIBUTE1, NVAT_ATTRIBUTE2, NVAT_ATTRIBUTE3) VALUES (?, 'AUDIT', 'A1001', "
            "'PHOTO', "
            "?, ?, '200', 'QUESTION', ?)",
            -1, &insert, nullptr);
        const QByteArray id = "bench-photo-" + QByteArray::number(i);
        const QByteArray name = "Shelf " + QByteArray::number(i) + ".jpg";
        const QByteArray seq = QUESTION.toUtf8();
        sqlite3_bind_text(insert, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), -1, SQLITE_TRANSIENT);
        // The photo outlives the loop, so it is bound without a copy, unlike the texts, which are
        // rebuilt for each row.
        sqlite3_bind_blob(insert, 3, photo.constData(), int(photo.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, seq.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_finalize(insert);
    }
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);

    std::vector<double> oursList, plainList;
    int painted = 0;
    for (int run = 0; run < LIST_RUNS; ++run) {
        oursList.push_back(bench::timeMs([&] {
            tap(bar->attachmentsButton());
            waitFor([&] { return view->evidencePanel() && view->evidencePanel()->isOpen(); });
            settle();
            (void)nav.grab();
        }));
        // Read before popView below, as the pane goes away with its pop-over.
        QTXAttachmentComp *pane = view->evidencePanel()->attachmentPane();
        // Reset in each run, so the count printed at the end is that of the last run.
        painted = 0;
        for (QTXListItemRenderer *row : pane->list()->itemRenderers())
            painted += static_cast<PAAttachmentsRenderer *>(row)->decodes();
        view->popView();
        waitFor([&] { return !view->evidencePanel(); });
        settle();

        // A new host for each run starts without a layout, and takes its labels with it when the
        // run ends.
        QWidget plainHost;
        plainHost.resize(1024, 768);
        plainHost.show();
        plainList.push_back(bench::timeMs([&] {
            const QList<QVariantMap> rows = db.executeQuery(AuditMasterSql::GET_ATTACHMENT,
                                                  {u":seq"_s, u":mode"_s}, {QUESTION, u"QUESTION"_s})
                                                .toMaps();
            auto *column = new QVBoxLayout(&plainHost);
            const int side = 100;
            for (int i = 0; i < rows.size(); ++i) {
                QByteArray bytes = rows.at(i).value(u"ATTACHMENT"_s).toByteArray();
                // The reader works on this buffer and the buffer on the bytes, so both have to
                // live until read() is done.
                QBuffer buffer(&bytes);
                QImageReader reader(&buffer);
                // Set before read(), so that the JPEG decoder can scale down while it decodes. The
                // result is a 100 by 100 square whatever the photo's proportions.
                reader.setScaledSize(QSize(side, side));
                auto *label = new QLabel;
                label->setPixmap(QPixmap::fromImage(reader.read()));
                column->addWidget(label);
            }
            (void)plainHost.grab();
        }));
    }
    std::printf("(the pop-over decoded %d thumbnails of %d photos)\n", painted, PHOTOS);
    report("50 photos of 200 KiB: request to painted", bench::median(oursList), bench::median(plainList));
    sqlite3_close(raw);
    return 0;
}
