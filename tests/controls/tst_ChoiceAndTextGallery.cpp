/*
 * Renders one page of drop-downs, check boxes and multi-line texts at a phone size, a dense phone
 * size and a tablet size, keeps screenshots and probes a few pixels. Page builds and shows the
 * controls in their interesting states, and renders() reads it twice: closed, then with the first
 * drop-down's menu open. Sizes are turned into pixels while the page is built, so the density has
 * to be in force before that.
 */
#include "controls/DropDownRecords.h"
#include "controls/widgets/FormFrame.h"
#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/MobileCheckBox.h"
#include "controls/widgets/MobileDropDown.h"
#include "controls/widgets/MobileFormTextAreaItem.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXReadOnlyTA.h"
#include "controls/widgets/QTXTAFormItem.h"
#include "controls/widgets/QTXTextArea.h"
#include "platform/core/AuditConstants.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// One page of the choice and multi-line controls, built at the density in force.
struct Page {
    // Takes the size in pixels, already multiplied by the density. QVERIFY inside a constructor
    // leaves only the constructor, so a failed exposure is recorded while the caller carries on.
    explicit Page(QSize size)
    {
        const double s = StyleRegistry::instance().scaleFactor();
        root.resize(size);
        root.setAutoFillBackground(true);
        QPalette p = root.palette();
        p.setColor(QPalette::Window, QColor(0xF4F5F7));
        root.setPalette(p);
        new MobileMenuHost(&root);
        auto *column = new QVBoxLayout(&root);
        column->setContentsMargins(qRound(10 * s), qRound(10 * s), qRound(10 * s), qRound(10 * s));
        column->setSpacing(qRound(8 * s));

        prompt = new MobileDropDown;
        prompt->setLabelField(u"label"_s);
        prompt->setPrompt(u"Select"_s);
        prompt->setDataProvider(
            test::labelRecords({u"English (United States)"_s, u"Français"_s, u"Deutsch"_s}));
        prompt->setFixedSize(qRound(292 * s), qRound(42 * s));
        chosen = new MobileDropDown;
        chosen->setLabelField(u"label"_s);
        chosen->setDataProvider(test::labelRecords(
            {u"Two weeks"_s, u"One month"_s, u"A rather long profile name that is cut"_s}));
        // Picks the third label, the one too long for the box, so the cut text is part of the
        // picture.
        chosen->setSelectedIndex(2);
        chosen->setFixedSize(qRound(292 * s), qRound(42 * s));

        notes = new QTXTAFormItem;
        notes->setPrompt(u"Audit note"_s);
        notes->setRequired(true);
        notes->setText(u"The loading dock door was left open during the visit.\nSecond line of the note."_s);
        failed = new QTXTAFormItem;
        failed->setPrompt(u"Reason"_s);
        failed->setRequired(true);
        // Validated while still empty and required, which puts the item into its error state
        // before the first rendering.
        failed->validate();
        comment = new MobileFormTextAreaItem;
        comment->setPrompt(u"Comment"_s);
        comment->setText(u"Sent with the support request."_s);
        readOnly = new QTXReadOnlyTA;
        readOnly->setText(u"Predefined note: the facility keeps its cleaning records for twelve months "
                          "and shows them on request."_s);
        unchecked = new MobileCheckBox;
        unchecked->setChkTxt(u"Use Facility Address"_s);
        checked = new MobileCheckBox;
        checked->setChkTxt(u"Send the database"_s);
        checked->setSelected(true);

        // Two columns where the screen is wide enough, else the choices above the texts.
        auto *choices = new QVBoxLayout;
        auto *texts = new QVBoxLayout;
        for (QWidget *w : std::initializer_list<QWidget *>{prompt, chosen, readOnly, unchecked, checked})
            choices->addWidget(w);
        for (QWidget *w : std::initializer_list<QWidget *>{notes, failed, comment})
            texts->addWidget(w);
        choices->addStretch(1);
        texts->addStretch(1);
        // A wide page gets a new horizontal layout nested in the column; a tall one reuses the
        // column itself. The test against column below keeps a layout from being added to itself.
        // 1024 by 768 goes side by side, 360 by 640 stacks.
        auto *both = size.width() > size.height() ? static_cast<QBoxLayout *>(new QHBoxLayout) : column;
        if (both != column)
            column->addLayout(both);
        both->addLayout(choices);
        both->addLayout(texts);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // Commits the controls' pending values now, so the rendering does not depend on when they
        // would have done it themselves.
        for (auto *dd : {prompt, chosen})
            dd->validateNow();
        notes->validateNow();
        comment->validateNow();
        readOnly->validateNow();
        // Lets posted layout and paint work run before a caller measures geometry.
        QCoreApplication::processEvents();
    }

