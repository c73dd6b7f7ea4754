/*
 * Tests the signature drawing surface, the panel around it, and the sign-and-submit tab that
 * stores a contact, two times and a signature for the audits of a visit. The drawing tests send
 * mouse and touch strokes to a bare widget and look at pixels of the encoded image. The tab tests
 * fill a ScoringDatabase through its builder, open it, and then construct a Tab, which hosts the
 * widget and records its events. Saves run on a queue: save() only tells whether one was started,
 * an alert tells that it has ended, and waitForWrites() comes before rows are compared.
 */
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXActualTimeComp.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/AlertEvent.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "submission/widgets/QTXSignSubmitComp.h"
#include "submission/widgets/QTXSignaturePopOverView.h"
#include "submission/widgets/SignatureCapture.h"
#include "submission/widgets/VisitSignature.h"
#include "support/EventSpy.h"
#include "support/LogCapture.h"
#include "support/RecordingFileChooser.h"
#include "support/ScoringDatabase.h"
#include "support/WidgetTestSupport.h"
#include "visit/VisitTabEvents.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainterPath>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qtx::test::ScoringDatabase;

namespace qtx {

namespace {

// Bytes that cannot be decoded give a null image of size 0x0, so a comparison of the size catches
// them. The fixed 32-bit format makes pixel reads independent of how the decoder stored the
// picture.
QImage decoded(const QByteArray &jpeg)
{
    QImage image;
    image.loadFromData(jpeg, "JPG");
    return image.convertToFormat(QImage::Format_RGB32);
}

// Looks at the 3 by 3 block around the point and skips what lies outside the image, since pixel()
// needs valid coordinates. At (0, 0) only four pixels are left. A false result is the stricter
// one: the whole block has to be light.
bool dark(const QImage &image, QPoint at)
{
    // JPEG blurs a 2-pixel line: the darkest pixel around the point counts.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p) && qGray(image.pixel(p)) < 128)
                return true;
        }
    }
    return false;
}

// Uses the same limit as dark(), half of the 0 to 255 grey range, so faint JPEG noise on white is
// not counted.
int darkPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return count;
}

// Encodes a plain picture in memory. The browse test calls this again for its expected bytes,
// which works because the same picture encodes to the same bytes. The buffer writes straight into
// the array and must be open before save().
QByteArray pngBytes(QColor colour)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A visit of two audits, each with a facility row for its signature rows.
void buildVisit(ScoringDatabase &db, const QStringList &contacts = {u"Ann"_s, u"Bob"_s})
{
    // A-1 comes with the ScoringDatabase, so its contact is updated, while A-2 is added here.
    // value() gives an empty string when the list is too short, so a missing contact is stored as
    // empty. The tests call this before db.open().
    auto &b = db.builder();
    b.addAudit(u"A-2"_s, QString(ScoringDatabase::VISIT), u"FAC-2"_s, u"OTHER"_s);
    b.addPerform(u"A-2"_s, QString(ScoringDatabase::VISIT), QVariant(ScoringDatabase::TEMPLATE),
        {{u"FAC_AUDIT_CONTACT_NAME"_s, contacts.value(1)}});
    b.execute(u"UPDATE nv_audit_perform SET FAC_AUDIT_CONTACT_NAME = :c WHERE AUDIT_NO = 'A-1'"_s,
        {{u"c"_s, contacts.value(0)}});
}

// Puts the same bytes on both audits, under the IDs old-A-1 and old-A-2. The clear test expects
// those IDs in the recorded delete statements, so the two have to change together.
void storeSignature(ScoringDatabase &db, const QByteArray &bytes)
{
    for (const QString &audit : {u"A-1"_s, u"A-2"_s}) {
        db.builder().insert(u"nv_attachments"_s,
            {{u"ID"_s, u"old-"_s + audit}, {u"OBJECT_TYPE"_s, u"AUDIT"_s}, {u"OBJECT_REF"_s, audit},
                {u"ATTACHMENT_TYPE"_s, u"SIGNATURE"_s},
                {u"ATTACHMENT_NAME"_s, u"AU-SIG-"_s + audit + u".jpg"_s}, {u"ATTACHMENT"_s, bytes},
                {u"NVAT_ATTRIBUTE2"_s, u"AUDIT"_s}, {u"NVAT_ATTRIBUTE3"_s, audit}});
    }
}

