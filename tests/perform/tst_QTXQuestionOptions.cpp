/*
 * Drives a question's option bar and checks which buttons it shows, how they are laid out, what
 * counts they carry and which events their taps raise. Bar sets up the widget on a shown page of a
 * given width; the tests then set flags or data and read back the buttons, the geometry or the
 * shared row. A blank bar shows no buttons, so the tests that need them call setIsBlank(false)
 * first.
 */
#include "controls/widgets/QTXIconBtn.h"
#include "perform/PerformEvent.h"
#include "perform/widgets/QTXQuestionOptions.h"
#include "platform/events/EventTarget.h"
#include "support/WidgetTestSupport.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
// The page is the bar's Qt parent and deletes it, so the raw pointer is good for as long as the
// Bar lives.
struct Bar {
    Bar(int width = 600)
    {
        page.resize(width, 400);
        bar = new QTXQuestionOptions(&page);
        // The height of 10 is only a start: narrowBarWrapsAndGrows expects the bar to take the
        // height its rows need.
        bar->setGeometry(0, 0, width, 10);
        // Five buttons of 80 with four gaps of 5 take 420, which fits a width of 600 but not one
        // of 200.
        bar->setItemWidth(80);
        page.show();
    }

    QWidget page;
    QTXQuestionOptions *bar = nullptr;
};

QStringList names(const QList<QTXIconBtn *> &buttons)
{
    // Names keep the order of the buttons, so comparing them checks the order on the bar as well.
    QStringList out;
    for (QTXIconBtn *button : buttons)
        out << button->objectName();
    return out;
}
} // namespace

class tst_QTXQuestionOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useApplicationStyles(160); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void buttonsTakePartByWhatTheQuestionOffers_data();
    void buttonsTakePartByWhatTheQuestionOffers();
    void countsShowAboveZeroOnly_data();
    void countsShowAboveZeroOnly();
    void updateAttachmentsWritesTheRowsCount();
    void narrowBarWrapsAndGrows();
    void tapsRaiseRequestsCarryingTheBar();
};

void tst_QTXQuestionOptions::buttonsTakePartByWhatTheQuestionOffers_data()
{
    QTest::addColumn<bool>("blank");
    QTest::addColumn<bool>("policy");
    QTest::addColumn<bool>("notes");
    QTest::addColumn<bool>("copySame");
    QTest::addColumn<QStringList>("shown");
    const QString cam = u"camBtn"_s, att = u"attachmentBtn"_s, pol = u"policyBtn"_s, pn = u"pnBtn"_s,
                  cs = u"copySameBtn"_s;
    QTest::newRow("everything offered")
        << false << true << true << true << QStringList{cam, att, pol, pn, cs};
    QTest::newRow("no policies") << false << false << true << true << QStringList{cam, att, pn, cs};
    QTest::newRow("no predefined notes") << false << true << false << true << QStringList{cam, att, pol, cs};
    QTest::newRow("not answered alike") << false << true << true << false << QStringList{cam, att, pol, pn};
    // Blank wins over the other flags: all three are set and still nothing is shown.
    QTest::newRow("no question shown yet") << true << true << true << true << QStringList{};
}

void tst_QTXQuestionOptions::buttonsTakePartByWhatTheQuestionOffers()
{
    QFETCH(bool, blank);
    QFETCH(bool, policy);
    QFETCH(bool, notes);
    QFETCH(bool, copySame);
    QFETCH(QStringList, shown);
    Bar b;
    b.bar->setIsBlank(blank);
    b.bar->setShowPolicy(policy);
    b.bar->setShowPN(notes);
    b.bar->setShowCS(copySame);
    QCOMPARE(names(b.bar->shownButtons()), shown);
    // Goes through all five buttons, not just the shown ones, because a hidden button must also
    // give up its width and leave no hole in the row.
    for (QTXIconBtn *button : {b.bar->cameraButton(), b.bar->attachmentsButton(), b.bar->policyButton(),
             b.bar->notesButton(), b.bar->copySameButton()}) {
        const bool part = shown.contains(button->objectName());
        QCOMPARE(button->isVisibleTo(&b.page), part);
        QCOMPARE(button->width(), part ? 80 : 0);
    }
    // The buttons that take part close up, one gap apart.
    const QList<QTXIconBtn *> flowed = b.bar->shownButtons();
    for (qsizetype i = 1; i < flowed.size(); ++i)
        QCOMPARE(flowed.at(i)->x() - flowed.at(i - 1)->geometry().right() - 1, 5);
}