    QWidget root;
    MobileDropDown *prompt = nullptr;
    MobileDropDown *chosen = nullptr;
    QTXTAFormItem *notes = nullptr;
    QTXTAFormItem *failed = nullptr;
    MobileFormTextAreaItem *comment = nullptr;
    QTXReadOnlyTA *readOnly = nullptr;
    MobileCheckBox *unchecked = nullptr;
    MobileCheckBox *checked = nullptr;
};
} // namespace

class tst_ChoiceAndTextGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void renders_data();
    void renders();
};

void tst_ChoiceAndTextGallery::renders_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("density");
    QTest::newRow("phone") << QSize(360, 640) << 160;
    QTest::newRow("phone-320") << QSize(720, 1280) << 320;
    QTest::newRow("tablet") << QSize(1024, 768) << 160;
}

void tst_ChoiceAndTextGallery::renders()
{
    QFETCH(QSize, size);
    QFETCH(int, density);
    // The density and the constants come before Page, whose constructor multiplies by the scale in
    // force: at a scale of 2 a drop-down of 292 by 42 becomes 584 by 84.
    test::DensityScope scope(density);
    AuditConstants::setAppScaleFactor(density / 160.0);
    AuditConstants::setAppHeight(size.height());
    AuditConstants::setAppWidth(size.width());
    Page page(size);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    QCOMPARE(page.prompt->shownText(), u"Select"_s);
    QVERIFY(page.failed->isErrorShown());
    QImage closed = test::rendered(&page.root);
    test::keepScreenshot(closed, u"choice-and-text-"_s + name);
    // The failed item's frame is red, the filled one's grey, both white inside.
    const QRect failedArea = page.failed->textArea()->geometry().translated(page.failed->pos());
    // The frame runs outside the area, one frame margin above its top edge; the middle of that
    // edge is sampled.
    const QRgb red
        = closed.pixel(failedArea.center().x(), failedArea.top() - FormFrame::margin(density / 160.0));
    QVERIFY2(qRed(red) > 200 && qGreen(red) < 120, qPrintable(QString::number(red, 16)));
    QVERIFY(test::near(closed.pixel(failedArea.center()), qRgb(255, 255, 255)));
    // The checked mark is blue at its centre, left of the tick.
    const QPoint mark = page.checked->mapTo(&page.root,
        page.checked->chkMrk()->mapTo(page.checked,
            (page.checked->chkMrk()->markCentre() - QPointF(10 * density / 160.0, 0)).toPoint()));
    QVERIFY(test::near(closed.pixel(mark), 0x0087D9, 10));

    page.prompt->setFocus();
    QTest::mouseClick(page.prompt, Qt::LeftButton);
    MobileMenu *menu = page.prompt->dropDownMenu();
    // The menu takes time to open, so the state is polled rather than read once.
    QTRY_COMPARE(menu->state(), MobileMenu::State::Open);
    QImage open = test::rendered(&page.root);
    test::keepScreenshot(open, u"choice-and-text-menu-"_s + name);
    // The veil whitens the page above the list; the list's rows are grey.
    const QRect list = menu->list()->geometry();
    // A corner already lighter than 240 passes too, as a veil has little room left to whiten it.
    QVERIFY(qGray(open.pixel(5, 5)) > qGray(closed.pixel(5, 5)) || qGray(closed.pixel(5, 5)) > 240);
    QVERIFY(test::near(open.pixel(list.left() + 5, list.bottom() - 5), qRgb(0xEB, 0xEB, 0xEB)));
    // QRect::bottom() is top + height - 1, so a list that touches the page's lower edge ends at
    // height - 1.
    QCOMPARE(list.bottom(), page.root.height() - 1);
    // The factor is shared by the whole process; the next row or test must not inherit this one.
    AuditConstants::setAppScaleFactor(1);
}

QTEST_MAIN(tst_ChoiceAndTextGallery)
#include "tst_ChoiceAndTextGallery.moc"