// The tab on its own screen-sized host, with every alert and outcome it raised.
struct Tab {
    // The spies are constructed before the body sets the visit number, so the events of the first
    // load are recorded too. They listen on the host, which the tab's events reach from the child
    // widget. The database and the chooser are only borrowed and must outlive the Tab, which is
    // why the tests declare them first.
    explicit Tab(ScoringDatabase &db, test::RecordingFileChooser *chooser = nullptr)
        : comp(new QTXSignSubmitComp(db.db(), db.clock(), u"jsmith"_s, chooser, &host))
        , alerts(&host, AlertEvent::SHOW_ALERT)
        , outcomes(&host, {VisitTabEvents::SAVE_SUCCESSFUL, VisitTabEvents::SAVE_ERROR})
        , loaded(&host, VisitTabEvents::DATA_LOADED)
    {
        host.resize(1024, 768);
        // The host has no layout, so the child is given its size by hand.
        comp->resize(host.size());
        host.show();
        comp->setVisitNumber(QString(ScoringDatabase::VISIT));
    }
    [[nodiscard]] VisitSignature *pane() const { return comp->signature(); }
    // Joins title and message as "title / message" so that one comparison covers both; it is empty
    // while no alert has come.
    [[nodiscard]] QString lastAlert() const
    {
        return alerts.isEmpty() ? QString() : alerts.last().title + u" / "_s + alerts.last().message;
    }
    // Waits for the next alert, as each save ends with one.
    [[nodiscard]] bool waitForAlert() { return alerts.wait(10000); }

    // Declared first, so it exists when the widget and the spies are made on it, and it is
    // destroyed last. It owns comp as its child, so nothing else may delete comp.
    QWidget host;
    QTXSignSubmitComp *comp;
    EventSpy<AlertEvent> alerts;
    EventSpy<Event> outcomes;
    EventSpy<Event> loaded;
};

// Lists the stored signatures as audit, name and byte count, for example
// "A-1:AU-SIG-A-1.jpg:3,A-2:AU-SIG-A-2.jpg:3". Queued writes are awaited first, or the rows could
// be read too early. The inner SELECT sorts them so that the text is comparable, and with no rows
// GROUP_CONCAT gives NULL, which becomes an empty string.
QString signatureRows(ScoringDatabase &db)
{
    db.db().waitForWrites();
    return db
        .value(
            u"SELECT GROUP_CONCAT(OBJECT_REF || ':' || ATTACHMENT_NAME || ':' || LENGTH(ATTACHMENT), ',') "
            "FROM (SELECT * FROM nv_attachments WHERE ATTACHMENT_TYPE = 'SIGNATURE' ORDER BY OBJECT_REF)"_s)
        .toString();
}

} // namespace

class tst_SignSubmit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::useApplicationStyles(160);
        // Alert texts are compared in English, so the locale is set before any widget is built.
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
    }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        // The pop-up belongs to the application and not to one test. Left open, it would make the
        // next test's isOpen() true before anything had happened.
        AlertManager::closeAlert();
    }

    void drawsStrokesOfMouseAndTouchInsideTheField();
    void anEmptyDrawingIsWhiteAtTheLayersSize();
    void thePanelHandsOverItsDrawingAfterTheOverlay();
    void loadsTheLastContactAndSavesItToEveryAudit();
    void followsTheSignatureStates_data();
    void followsTheSignatureStates();
    void clearDeletesStoredRowsAtOnceAndRecordsThem();
    void browsesAnImageAndRefusesAnOversizedOne();
    void refusesAStartAfterTheEnd();
    void reportsAFailureOnEachQueue_data();
    void reportsAFailureOnEachQueue();
};