void tst_QTXQuestionOptions::countsShowAboveZeroOnly_data()
{
    QTest::addColumn<int>("attachments");
    QTest::addColumn<int>("notes");
    // A negative count has to hide the number just as 0 does.
    QTest::newRow("none yet") << -1 << 0;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("some") << 3 << 2;
}

void tst_QTXQuestionOptions::countsShowAboveZeroOnly()
{
    QFETCH(int, attachments);
    QFETCH(int, notes);
    Bar b;
    b.bar->setIsBlank(false);
    b.bar->setAttachmentCount(attachments);
    b.bar->setPnCount(notes);
    // Brings the button up to date at once, so that its count can be read without waiting for the
    // event loop.
    b.bar->attachmentsButton()->validateNow();
    b.bar->notesButton()->validateNow();
    QCOMPARE(b.bar->attachmentsButton()->isCountVisible(), attachments > 0);
    QCOMPARE(b.bar->notesButton()->isCountVisible(), notes > 0);
    // What count() returns while the number is hidden is left open.
    if (attachments > 0)
        QCOMPARE(b.bar->attachmentsButton()->count(), attachments);
}

void tst_QTXQuestionOptions::updateAttachmentsWritesTheRowsCount()
{
    Bar b;
    b.bar->setIsBlank(false);
    // The test and the bar share this row, so what the bar writes can be read here.
    const SharedQuestionRow row = SharedQuestionRow::create(QVariantMap{{u"ATTACH_COUNT"_s, 2}});
    b.bar->setData(row);
    // Only the number of entries matters, so empty maps will do; the count goes from 2 to 3.
    b.bar->updateAttachments(QList<QVariantMap>{{}, {}, {}});
    QCOMPARE(row->text(u"ATTACH_COUNT"_s), u"3"_s);
    QCOMPARE(b.bar->attachmentCount(), 3);
    b.bar->updateAttachments(std::nullopt);
    // No list at all is written as 0; the earlier 3 does not stay behind.
    QCOMPARE(row->text(u"ATTACH_COUNT"_s), u"0"_s);
    b.bar->attachmentsButton()->validateNow();
    QVERIFY(!b.bar->attachmentsButton()->isCountVisible());
}

void tst_QTXQuestionOptions::narrowBarWrapsAndGrows()
{
    Bar wide(600);
    wide.bar->setIsBlank(false);
    Bar narrow(200);
    narrow.bar->setIsBlank(false);
    const int oneRow = wide.bar->height();
    QCOMPARE(wide.bar->shownButtons().last()->y(), wide.bar->shownButtons().first()->y());
    QVERIFY(narrow.bar->shownButtons().last()->y() > narrow.bar->shownButtons().first()->y());
    QVERIFY(narrow.bar->height() > oneRow);
    // The height taken agrees with the one a layout would be told for the same width.
    QCOMPARE(narrow.bar->height(), narrow.bar->heightForWidth(200));
    // bottom() is the last pixel inside the button, so the strict comparison still lets a button
    // end exactly at the bar's edge.
    for (QTXIconBtn *button : narrow.bar->shownButtons())
        QVERIFY(button->geometry().bottom() < narrow.bar->height());
}

void tst_QTXQuestionOptions::tapsRaiseRequestsCarryingTheBar()
{
    Bar b;
    b.bar->setIsBlank(false);
    b.bar->setItemIndex(4);
    QStringList heard;
    // The listeners sit on the page, the bar's parent, so a request has to travel beyond the bar
    // to be heard.
    for (QLatin1StringView type : {PerformEvent::LAUNCH_DEVICE_CAMERA, PerformEvent::SHOW_QUES_ATTACHMENTS,
             PerformEvent::SHOW_POLICY_NOTES, PerformEvent::SHOW_PRE_DEFINED_NOTES, PerformEvent::COPY_SAME})
        EventTarget::listen<PerformEvent>(&b.page, QString(type), &b.page, [&](PerformEvent &event) {
            QCOMPARE(event.data(), b.bar);
            QVERIFY(!event.cancelable());
            heard << event.type() + u'@' + QString::number(event.itemIndex());
        });
    // No flag is set here, yet five requests are expected: the policy, notes and copy-same buttons
    // take part unless they are switched off.
    for (QTXIconBtn *button : b.bar->shownButtons())
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(heard,
        (QStringList{u"launchDeviceCamera@4"_s, u"showQuesAttachments@4"_s, u"showPolicyNotes@4"_s,
            u"showPreDefinedNotes@4"_s, u"copySame@4"_s}));
}

} // namespace qtx::test

QTEST_MAIN(qtx::test::tst_QTXQuestionOptions)
#include "tst_QTXQuestionOptions.moc"