// The drawing field is 300 by 200 in a larger host, so a stroke can run past its right edge
// without leaving the window.
void tst_SignSubmit::drawsStrokesOfMouseAndTouchInsideTheField()
{
    QWidget host;
    auto *surface = new SignatureCapture(&host);
    surface->setGeometry(0, 0, 300, 200);
    host.resize(400, 300);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // A mouse stroke that leaves the field on the right and comes back.
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(40, 100));
    QTest::mouseMove(surface, QPoint(150, 100));
    // The segment to x = 350 must be cut at the edge of the field, not dropped: the check at (290,
    // 100) lies on its inner part. The way back to (250, 150) passes (280, 135), which shows that
    // the stroke resumes along the true line.
    QTest::mouseMove(surface, QPoint(350, 100));
    QTest::mouseMove(surface, QPoint(250, 150));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(200, 150));
    // A finger stroke through the top-left corner, which the rounded field cuts off.
    QPointingDevice *finger = QTest::createTouchDevice();
    // Each statement sends one event, because the temporary sequence is committed when it is
    // destroyed at the end of the line. The same id 0 makes the four events one finger's stroke.
    QTest::touchEvent(surface, finger).press(0, QPoint(60, 60));
    QTest::touchEvent(surface, finger).move(0, QPoint(1, 1));
    QTest::touchEvent(surface, finger).move(0, QPoint(60, 30));
    QTest::touchEvent(surface, finger).release(0, QPoint(60, 30));
    QVERIFY(!surface->isDrawing());

    const QImage image = decoded(surface->capturedData());
    QCOMPARE(image.size(), QSize(300, 200));
    // These points lie on the strokes. (225, 150) is on the last piece, drawn up to the point of
    // release, and (45, 45) and (30, 30) are on the finger's diagonal towards the corner.
    for (const QPoint &on : {QPoint(40, 100), QPoint(95, 100), QPoint(149, 100), QPoint(290, 100),
             QPoint(280, 135), QPoint(225, 150), QPoint(60, 60), QPoint(30, 30), QPoint(45, 45)})
        QVERIFY2(dark(image, on), qPrintable(u"no stroke at %1,%2"_s.arg(on.x()).arg(on.y())));
    // Nothing outside the rounded field, nothing where no stroke went.
    for (const QPoint &off :
        {QPoint(2, 2), QPoint(5, 5), QPoint(150, 40), QPoint(100, 180), QPoint(297, 197)})
        QVERIFY2(!dark(image, off), qPrintable(u"a stroke at %1,%2"_s.arg(off.x()).arg(off.y())));
    const QImage layer = surface->strokeLayer();
    // The layer itself is transparent where nothing was painted. An alpha of 0 proves that the
    // stroke was clipped there, which the JPEG, having no transparency, could only show as white.
    QCOMPARE(layer.pixelColor(3, 3).alpha(), 0);

    surface->clear();
    QCOMPARE(darkPixels(decoded(surface->capturedData())), 0);
}

void tst_SignSubmit::anEmptyDrawingIsWhiteAtTheLayersSize()
{
    SignatureCapture surface;
    surface.resize(240, 130);
    surface.show();
    const QImage image = decoded(surface.capturedData());
    QCOMPARE(image.size(), QSize(240, 130));
    // Not the grey field or its border: the strokes alone, on white.
    QCOMPARE(darkPixels(image), 0);
    // Checks a corner and the centre. The limit of 245 instead of 255 leaves room for small losses
    // in the JPEG.
    QVERIFY(qGray(image.pixel(0, 0)) > 245 && qGray(image.pixel(120, 65)) > 245);
}

// Saving happens in two steps: the click announces the busy overlay at once, while the image and
// the closing event follow later. The checks right after the click depend on that order, since no
// event loop runs between them.
void tst_SignSubmit::thePanelHandsOverItsDrawingAfterTheOverlay()
{
    QWidget host;
    auto *panel = new QTXSignaturePopOverView(&host);
    panel->resize(360, 640);
    host.resize(360, 640);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    EventSpy<Event> busy(&host, QLatin1StringView("SHOW_BUSY_INDICATOR"));
    EventSpy<Event> closing(&host, VisitTabEvents::CLOSE_POP);
    SignatureCapture *surface = panel->signature();
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(120, 60));
    QTest::mouseClick(panel->saveButton(), Qt::LeftButton);
    QCOMPARE(busy.size(), 1);
    QVERIFY(closing.isEmpty());
    QVERIFY(panel->savedData().isEmpty());
    QVERIFY(closing.wait());
    // The image is complete when the closing event arrives, so a listener may read savedData()
    // from there. The point (80, 50) is halfway along the stroke from (40, 40) to (120, 60).
    const QImage saved = decoded(panel->savedData());
    QCOMPARE(saved.size(), surface->size());
    QVERIFY(dark(saved, QPoint(80, 50)));
}

// The three audits have the contacts "Ann", an empty one and "Cy". The field must show the last
// one, and a save must then give all three the same name.
void tst_SignSubmit::loadsTheLastContactAndSavesItToEveryAudit()
{
    ScoringDatabase db;
    buildVisit(db, {u"Ann"_s, QString()});
    db.builder().addAudit(u"A-3"_s, QString(ScoringDatabase::VISIT), u"FAC-3"_s, u"OTHER"_s);
    db.builder().addPerform(u"A-3"_s, QString(ScoringDatabase::VISIT), QVariant(ScoringDatabase::TEMPLATE),
        {{u"FAC_AUDIT_CONTACT_NAME"_s, u"Cy"_s}});
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    Tab tab(db);
    // The base announces the load once more after the tab's own.
    QCOMPARE(tab.loaded.size(), 2);
    QCOMPARE(tab.comp->contactField()->text(), u"Cy"_s);
    QVERIFY(!tab.comp->hasDataChanged());
    QCOMPARE(tab.comp->contactField()->textInput() != nullptr, true);
    QTest::keyClicks(tab.comp->contactField()->nativeInput(), u" Dee"_s);
    QVERIFY(tab.comp->hasDataChanged());
    QVERIFY(tab.comp->save());
    QVERIFY(tab.waitForAlert());
    QCOMPARE(tab.lastAlert(), u"Sign & Submit Save Alert / Save completed succcessfully"_s);
    QCOMPARE(tab.outcomes.size(), 1);
    QCOMPARE(tab.outcomes.first().type(), QString(VisitTabEvents::SAVE_SUCCESSFUL));
    QVERIFY(!tab.comp->hasDataChanged());
    db.db().waitForWrites();
    // The expected name is read back from the field, so the test does not depend on where the
    // cursor stood when " Dee" was typed.
    const QString typed = tab.comp->contactField()->text();
    QVERIFY(!typed.isEmpty());
    // One distinct name that equals the typed one means that no audit kept its old contact. The
    // user is joined on, giving a count, a name and a user in one string.
    QCOMPARE(db.value(u"SELECT COUNT(DISTINCT FAC_AUDIT_CONTACT_NAME) || ' ' || MIN(FAC_AUDIT_CONTACT_NAME) "
                      u"|| ' ' || "
                      "MIN(MODIFY_USER) FROM nv_audit_perform"_s)
                 .toString(),
        u"1 "_s + typed + u" jsmith"_s);
    // No signature shown: none written; both flags set by the times saved with it.
    QCOMPARE(signatureRows(db), QString());

    // An emptied field empties every audit's contact.
    tab.comp->contactField()->setText(QString());
    // IFNULL in the query below counts a contact as empty whether it was stored as NULL or as an
    // empty string.
    QVERIFY(tab.comp->save());
    QVERIFY(tab.waitForAlert());
    db.db().waitForWrites();
    QCOMPARE(
        db.value(u"SELECT COUNT(*) FROM nv_audit_perform WHERE IFNULL(FAC_AUDIT_CONTACT_NAME, '') = ''"_s)
            .toInt(),
        3);
}

void tst_SignSubmit::followsTheSignatureStates_data()
{
    // The first three columns choose the steps: rows stored beforehand, a drawing made, and the
    // pane's own Save pressed. The other three are expectations. pending tells whether the pane
    // still holds unsaved bytes before the tab saves, and "new" stands for rows as long as the
    // drawing.
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("draw");
    QTest::addColumn<bool>("paneSave");
    QTest::addColumn<QString>("stateBefore");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QString>("rowsAfterTabSave");
    // Stored bytes are 3 long; a drawing's JPEG is longer, so the lengths tell them apart.
    QTest::newRow("nothing stored, nothing new")
        << false << false << false << u"normal"_s << false << QString();
    QTest::newRow("a stored signature, unchanged")
        << true << false << false << u"loaded"_s << false << u"A-1:AU-SIG-A-1.jpg:3,A-2:AU-SIG-A-2.jpg:3"_s;
    QTest::newRow("a drawing on an empty start") << false << true << false << u"loaded"_s << true << u"new"_s;
    QTest::newRow("a drawing over a stored one") << true << true << false << u"loaded"_s << true << u"new"_s;
    QTest::newRow("a drawing saved by the pane") << false << true << true << u"loaded"_s << false << u"new"_s;
}

void tst_SignSubmit::followsTheSignatureStates()
{
    QFETCH(bool, stored);
    QFETCH(bool, draw);
    QFETCH(bool, paneSave);
    QFETCH(QString, stateBefore);
    QFETCH(bool, pending);
    QFETCH(QString, rowsAfterTabSave);
    ScoringDatabase db;
    buildVisit(db);
    // Has to happen before the database is opened and the Tab is built, as the pane decides
    // between "loaded" and "normal" when the visit is loaded.
    if (stored)
        storeSignature(db, "old");
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    Tab tab(db);
    QCOMPARE(tab.pane()->skinState(), stored ? u"loaded"_s : u"normal"_s);
    QCOMPARE(tab.pane()->picture()->isVisible(), stored);
    QVERIFY(!tab.comp->hasDataChanged());
    QByteArray drawing;
    if (draw) {
        // The host is declared before the panel so that the panel is destroyed first and leaves
        // its parent. In the other order the host would delete a child that lives on the stack.
        QWidget panelHost;
        QTXSignaturePopOverView panel(&panelHost);
        panel.resize(360, 400);
        panelHost.resize(360, 400);
        panelHost.show();
        QTest::mousePress(panel.signature(), Qt::LeftButton, {}, QPoint(40, 40));
        QTest::mouseRelease(panel.signature(), Qt::LeftButton, {}, QPoint(140, 80));
        drawing = panel.signature()->capturedData();
        // Handing over a drawing takes both calls: setSigData() gives the pane the bytes, and
        // onCaptureClose() makes it act as if the panel had closed. Only after both is the change
        // expected.
        tab.pane()->setSigData(drawing);
        tab.pane()->onCaptureClose();
        QVERIFY(tab.comp->hasDataChanged());
    }
    QCOMPARE(tab.pane()->skinState(), stateBefore);
    // The pane's Save writes the signature alone. It ends with an alert but with neither outcome
    // event, and it leaves nothing pending, so the tab's save that follows must not add the rows a
    // second time.
    if (paneSave) {
        QTest::mouseClick(tab.pane()->saveButton(), Qt::LeftButton);
        QVERIFY(tab.waitForAlert());
        QCOMPARE(tab.lastAlert(), u"Success / Save Successful"_s);
        QVERIFY(tab.outcomes.isEmpty());
    }
    QCOMPARE(!tab.pane()->signatureData().isEmpty(), pending);
    QVERIFY(tab.comp->save());
    QVERIFY(tab.waitForAlert());
    const QString n = QString::number(drawing.size());
    QCOMPARE(signatureRows(db),
        rowsAfterTabSave == u"new"_s ? u"A-1:AU-SIG-A-1.jpg:%1,A-2:AU-SIG-A-2.jpg:%1"_s.arg(n)
                                     : rowsAfterTabSave);
    // Saved: nothing pending, and a second save writes no further rows.
    QVERIFY(tab.pane()->signatureData().isEmpty());
    QVERIFY(tab.comp->save());
    QVERIFY(tab.waitForAlert());
    // One row for each of the two audits, or none if there never was a signature; duplicates from
    // the second save would raise the count.
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM nv_attachments WHERE ATTACHMENT_TYPE = 'SIGNATURE'"_s).toInt(),
        rowsAfterTabSave.isEmpty() ? 0 : 2);
}

// Clear does not wait for the tab's Save: the rows go as soon as the button is clicked. The tab
// still counts as changed afterwards, and a clear that works raises no alert.
void tst_SignSubmit::clearDeletesStoredRowsAtOnceAndRecordsThem()
{
    ScoringDatabase db;
    buildVisit(db);
    storeSignature(db, "old");
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    Tab tab(db);
    QVERIFY(tab.pane()->hasStoredRows());
    QTest::mouseClick(tab.pane()->clearButton(), Qt::LeftButton);
    QCOMPARE(tab.pane()->skinState(), u"normal"_s);
    QVERIFY(tab.comp->hasDataChanged());
    // Comes before the query on user_deletes because it also waits for the queued writes, so the
    // recorded statements are there when they are read.
    QCOMPARE(signatureRows(db), QString());
    // The server is told to delete them too.
    QCOMPARE(
        db.value(
              u"SELECT GROUP_CONCAT(DELETE_STATEMENT, ' | ') FROM (SELECT * FROM user_deletes ORDER BY 1)"_s)
            .toString(),
        u"DELETE FROM nv_attachments WHERE ID = 'old-A-1' | DELETE FROM nv_attachments WHERE ID = 'old-A-2'"_s);
    QVERIFY(tab.alerts.isEmpty());
}

// A chosen file goes through the same pending state as a drawing, but keeps its own bytes and
// extension. The recording chooser stands in for the file dialog: the click leaves a request, and
// choose() answers it.
void tst_SignSubmit::browsesAnImageAndRefusesAnOversizedOne()
{
    ScoringDatabase db;
    buildVisit(db);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    test::RecordingFileChooser chooser;
    Tab tab(db, &chooser);
    QTemporaryDir files;
    const QString png = files.filePath(u"sign.png"_s);
    QFile(png).open(QIODevice::WriteOnly);
    {
        // The block closes the file, which flushes the bytes to disk before the pane reads them.
        QFile out(png);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(pngBytes(Qt::darkBlue));
    }
    QTest::mouseClick(tab.pane()->browseButton(), Qt::LeftButton);
    QCOMPARE(chooser.requests().size(), 1);
    QCOMPARE(chooser.requests().first().filters.first().description, u"Images"_s);
    QVERIFY(chooser.choose(png));
    QCOMPARE(tab.pane()->signatureExtension(), u".png"_s);
    // The bytes match the file exactly, so the picture is passed on as it is and not encoded again
    // as a JPEG.
    QCOMPARE(tab.pane()->signatureData(), pngBytes(Qt::darkBlue));

    // A file larger than any signature is not read; the pane keeps what it shows.
    const QString big = files.filePath(u"big.jpg"_s);
    {
        QFile out(big);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Sets the length without writing any content. One byte above the limit is the smallest
        // size that has to be refused.
        QVERIFY(out.resize(VisitSignature::MAX_IMAGE_BYTES + 1));
    }
    QTest::mouseClick(tab.pane()->browseButton(), Qt::LeftButton);
    QVERIFY(chooser.choose(big));
    QTRY_VERIFY(AlertManager::isOpen());
    QCOMPARE(AlertManager::currentPopUp()->message(), QString(VisitSignature::LOAD_ERROR));
    QCOMPARE(tab.pane()->signatureExtension(), u".png"_s);
    QVERIFY(tab.comp->save());
    QVERIFY(tab.waitForAlert());
    // The refused file left the earlier choice pending, so this save writes the PNG to both
    // audits, and its extension becomes part of the attachment's name.
    QCOMPARE(signatureRows(db),
        u"A-1:AU-SIG-A-1.png:%1,A-2:AU-SIG-A-2.png:%1"_s.arg(pngBytes(Qt::darkBlue).size()));
}

void tst_SignSubmit::refusesAStartAfterTheEnd()
{
    ScoringDatabase db;
    buildVisit(db);
    // Both times are emptied so that the test alone decides what the pickers hold.
    db.builder().execute(u"UPDATE nv_visits SET SCHDL_START_DATETIME = NULL, SCHDL_END_DATETIME = NULL"_s);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    Tab tab(db);
    const QDateTime start(QDate(2024, 3, 4), QTime(10, 5));
    // The end is tried in three ways against this start of 10:05: missing, 10:00 and 10:05. The
    // first two are refused and the last one passes.
    tab.comp->startPicker()->setSelecetdDate(start);
    QTest::keyClicks(tab.comp->contactField()->nativeInput(), u"Zed"_s);
    // A set start with no end counts as after it.
    QVERIFY(!tab.comp->save());
    QCOMPARE(tab.lastAlert(), u"Error / Start time after end time"_s);
    tab.comp->endPicker()->setSelecetdDate(start.addSecs(-300));
    QVERIFY(!tab.comp->save());
    QVERIFY(tab.outcomes.isEmpty());
    // A refused save returns false before anything is queued, so neither an outcome event nor a
    // write can follow. The contact typed earlier is the mark that the query below looks for.
    QVERIFY(!tab.comp->queue()->isProcessing());
    db.db().waitForWrites();
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM nv_audit_perform WHERE FAC_AUDIT_CONTACT_NAME LIKE '%Zed%'"_s)
                 .toInt(),
        0);
    // Equal times pass, and set both flags.
    tab.comp->endPicker()->setSelecetdDate(start);
    QVERIFY(tab.comp->save());
    QVERIFY(tab.waitForAlert());
    db.db().waitForWrites();
    QCOMPARE(db.value(u"SELECT ATTEMPTED_FLG || TENTATIVE_FLG FROM nv_visits"_s).toString(), u"YY"_s);
}

// The name selects both the statement that is made to fail and the button or call that runs into
// it.
void tst_SignSubmit::reportsAFailureOnEachQueue_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("the tab's save") << u"tab"_s;
    QTest::newRow("the pane's save") << u"pane"_s;
    QTest::newRow("clear") << u"clear"_s;
}

void tst_SignSubmit::reportsAFailureOnEachQueue()
{
    QFETCH(QString, which);
    ScoringDatabase db;
    buildVisit(db);
    if (which == u"clear"_s)
        storeSignature(db, "old");
    // Each trigger refuses one kind of statement: the contact's UPDATE for the tab, the INSERT for
    // the pane, the DELETE for clear. They are created after buildVisit(), whose own UPDATE of the
    // contact the first one would refuse.
    db.builder().execute(which == u"tab"_s
            ? u"CREATE TRIGGER refuse BEFORE UPDATE OF FAC_AUDIT_CONTACT_NAME ON nv_audit_perform "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s
            : which == u"pane"_s ? u"CREATE TRIGGER refuse BEFORE INSERT ON nv_attachments "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s
                                 : u"CREATE TRIGGER refuse BEFORE DELETE ON nv_attachments "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    QVERIFY2(db.open(), qPrintable(db.errorText()));
    Tab tab(db);
    test::LogCapture captured;
    if (which == u"tab"_s) {
        // Still true although the write fails, because the result only says that the save was
        // started. The failure arrives later as an alert and a SAVE_ERROR event.
        QVERIFY(tab.comp->save());
        QVERIFY(tab.waitForAlert());
        QCOMPARE(tab.lastAlert(),
            u"Sign & Submit Save Alert / Error saving facility information, please contact support"_s);
        QCOMPARE(tab.outcomes.size(), 1);
        QCOMPARE(tab.outcomes.first().type(), QString(VisitTabEvents::SAVE_ERROR));
    } else if (which == u"pane"_s) {
        // Any bytes will do here, as the trigger refuses the row before its content matters.
        tab.pane()->setSigData(QByteArray("new"));
        tab.pane()->onCaptureClose();
        QTest::mouseClick(tab.pane()->saveButton(), Qt::LeftButton);
        QVERIFY(tab.waitForAlert());
        QVERIFY2(tab.lastAlert().startsWith(u"Error / "_s), qPrintable(tab.lastAlert()));
        // As with a successful save by the pane, its failure is reported by an alert alone; the
        // outcome events belong to the tab's save.
        QVERIFY(tab.outcomes.isEmpty());
        // Still pending: the tab's next save tries it again.
        QCOMPARE(tab.pane()->signatureData(), QByteArray("new"));
    } else {
        QTest::mouseClick(tab.pane()->clearButton(), Qt::LeftButton);
        QTRY_VERIFY(AlertManager::isOpen());
        QCOMPARE(AlertManager::currentPopUp()->message(),
            ResourceManager::instance().getString(u"SignatureClearFailed"_s));
        // After a failed clear the rows are still in the database and the pane still knows of
        // them, so the two agree and the button can be used again.
        QVERIFY(tab.pane()->hasStoredRows());
        QCOMPARE(signatureRows(db), u"A-1:AU-SIG-A-1.jpg:3,A-2:AU-SIG-A-2.jpg:3"_s);
    }
}

} // namespace qtx

// The moc code for the class above is included after it, since the class is defined in this source
// file and not in a header.
QTEST_MAIN(qtx::tst_SignSubmit)
#include "tst_SignSubmit.moc"
