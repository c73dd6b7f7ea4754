/*
 * Drives the application's screens, pop-overs and windows at phone, tablet and desktop sizes and
 * gathers clipped texts, scaled icons and widgets beyond the sides. A typical test sets the
 * density and device state, fills a temporary storage with the demo data, registers view factories
 * on a navigator, then taps through the states and calls its local check lambda after each.
 * Findings collect in one list that is verified near the end, so a row reports them together.
 * Locale, styles and device state belong to the process, so they are set before a view is built
 * and put back afterwards.
 */
#include "answers/widgets/CamContainer.h"
#include "answers/widgets/PAAttachmentsRenderer.h"
#include "answers/widgets/PAPreDefNotedRenderer.h"
#include "answers/widgets/PolicyComp.h"
#include "answers/widgets/QTXAttachmentComp.h"
#include "answers/widgets/QTXImageViewer.h"
#include "answers/widgets/QTXPNEntryPopUp.h"
#include "answers/widgets/QTXPredefinedNotesComp.h"
#include "answers/widgets/QuestionPopOverView.h"
#include "calendar/widgets/CalendarActivityWindow.h"
#include "calendar/widgets/CalendarMaster.h"
#include "calendar/widgets/CalendarUnscheduledItemRenderer.h"
#include "calendar/widgets/CalendarUnscheduledPanel.h"
#include "calendar/widgets/CalendarVisitEditorWindow.h"
#include "calendar/widgets/CustomCalendarControlBar.h"
#include "calendar/widgets/DesktopCalendar.h"
#include "calendar/widgets/MobileCalendar.h"
#include "calendar/widgets/QTXCalendarView.h"
#include "calendar/widgets/QTXDesktopCalendarView.h"
#include "calendar/widgets/QTXScheduleCalendarPopOver.h"
#include "calendar/widgets/QTXSchedulerScreen.h"
#include "controls/PickerTestSupport.h"
#include "controls/widgets/DatePicker.h"
#include "controls/widgets/DateRange.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/MobileCheckBox.h"
#include "controls/widgets/MultiLineLabelItemRenderer.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXColouredVGroup.h"
#include "controls/widgets/QTXFormLabelledROTA.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXInfoPane.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "controls/widgets/QTXListItemRenderer.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "controls/widgets/QTXStyleableButton.h"
#include "controls/widgets/QTXVerticalList.h"
#include "controls/widgets/QTXViewBlocker.h"
#include "controls/widgets/QtxProgressBar.h"
#include "controls/widgets/ZVAlertDetailRenderer.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "database/DatabaseResponder.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "devserver/DemoData.h"
#include "devserver/DevServer.h"
#include "devserver/ServerDatabase.h"
#include "enrolment/AdminServerList.h"
#include "enrolment/PinDigest.h"
#include "enrolment/widgets/LoginView.h"
#include "enrolment/widgets/QTXActivationView.h"
#include "enrolment/widgets/QTXAdminLoginView.h"
#include "enrolment/widgets/QTXInitialLoginView.h"
#include "enrolment/widgets/QTXSetPinView.h"
#include "enrolment/widgets/ReportDownloader.h"
#include "home/widgets/QTXHomeAlertRenderer.h"
#include "home/widgets/QTXHomeView.h"
#include "home/widgets/QTXSynchronizeView.h"
#include "home/widgets/ZVAlertDetailView.h"
#include "legacy/perform/PerformQuestionRenderer.h"
#include "legacy/widgets/QTXTitleWindowSkin.h"
#include "legacy/widgets/QtxDropDownList.h"
#include "legacy/widgets/QtxSkinnableButton.h"
#include "legacy/widgets/QtxSkinnableRadioButton.h"
#include "legacy/widgets/QtxTabBarButton.h"
#include "legacy/widgets/QtxTitleWindow.h"
#include "legacy/widgets/StateSkin.h"
#include "legacy/widgets/ZorvikTextInput.h"
#include "perform/PerformAuditPackage.h"
#include "perform/PerformAuditPrepper.h"
#include "perform/PerformUtil.h"
#include "perform/QuestionListReads.h"
#include "perform/panels/NavigationContainer.h"
#include "perform/panels/NavigationSectionRenderer.h"
#include "perform/panels/NavigationTree.h"
#include "perform/panels/QTXNavPopOverView.h"
#include "perform/panels/QTXRelatedDocsComp.h"
#include "perform/panels/QTXRelatedDocsPopOverView.h"
#include "perform/widgets/PAQuestionViewNew.h"
#include "perform/widgets/PASectionView.h"
#include "perform/widgets/QTXQuestionDetailViewPopOver.h"
#include "perform/widgets/QTXQuestionOptions.h"
#include "platform/camera/FakeFrameSource.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/core/StoragePaths.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/EmbeddedFonts.h"
#include "platform/ui/EmbeddedIcons.h"
#include "reports/widgets/CustomReportInstallWindow.h"
#include "review/ReviewAuditPackage.h"
#include "review/widgets/PAQuestionRenderer.h"
#include "review/widgets/PAQuestionView.h"
#include "review/widgets/RAMainView.h"
#include "scoring/widgets/ScoreGradeWaitWindow.h"
#include "search/panels/QTXSearchPopOverView.h"
#include "search/widgets/AuditSearchResults.h"
#include "search/widgets/AuditSearcher.h"
#include "search/widgets/AuditSearcherSkin.h"
#include "search/widgets/QTXAuditSearchComp.h"
#include "search/widgets/QTXHomeSearchView.h"
#include "search/widgets/QTXSearchAuditPopOver.h"
#include "settings/QueryPagePassword.h"
#include "settings/ReportFontDownload.h"
#include "settings/widgets/AdminPage.h"
#include "settings/widgets/CustomReportFontDownloadWindow.h"
#include "settings/widgets/PreferencesWindow.h"
#include "settings/widgets/QTXContactSupportView.h"
#include "settings/widgets/QTXSettingView.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/HomeIcon.h"
#include "shell/widgets/InterfaceLocale.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/PlaceholderView.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "shell/widgets/QTXBusyIndicBlocker.h"
#include "shell/widgets/QTXMobileView.h"
#include "shell/widgets/QTXPopOverView.h"
#include "shell/widgets/QtxActionBar.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/NorvanHolder.h"
#include "state/PreferencesHolder.h"
#include "submission/widgets/ActualTimesPane.h"
#include "submission/widgets/QTXAddContactPopOverView.h"
#include "submission/widgets/ReportWaitWindow.h"
#include "submission/widgets/SubmitAuditWindow.h"
#include "submission/widgets/VisitSignature.h"
#include "support/EventSpy.h"
#include "support/PerformDatabase.h"
#include "support/RecordingFileChooser.h"
#include "support/RenderChecks.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"
#include "sync/ResumableDownloaderClient.h"
#include "visit/widgets/AuditDetailView.h"
#include "visit/widgets/PVMainView.h"
#include "visit/widgets/PerformVisitListRenderer.h"
#include "visit/widgets/QTXCARDocsPopOverView.h"
#include "visit/widgets/QTXViewVisitAuditIem.h"
#include "visit/widgets/QTXViewVisitDocsRenderer.h"
#include "visit/widgets/QTXViewVistDocscomp.h"
#include "visit/widgets/VisitMainView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// A plain screen with a title and nothing of its own below it, used as a host for panels and as a
// background whose texts are known.
class TitledView : public QTXMobileView
{
public:
    explicit TitledView(const QString &name) { setTitle(name); }
};

// The controls' deferred commits and the layouts they ask for settled, the
// navigator's screenshot kept; what is clipped, scaled, or (among the widgets
// `checked` takes) outside the screen's width.
QStringList settledScreenProblems(QtxViewNavigator &nav, const QString &what, const QString &tag,
    const std::function<bool(QWidget *)> &checked)
{
    // The order matters. The first pass runs the controls' deferred commits, which may post layout
    // requests; those are then sent at once; the last pass runs what the new layouts caused.
    // Measuring earlier would judge labels by their old sizes.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // The picture is kept before anything is judged, so a row with problems still leaves an image
    // to look at. The tag carries size, density and, in some tests, language, which keeps the rows
    // from overwriting each other.
    test::keepScreenshot(test::rendered(&nav), what + u'-' + tag);
    QStringList problems;
    // Both lists cover the whole navigator, title bar included, while the width check further down
    // looks at descendants of the active screen alone. Each finding gets the step's name in front,
    // since one row gathers findings from many steps.
    for (const QString &p : test::clippedLabels(&nav) + test::scaledIcons(&nav))
        problems.append(what + u": "_s + p);
    // A row of another language shows its texts in that language's faces; data in
    // another script (a Thai facility name in English) is the system's to draw.
    if (ResourceManager::instance().localeChain().value(0) != u"en_US"_s) {
        for (const QString &p : test::uncoveredCharacters(&nav))
            problems.append(what + u": "_s + p);
    }
    for (QWidget *w : nav.activeView()->findChildren<QWidget *>()) {
        // isVisibleTo() asks whether the widget would show if the navigator did, so controls on
        // hidden tabs and in closed panes are skipped. The caller's filter comes second and picks
        // the widget types that are expected to stay within the width.
        if (!w->isVisibleTo(&nav) || !checked(w))
            continue;
        // QRect::right() is the last column inside the rectangle, hence the >=: in a navigator 360
        // wide, a widget at 0 that is 360 wide ends at 359 and passes, and one pixel more is
        // reported. Top and bottom are not tested, because scrolled content may well lie below the
        // fold.
        const QRect inNav(w->mapTo(&nav, QPoint(0, 0)), w->size());
        if (inNav.left() < 0 || inNav.right() >= nav.width())
            problems.append(what + u": "_s + QString::fromLatin1(w->metaObject()->className()) + u' '
                + w->objectName() + u" outside the screen"_s);
    }
    return problems;
}

// A device of the density class with a screen of the logical size, turned as the size is; its size in pixels.
QSize useTurnedDevice(const QSize &logical, int density)
{
    // The density is set first because it yields the pixel size from which the orientation is
    // read. The comparison is strict, so a square screen would count as portrait. Views read the
    // orientation from AuditConstants, so this has to run before they are built.
    const QSize size = test::useDensity(logical, density);
    AuditConstants::setAppOrientation(QString(
        size.width() > size.height() ? AuditConstants::LANDSCAPE_MODE : AuditConstants::PORTRAIT_MODE));
    return size;
}

// The stand-in server's demo data as the live file of a device's storage; why not, otherwise.
QString writeDemoDeviceFile(const test::TestStorage &storage)
{
    // Works in two steps: a server database is filled from the built-in demo folder, then a user's
    // file is built from it under the name a Database opens in that storage. Call it before a
    // Database is made on the storage, or that one would not start from the demo data.
    ServerDatabase server;
    QString error;
    if (!server.create(storage.filePath(u"server"_s), DemoData::builtInFolder(), &error)
        || !server.buildUserFile(storage.filePath(QString::fromLatin1(Database::LIVE_FILE)), &error))
        return error.isEmpty() ? u"the demo file was not built"_s : error;
    // An empty result tells the caller that the file is in place.
    return {};
}

// The columns of a fit table: the screen's logical size, its density class and the language.
void addFitColumns()
{
    // Rows stream their values in this order: size, density, language. A test may fetch fewer
    // columns than the table has, as the English-only tests do with the locale, but a row must
    // fill all three.
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<int>("density");
    QTest::addColumn<QString>("locale");
}

// English on a phone and a tablet at each density class.
void addEnglishRows()
{
    // Three densities with two sizes give six rows. The sizes are logical, so the same phone
    // appears at each class with more pixels, which brings out sizes that were not scaled or were
    // rounded badly.
    for (int density : {160, 240, 320}) {
        QTest::addRow("phone-%d", density) << QSize(360, 640) << density << u"en_US"_s;
        QTest::addRow("tablet-%d", density) << QSize(1024, 768) << density << u"en_US"_s;
    }
}

// English on both sizes in both orientations at each density class.
void addTurnedEnglishRows()
{
    // Three densities, two sizes and two orientations give twelve rows. Rows are named by size,
    // not by device: transposing 360 x 640 gives the row 640x360, and the names stay distinct.
    for (int density : {160, 240, 320}) {
        for (const QSize &logical : {QSize(360, 640), QSize(1024, 768)}) {
            QTest::addRow("%dx%d-%d", logical.width(), logical.height(), density)
                << logical << density << u"en_US"_s;
            const QSize turned = logical.transposed();
            QTest::addRow("%dx%d-%d", turned.width(), turned.height(), density)
                << turned << density << u"en_US"_s;
        }
    }
}

// Every other language on a phone at 240; the longest texts (Hungarian), Thai,
// Japanese and right to left (Hebrew) also on a tablet at both ends of the density range.
void addLocaleRows()
{
    // Eleven languages at one phone size, then four of them on a tablet at two densities: 11 + 4 x
    // 2 = 19 rows. English is left out because the callers add it through the English rows first;
    // a second set would repeat them.
    for (const char *locale :
        {"es_ES", "ja_JP", "ko_KR", "th_TH", "zh_CN", "pt_PT", "he_IL", "cz_CZ", "pl_PL", "hu_HU", "ro_RO"})
        QTest::addRow("%s-360x640-240", locale) << QSize(360, 640) << 240 << QString::fromLatin1(locale);
    for (const char *locale : {"he_IL", "th_TH", "ja_JP", "hu_HU"}) {
        for (int density : {160, 320}) {
            QTest::addRow("%s-1024x768-%d", locale, density)
                << QSize(1024, 768) << density << QString::fromLatin1(locale);
        }
    }
}

} // namespace

// Holds the fit tests, nearly all of them table-driven: the function ending in _data fills the
// rows, and the test of the same name runs once per row. A row that fails returns from the middle
// of the test, so whatever must be undone regardless of the outcome belongs in cleanup(), not at
// the end of a test body.
class tst_ShellScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void cleanup()
    {
        // Runs after each row, also after one that stopped at a failed check. The alert, the
        // interface language, the style density and the scale factor outlive the widgets of a row,
        // and the next row would be measured with them if they stayed.
        AlertManager::closeAlert();
        InterfaceLocale::apply(u"en_US"_s);
        StyleRegistry::instance().setDensityClass(160);
        AuditConstants::setAppScaleFactor(1);
    }

    void screensFitTheirTexts_data();
    void screensFitTheirTexts();
    void longAlertKeepsItsButtonsInTheBox_data();
    void longAlertKeepsItsButtonsInTheBox();
    void unstyledTextUsesTheApplicationFace();
    void enrolmentScreensFitTheirTexts_data();
    void enrolmentScreensFitTheirTexts();
    void homeAndAlertListFitTheirTexts_data();
    void homeAndAlertListFitTheirTexts();
    void placeholderLeadsBackUnlessFirst_data();
    void placeholderLeadsBackUnlessFirst();
    void performScreensFitTheirTexts_data();
    void performScreensFitTheirTexts();
    void questionPanelFitsItsTexts_data();
    void questionPanelFitsItsTexts();
    void questionScreenFitsItsTexts_data();
    void questionScreenFitsItsTexts();
    void visitViewFitsItsTexts_data();
    void visitViewFitsItsTexts();
    void performVisitScreensFitTheirTexts_data();
    void performVisitScreensFitTheirTexts();
    void calendarScreensFitTheirTexts_data();
    void calendarScreensFitTheirTexts();
    // Qt Test looks for a data function by the test's own name, so a test that shares a table
    // needs this small forwarder. The shared table has a locale column too, which the test simply
    // does not fetch.
    void reportInstallWindowFitsItsTexts_data() { screensFitTheirTexts_data(); }
    void reportInstallWindowFitsItsTexts();
    void reviewScreenFitsItsTexts_data() { screensFitTheirTexts_data(); }
    void reviewScreenFitsItsTexts();
    void desktopCalendarFitsItsTexts_data();
    void desktopCalendarFitsItsTexts();
    void searchScreensFitTheirTexts_data() { screensFitTheirTexts_data(); }
    void searchScreensFitTheirTexts();
    void evidencePopOverFitsItsTexts_data()
    {
        addFitColumns();
        addTurnedEnglishRows();
    }
    void evidencePopOverFitsItsTexts();
    void firstGenerationRowFitsItsTexts_data() { screensFitTheirTexts_data(); }
    void firstGenerationRowFitsItsTexts();
    void themeSkinsFitTheirTexts_data()
    {
        addFitColumns();
        addEnglishRows();
    }
    void themeSkinsFitTheirTexts();
};

void tst_ShellScreens::screensFitTheirTexts_data()
{
    addFitColumns();
    addEnglishRows();
}

void tst_ShellScreens::screensFitTheirTexts()
{
    // The locale column of the shared table is not fetched: its rows are English throughout, and
    // cleanup() puts the language back to English after each row.
    QFETCH(QSize, logical);
    QFETCH(int, density);
    const double scale = density / 160.0;
    const QSize size = test::useDensity(logical, density);
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density);
    QStringList problems;
    // Unlike settledScreenProblems(), this takes a root of its own, which lets the same steps
    // judge other widgets than a navigator. It looks for clipped labels and scaled icons and
    // leaves the screen's sides alone.
    auto check = [&](QWidget *root, const QString &what) {
        QCoreApplication::processEvents();
        test::keepScreenshot(test::rendered(root), what + u'-' + tag);
        for (const QString &p : test::clippedLabels(root) + test::scaledIcons(root))
            problems.append(what + u": "_s + p);
    };

    QtxViewNavigator nav;
    // Without a slide the pushed screen is in place at once, so the first picture shows it at rest
    // and not partly off the side.
    nav.setTransitionDuration(0);
    nav.registerView(
        u"Settings"_s, [] { return new TitledView(u"Contact Support and Device Diagnostics"_s); });
    nav.resize(size);
    nav.show();
    nav.pushView(u"Settings"_s);
    QTXMobileView *screen = nav.activeView();
    QVERIFY(screen);
    check(&nav, u"navigator"_s);
    {
        // The title bar's skin fills the bar behind its groups.
        const QColor bar = StyleRegistry::instance().color(u"QtxActionBar"_s, u"bgColor"_s, QColor(0x1F2A36));
        // Row 1 of the bar, at mid-width, lies above the title text and away from the icons, so
        // the pixel is the skin's own fill. A skin that left its background to the widget below
        // would fail here.
        QVERIFY(test::near(test::rendered(&nav).pixel(size.width() / 2, 1), bar.rgb()));
    }
    // Too long for a phone's bar: the title ends in an ellipsis and keeps its whole text.
    QCOMPARE(nav.actionBar()->title(), u"Contact Support and Device Diagnostics"_s);
    // Compares two facts for equality, so it checks both ways: at 360 wide the shown text must end
    // in the ellipsis character, and at 1024 wide it must not. The width is the logical one, which
    // keeps the limit of 600 the same at each density.
    QCOMPARE(nav.actionBar()->titleDisplay()->text().endsWith(QChar(0x2026)), logical.width() < 600);

    // The auxiliary button is asked for as well, so the alert is measured with two buttons side by
    // side, the tighter of its layouts on a phone.
    AlertManager::showAlert({.title = u"Save failed"_s,
        .message = u"The visit could not be saved. Check the storage of the device and try again."_s,
        .host = screen,
        .showAux = true});
    check(&nav, u"alert"_s);
    AlertManager::closeAlert();

    {
        // The manager keeps one overlay, made at the density of its first use, for the process;
        // a fresh one shows this row's density.
        const QRgb under = test::rendered(&nav).pixel(size.width() / 2, size.height() - 3);
        QTXBusyIndicBlocker busy(screen);
        busy.setMsgTxt(u"Saving Info...\nPlease Wait..."_s);
        busy.setIsOn(true);
        busy.validateNow();
        busy.show();
        check(&nav, u"busy"_s);
        // The message is set in 20 design pixels: 20 at class 160, 30 at 240 and 40 at 320.
        QCOMPARE(busy.messageLabel()->font().pixelSize(), qRound(20 * scale));
        // Black at three quarters over the screen.
        const QRgb dimmed = test::rendered(&nav).pixel(size.width() / 2, size.height() - 3);
        // Black at three quarters leaves a quarter of each channel: a channel of 240 becomes 240 /
        // 4 = 60. The tolerance of 3 takes up the rounding of the blend. The overlay is destroyed
        // at the end of this block, before the panel below is opened.
        QVERIFY(test::near(dimmed, qRgb(qRed(under) / 4, qGreen(under) / 4, qBlue(under) / 4), 3));
    }

    // The panel is a local object that open() gives to the screen as a child. It is declared after
    // the navigator and so destroyed first, which takes it off the screen's child list; the other
    // order would have the screen delete an object that lives on the stack.
    QTXPopOverView panel;
    panel.setSlideDuration(0);
    auto *panelLayout = new QVBoxLayout(&panel);
    auto *pane = new QTXInfoPane;
    pane->setTitleText(u"Facility Information"_s);
    // Short and long values are mixed on purpose of the check: the address has to wrap on a phone,
    // and the row has to grow with it, or clippedLabels() reports the cut text.
    pane->setContentArray({{u"Facility Name:"_s, u"North Dock Warehouse 4"_s},
        {u"Address:"_s, u"Unit 12, North Dock Industrial Estate, 14 Harbour Road, Eastport EP4 9QT"_s},
        {u"Visit date:"_s, u"4 May 2026"_s}});
    panelLayout->addWidget(pane);
    auto *bar = new QtxProgressBar;
    bar->setProgress(40, 100);
    panelLayout->addWidget(bar);
    auto *list = new QTXVerticalList;
    for (const QString &text : {u"Temperature log kept for every cold room"_s,
             u"Pest control records of the last three months are on site and signed by the contractor"_s,
             u"Hand washing stations"_s, u"Fire exits kept clear"_s, u"First aid kit stocked and in date"_s,
             u"Chemicals stored apart from food"_s, u"Staff trained in allergen handling"_s,
             u"Waste bins lidded and emptied daily"_s, u"Thermometers calibrated within the last year"_s}) {
        // The renderer is given the row's density when it is built, so rows made for another class
        // would be laid out at the wrong scale.
        auto *row = new MultiLineLabelItemRenderer(density);
        row->setText(text);
        list->addRow(row);
    }
    // Enough rows that the list scrolls on every size, so its bar is drawn too.
    for (int i = 1; i <= 30; ++i) {
        auto *row = new MultiLineLabelItemRenderer(density);
        row->setText(u"Storage area %1 checked"_s.arg(i));
        list->addRow(row);
    }
    panelLayout->addWidget(list, 1);
    panel.open(QTXPopOverView::DIRECTION_RIGHT, {}, screen);
    QTRY_VERIFY(panel.isOpen());
    check(&nav, u"panel"_s);
    const QImage shown = test::rendered(&nav);
    // A point 6 design pixels in from the header's right edge, at half its height: 12 pixels in at
    // class 320. Taken from the header's real size and mapped into the navigator, it follows the
    // header wherever the panel's layout puts it.
    const QPoint inHeader = pane->header()->mapTo(
        &nav, QPoint(pane->header()->width() - qRound(6 * scale), pane->header()->height() / 2));
    QVERIFY(test::near(shown.pixel(inHeader), qRgb(0x2E, 0x89, 0xC2)));

    {
        // The drawn home symbol: the house's wall is filled, the sky beside the roof is not.
        QWidget backdrop;
        backdrop.setAutoFillBackground(true);
        QPalette dark = backdrop.palette();
        dark.setColor(QPalette::Window, QColor(0x1F2A36));
        backdrop.setPalette(dark);
        auto *icon = new HomeIcon(&backdrop);
        const int side = qRound(32 * scale);
        // The icon reports its size in scaled pixels: 32 design pixels are 48 at class 240 and 64
        // at 320. The probes below rely on the drawing filling exactly this square.
        QCOMPARE(icon->sizeHint(), QSize(side, side));
        icon->setGeometry(0, 0, side, side);
        backdrop.resize(side, side);
        const QImage home = test::rendered(&backdrop);
        test::keepScreenshot(home, u"homeicon-"_s + tag);
        // Converts a point on the symbol's 32 x 32 grid to a pixel. At class 240 the side is 48,
        // so (10, 24) becomes (15, 36). The same three probes therefore hit the same parts of the
        // drawing at each density.
        const auto at
            = [&](double x, double y) { return home.pixel(qRound(x * side / 32), qRound(y * side / 32)); };
        QVERIFY(test::near(at(10, 24), qRgb(0xFF, 0xFF, 0xFF)));
        // The low middle of the house is left open, so the backdrop shows through it there just as
        // it does in the sky.
        QVERIFY(test::near(at(16, 26), qRgb(0x1F, 0x2A, 0x36)));
        QVERIFY(test::near(at(4, 6), qRgb(0x1F, 0x2A, 0x36)));
    }

    // Checked at the end and joined, so one run of a row names the problems of its alert, busy
    // overlay and panel together and does not stop at the first.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
}

void tst_ShellScreens::longAlertKeepsItsButtonsInTheBox_data()
{
    screensFitTheirTexts_data();
}

void tst_ShellScreens::longAlertKeepsItsButtonsInTheBox()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    const QSize size = test::useDensity(logical, density);
    QTXMobileView screen;
    screen.resize(size);
    screen.show();
    QStringList messages;
    // Thirty numbered messages, none short, make a text taller than the screen on a phone as well
    // as on a tablet, which forces the alert to scroll instead of growing.
    for (int i = 1; i <= 30; ++i)
        messages.append(
            u"Question %1 of the section Cold storage needs an answer before the audit can be signed."_s.arg(
                i));
    // The title is too long for one line and the auxiliary button is shown, so title, list and
    // buttons compete for height at once. That is the case in which a box that simply grew would
    // push its buttons out.
    AlertManager::showAlerts(messages,
        {.title
            = u"The audit cannot be submitted yet because some questions of the audit are still unanswered"_s,
            .host = &screen,
            .isError = false,
            .isInfo = true,
            .buttonLabel = u"Yes"_s,
            .showAux = true});
    QTXAlertPopUp *alert = AlertManager::currentPopUp();
    QVERIFY(alert);
    QCoreApplication::processEvents();
    test::keepScreenshot(test::rendered(&screen),
        u"alert-long-%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density));

    // However long the list, the box stays on the screen and both buttons stay in it, below the message.
    const QRect box = alert->box()->geometry();
    // The box is a child of the alert, so its geometry is already in the alert's coordinates and
    // needs no mapping.
    QVERIFY(alert->rect().contains(box));
    for (QWidget *button :
        {static_cast<QWidget *>(alert->button()), static_cast<QWidget *>(alert->auxButton())}) {
        QVERIFY(button->isVisibleTo(alert));
        // A button may sit several layouts deep inside the box, so its corner is mapped into the
        // box first; its own geometry is relative to its nearest parent.
        const QRect inBox(button->mapTo(alert->box(), QPoint(0, 0)), button->size());
        QVERIFY2(
            alert->box()->rect().contains(inBox), qPrintable(u"button %1 outside the box"_s.arg(inBox.y())));
    }
    // A widget in a scroll area is parented to the viewport, and the viewport to the area, so two
    // steps up from the label lead to the scroll area. The cast further down confirms that this is
    // what was reached.
    QWidget *area = alert->messageLabel()->parentWidget()->parentWidget();
    const QRect areaInBox(area->mapTo(alert->box(), QPoint(0, 0)), area->size());
    const QRect buttonInBox(alert->button()->mapTo(alert->box(), QPoint(0, 0)), alert->button()->size());
    QVERIFY(areaInBox.bottom() < buttonInBox.top());
    // The buttons and the title must not squeeze the list to nothing: at least one line of the
    // message has to stay readable.
    QVERIFY(area->height() >= alert->messageLabel()->fontMetrics().lineSpacing());
    // The scrolled lines wrap short of the scroll bar.
    auto *scroller = qobject_cast<QScrollArea *>(area);
    QVERIFY(scroller && scroller->verticalScrollBar()->isVisible());
    // The viewport excludes the scroll bar's strip. A label wider than it would run its line ends
    // under the bar or off to the side.
    QVERIFY(alert->messageLabel()->width() <= scroller->viewport()->width());
    // The title shows its first three lines, from the top, and wraps before the close icon.
    QLabel *title = alert->titleLabel();
    QCOMPARE(title->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
    QVERIFY(title->height() <= title->fontMetrics().lineSpacing() * 3);
    // The title is as high as its text needs, up to three lines, less one pixel for rounding. With
    // a line spacing of 20, a text that wraps to four lines gives min(80, 60) - 1 = 59, and one of
    // two lines gives 39. With the upper bound above, a long title is held between 59 and 60.
    QVERIFY(title->height()
        >= qMin(title->heightForWidth(title->width()), title->fontMetrics().lineSpacing() * 3) - 1);
    // The limit is the drawn icon, not the button around it: the button may be larger than its
    // icon, and iconRect() is relative to the button, so its left edge is added to the button's
    // position in the box.
    const int textRight = title->mapTo(alert->box(), QPoint(title->width(), 0)).x();
    QVERIFY(textRight <= alert->closeButton()->geometry().left() + alert->closeButton()->iconRect().left());
}

void tst_ShellScreens::enrolmentScreensFitTheirTexts_data()
{
    screensFitTheirTexts_data();
    addLocaleRows();
}

void tst_ShellScreens::enrolmentScreensFitTheirTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    QFETCH(QString, locale);
    const QSize size = test::useDensity(logical, density);
    // English rows keep the plain tag and other languages add theirs, so the pictures of
    // 360x640@240 in two languages do not share a name.
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density)
        + (locale == u"en_US"_s ? QString() : u'-' + locale);
    // The language is applied before the views are built, so texts set in their constructors
    // already come out in it.
    InterfaceLocale::apply(locale);

    // A stored user for the PIN login to show.
    test::TestStorage storage;
    // Empties the process-wide holders before they are told to follow this database; a user left
    // from another row would otherwise show up on the login screens.
    NorvanHolder::resetForTesting();
    Database db(storage.path());
    NorvanHolder::follow(db);
    {
        DatabaseResponder responder;
        // The spy is made before init() is called, so the result cannot slip past it. Opening is
        // finished when the event arrives, and only then is the user written.
        EventSpy<DatabaseEvent> opened(&responder, DatabaseEvent::RESULT_EVENT);
        db.init(&responder);
        QVERIFY(opened.wait());
        db.initializeUsers(u"JDOE"_s, PinDigest(1000).hash(u"1234"_s), u"https://sync.example.org/amf"_s,
            u"en_US"_s, u"ZRV-DEMO-2024"_s, u"TWOWEEKS"_s);
        // The user is stored through queued writes. The PIN screen reads that user, so the writes
        // have to be finished before a screen is pushed.
        QVERIFY(db.waitForWrites());
    }

    Session session(db);
    // Declared after the database and the session, so it is destroyed before them. The factories
    // capture both by reference and the screens use them for as long as they live.
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    const QVariantMap initial{{u"mode"_s, u"INITIAL"_s}, {u"url"_s, u"https://sync.example.org/amf"_s}};
    const QVariantMap verify{{u"mode"_s, u"VERIFY"_s}, {u"username"_s, u"JDOE"_s}};
    nav.registerView(u"activation"_s, [&db, &session] { return new QTXActivationView(db, session); });
    nav.registerView(u"login"_s, [&db, &session] { return new QTXInitialLoginView(db, session); });
    nav.registerView(u"setPin"_s, [&db, &session] { return new QTXSetPinView(db, session, 1000); });
    nav.registerView(u"pinLogin"_s, [&db] { return new LoginView(db, Clock::system()); });
    nav.registerView(u"reportInstall"_s, [] { return new ReportDownloader; });
    nav.registerView(u"home"_s, [&db, &session] { return new QTXHomeView(db, session); });
    nav.registerView(u"contactSupport"_s, [&db, &session] { return new QTXContactSupportView(db, session); });
    nav.registerView(u"sync"_s, [&db, &session] { return new QTXSynchronizeView(db, session); });
    test::RecordingFileChooser files;
    nav.registerView(u"admin"_s, [&db, &session, &files] {
        return new QTXAdminLoginView(db, session, AdminServerList::delivered(), files);
    });
    const QString queryPassword = u"Query-Page 9"_s;
    // The page is given the digest and the test keeps the plain password to type in later, so the
    // login step goes through the page's own comparison.
    const QString storedQueryPassword = QueryPagePassword::digest(queryPassword, 1000);
    ManualClock clock;
    nav.registerView(u"adminPage"_s, [&] { return new AdminPage(db, storedQueryPassword, clock); });
    // The settings screen with every tile its switches can show; no download is started.
    QNetworkAccessManager network;
    // Nothing is expected to answer at this local address, so the download can be started and its
    // working state shown without a server. The holder is handed to the settings screen by pointer
    // and has to outlast it.
    ReportFontDownload fontDownload(QUrl(u"http://127.0.0.1:9"_s), new ResumableDownloaderClient(&network));
    nav.registerView(u"settings"_s, [&db, &fontDownload] {
        return new QTXSettingView(&db, {.fontDownload = &fontDownload, .fonts = true, .preferences = true});
    });
    nav.resize(size);
    nav.show();

    QStringList problems;
    // The filter names the form fields and action buttons alone, the widgets stretched to the
    // column's width and so the first to stick out.
    auto check = [&](const QString &what) {
        // Every control of the column lies within the screen's width.
        problems += settledScreenProblems(nav, what, tag, [](QWidget *w) {
            return qobject_cast<QTXFormTiLabelled *>(w) || qobject_cast<QTXActionButton *>(w);
        });
    };

    nav.pushView(u"activation"_s, initial);
    auto *activation = qobject_cast<QTXActivationView *>(nav.activeView());
    check(u"activation"_s);
    // With the red status line of an empty code.
    QTest::mouseClick(activation->activateButton(), Qt::LeftButton);
    QVERIFY(activation->statusLine()->isVisible());
    check(u"activation-status"_s);
    nav.pushView(u"login"_s, initial);
    check(u"login"_s);
    // The same screen is pushed again with other data: the mode in the map decides which of its
    // forms is built, and both have texts to fit.
    nav.pushView(u"login"_s, verify);
    check(u"login-verify"_s);
    nav.pushView(u"setPin"_s, QVariantMap{{u"mode"_s, u"SET"_s}, {u"username"_s, u"JDOE"_s}});
    check(u"setpin"_s);
    nav.pushView(u"pinLogin"_s, QVariantMap{});
    auto *pinLogin = qobject_cast<LoginView *>(nav.activeView());
    // One digit against a stored PIN of four, so the login is refused and the status line appears.
    // That line is what this step wants to measure.
    QTest::keyClicks(pinLogin->pinField()->nativeInput(), u"9"_s);
    QTest::mouseClick(pinLogin->loginButton(), Qt::LeftButton);
    QVERIFY(pinLogin->statusLine()->isVisible());
    check(u"pinlogin-wrong"_s);
    nav.pushView(u"reportInstall"_s);
    check(u"reportinstall"_s);
    // Home lays its tiles out for the application's width and orientation.
    AuditConstants::setAppWidth(size.width());
    AuditConstants::setAppOrientation(QString(
        size.width() > size.height() ? AuditConstants::LANDSCAPE_MODE : AuditConstants::PORTRAIT_MODE));
    nav.pushView(u"home"_s);
    check(u"home"_s);
    nav.pushView(u"contactSupport"_s);
    auto *support = qobject_cast<QTXContactSupportView *>(nav.activeView());
    check(u"contactsupport"_s);
    // The settings tools' strip is a title bar of their own, full width, 20 design pixels high.
    const auto checkStrip = [&nav, density](const QString &name) {
        const QtxActionBar *strip = nav.activeView()->findChild<QtxActionBar *>(name);
        QVERIFY(strip && strip->isVisibleTo(&nav));
        QCOMPARE(strip->height(), qRound(20 * density / 160.0));
        QCOMPARE(strip->width(), nav.activeView()->width());
        QCOMPARE(strip->mapTo(nav.activeView(), QPoint(0, 0)), QPoint(0, 0));
        QVERIFY(strip->title().isEmpty());
        // A plain grey strip under the title bar, not a second title bar.
        const QImage drawn = test::rendered(&nav);
        const QPoint middle = strip->mapTo(&nav, strip->rect().center());
        QVERIFY(test::near(drawn.pixel(middle), qRgb(0xB1, 0xB2, 0xB1)));
    };
    checkStrip(u"greyBar"_s);
    // With the red line of a request that could not go: there is no log to send.
    QFile::remove(StoragePaths::filePath(u"log.txt"_s));
    QTest::mouseClick(support->sendButton(), Qt::LeftButton);
    // The refusal comes back later than the tap, so the text is polled. It is compared with the
    // row's own language, and by its beginning, which allows a reason to follow.
    QTRY_VERIFY(support->statusLine()->text().startsWith(
        ResourceManager::instance().getString(u"ContactSupportNotSent"_s)));
    QVERIFY(support->statusLine()->isVisible());
    check(u"contactsupport-failed"_s);
    nav.pushView(u"sync"_s);
    check(u"sync"_s);
    nav.pushView(u"settings"_s);
    auto *settings = qobject_cast<QTXSettingView *>(nav.activeView());
    check(u"settings"_s);
    checkStrip(u"actionBar"_s);
    // The tool windows, each over the screen as its tile opens it.
    QTest::mouseClick(settings->controlItems()->btnFonts(), Qt::LeftButton);
    // The tile opens the window in the same call, so it is checked at once, while closing is
    // awaited: the window goes away in a later event.
    QVERIFY(settings->fontWindow());
    check(u"settings-font"_s);
    // Downloading, with the host unreachable, shows the message and the progress until it fails.
    QTest::mouseClick(settings->fontWindow()->downloadButton(), Qt::LeftButton);
    QCOMPARE(settings->fontWindow()->currentState(), QString(CustomReportFontDownloadWindow::STATE_DOWNLOAD));
    check(u"settings-font-downloading"_s);
    QTest::mouseClick(settings->fontWindow()->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!settings->fontWindow());
    QTest::mouseClick(settings->controlItems()->btnPreferences(), Qt::LeftButton);
    QVERIFY(settings->preferencesWindow());
    check(u"settings-preferences"_s);
    // A drop-down of the window open over the screen, its wheel and close button in sight.
    QTest::mouseClick(settings->preferencesWindow()->calendarList()->openButton(), Qt::LeftButton);
    QVERIFY(settings->preferencesWindow()->calendarList()->isOpen());
    check(u"settings-preferences-dropdown"_s);
    // The open drop-down lies over the window's own buttons, so it is closed first; otherwise the
    // tap meant for Cancel would not be one a user could make.
    QTest::mouseClick(settings->preferencesWindow()->calendarList()->closeButton(), Qt::LeftButton);
    QTest::mouseClick(settings->preferencesWindow()->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!settings->preferencesWindow());
    // The width and orientation were set for the home screen. They are taken back here so that the
    // admin screens after it do not start from them.
    AuditConstants::resetDeviceState();
    nav.pushView(u"admin"_s, QVariantMap{});
    check(u"adminlogin"_s);
    // Its three buttons sit below the fold of a phone.
    auto *adminScroller = nav.activeView()->findChild<QScrollArea *>();
    QVERIFY(adminScroller);
    adminScroller->verticalScrollBar()->setValue(adminScroller->verticalScrollBar()->maximum());
    check(u"adminlogin-end"_s);
    nav.pushView(u"adminPage"_s);
    auto *page = qobject_cast<AdminPage *>(nav.activeView());
    check(u"adminpage-login"_s);
    QTest::keyClicks(page->passwordInput(), queryPassword);
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    QTest::keyClicks(page->queryInput(), u"SELECT * FROM users"_s);
    // The spy is set up between typing and tapping. The statement may finish inside the click, in
    // which case the signal is already counted and wait() would time out; hence the check of the
    // count first.
    QSignalSpy done(page, &AdminPage::statementDone);
    QTest::mouseClick(page->executeButton(), Qt::LeftButton);
    QVERIFY(done.count() == 1 || done.wait(5000));
    // The sizing group keeps between half and nine tenths of the page.
    const QWidget *group = page->sizingGroup();
    // On a page 360 wide the group must be between 180 and 324 wide; the height is bound in the
    // same way. Integer division is exact enough, as the limits may be off by less than a pixel.
    QVERIFY(group->width() >= page->width() / 2 && group->width() <= page->width() * 9 / 10);
    QVERIFY(group->height() >= page->height() / 2 && group->height() <= page->height() * 9 / 10);
    check(u"adminpage-normal"_s);

    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    // Takes the screens off the stack while the database, the session and the other objects they
    // use still exist, then runs the events this caused. The writes still queued are finished
    // before the storage is removed, and the holders are emptied last so that the next row starts
    // without this user.
    nav.popAll(false);
    QCoreApplication::processEvents();
    db.waitForWrites();
    NorvanHolder::resetForTesting();
}

void tst_ShellScreens::unstyledTextUsesTheApplicationFace()
{
    // The blocker's label names no style: it takes the application's face, not the platform's.
    QTXMobileView screen;
    screen.resize(360, 640);
    // Built on the stack as a child of the screen, which is declared first. Locals are destroyed
    // in reverse order, so the blocker leaves the screen's child list before the screen goes.
    QTXViewBlocker blocker(&screen);
    blocker.setGeometry(screen.rect());
    blocker.setBlockerText(u"Section Marked N/A"_s);
    // The text was set on a property that is applied later; validateNow() applies it, so the label
    // holds it before the screen is shown and measured.
    blocker.validateNow();
    screen.show();
    QCoreApplication::processEvents();
    test::keepScreenshot(test::rendered(&screen), u"viewblocker-360x640@160"_s);
    QLabel *label = blocker.findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->font().family(), EmbeddedFonts::bundledFamily());
    // The expected size is the global style's, with 14 as the fallback where the style names none.
    // Reading it from the registry keeps the test right when the style sheet changes.
    QCOMPARE(label->font().pixelSize(),
        qRound(StyleRegistry::instance().number(StyleRegistry::GLOBAL, u"fontSize"_s, 14)));
    QVERIFY(test::clippedLabels(&screen).isEmpty());
}

void tst_ShellScreens::homeAndAlertListFitTheirTexts_data()
{
    addFitColumns();
    addTurnedEnglishRows();
    addLocaleRows();
}

// Home with the demo organisation's alerts, and the list of the alert with
// the most rows, in both orientations.
void tst_ShellScreens::homeAndAlertListFitTheirTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    QFETCH(QString, locale);
    const QSize size = test::useDensity(logical, density);
    const bool landscape = size.width() > size.height();
    AuditConstants::setAppOrientation(
        QString(landscape ? AuditConstants::LANDSCAPE_MODE : AuditConstants::PORTRAIT_MODE));
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density)
        + (locale == u"en_US"_s ? QString() : u'-' + locale);
    // This sets the language of the interface. The holder's language is set apart from it further
    // down and stays English for each row, so the alerts are those of an English user under
    // translated labels.
    InterfaceLocale::apply(locale);

    test::TestStorage storage;
    const QString demoError = writeDemoDeviceFile(storage);
    QVERIFY2(demoError.isEmpty(), qPrintable(demoError));
    NorvanHolder::resetForTesting();
    Database db(storage.path());
    NorvanHolder::follow(db);
    QVERIFY(test::initDatabase(db));
    NorvanHolder::setLanguage(u"en_US"_s);

    Session session(db);
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    nav.registerView(
        QString(ScreenNames::HOME_VIEW), [&db, &session] { return new QTXHomeView(db, session); });
    nav.registerView(QString(ScreenNames::ALERT_DETAIL_VIEW),
        [&db, &session] { return new ZVAlertDetailView(db, session); });
    nav.resize(size);
    nav.show();

    QStringList problems;
    auto check = [&](const QString &what) {
        // Nothing of the screen reaches past its right edge.
        problems += settledScreenProblems(nav, what, tag, [](QWidget *w) {
            return qobject_cast<QLabel *>(w) || qobject_cast<QTXIconBtn *>(w)
                || qobject_cast<QTXHomeAlertRenderer *>(w) || qobject_cast<ZVAlertDetailRenderer *>(w);
        });
    };

    nav.pushView(QString(ScreenNames::HOME_VIEW));
    auto *home = qobject_cast<QTXHomeView *>(nav.activeView());
    QVERIFY(home);
    // The alerts are read after the screen is up, so the count is polled. Three is what the demo
    // data gives this user; a change to the demo data has to be followed here.
    QTRY_COMPARE(home->alertRows().size(), 3);
    check(u"home-alerts"_s);

    // The alert is chosen by the ID in the pushed map, the same way the home screen hands over the
    // tapped one. This one has four rows in the demo data.
    nav.pushView(QString(ScreenNames::ALERT_DETAIL_VIEW), QVariantMap{{u"alertID"_s, u"2"_s}});
    auto *detail = qobject_cast<ZVAlertDetailView *>(nav.activeView());
    QVERIFY(detail);
    QTRY_COMPARE(detail->rows().size(), 4);
    check(u"alertdetail"_s);
    // Two pairs share a line in landscape, each takes its own in portrait,
    // also once the device has turned.
    const auto firstTwoShareALine = [detail] {
        const QList<ZVAlertDetailRenderer *> rows = detail->rows();
        const QList<LabelledLabel *> pairs
            = rows.isEmpty() ? QList<LabelledLabel *>{} : rows.first()->pairs();
        return pairs.size() == 3 && pairs.at(0)->y() == pairs.at(1)->y();
    };
    QCOMPARE(firstTwoShareALine(), landscape);
    const QSize turned = size.transposed();
    // The device state is turned before the navigator is resized. The resize sets off the new
    // layout, which reads the orientation; the other order would lay the rows out for the old one.
    AuditConstants::setAppWidth(turned.width());
    AuditConstants::setAppHeight(turned.height());
    AuditConstants::setAppOrientation(
        QString(landscape ? AuditConstants::PORTRAIT_MODE : AuditConstants::LANDSCAPE_MODE));
    nav.resize(turned);
    // Starting in landscape, the pairs must end up stacked; starting in portrait, side by side.
    // The row count is checked next, since turning must not lose or double rows.
    QTRY_COMPARE(firstTwoShareALine(), !landscape);
    QCOMPARE(detail->rows().size(), 4);
    QCOMPARE(detail->list()->width(), turned.width());

    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    nav.popAll(false);
    QCoreApplication::processEvents();
    AuditConstants::resetDeviceState();
    db.waitForWrites();
    NorvanHolder::resetForTesting();
}

void tst_ShellScreens::placeholderLeadsBackUnlessFirst_data()
{
    screensFitTheirTexts_data();
}

// A stand-in for a screen not built yet: as the first screen it offers no
// way out of the application, anywhere else its Back and Home lead away.
void tst_ShellScreens::placeholderLeadsBackUnlessFirst()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    const QSize size = test::useDensity(logical, density);
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    // The name is captured by value: the loop variable is gone by the time the factory runs. Both
    // entries are the same class, so whether Back and Home are offered depends on the place in the
    // stack and not on the screen.
    for (const QLatin1StringView name : {ScreenNames::HOME_VIEW, ScreenNames::HOME_SEARCH_VIEW})
        nav.registerView(QString(name), [name] { return new PlaceholderView(QString(name)); });
    nav.resize(size);
    nav.show();
    // Pushed on an empty stack, this is the first screen, and neither content may hold an icon. It
    // is not the name that counts, as the next push shows with the same class.
    nav.pushView(QString(ScreenNames::HOME_VIEW));
    QVERIFY(nav.activeView()->navigationContent().isEmpty());
    QVERIFY(nav.activeView()->actionContent().isEmpty());
    nav.pushView(QString(ScreenNames::HOME_SEARCH_VIEW), QVariantMap{{u"mode"_s, u"SEARCH"_s}});
    QTXMobileView *search = nav.activeView();
    const QStringList problems = settledScreenProblems(nav, u"placeholder"_s,
        u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density),
        [](QWidget *w) { return qobject_cast<QLabel *>(w) != nullptr; });
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    for (QTXIconBtn *icon : {search->backIcon(), search->homeIcon()})
        QVERIFY(icon && icon->isVisibleTo(&nav));
    QTest::mouseClick(search->backIcon(), Qt::LeftButton);
    // Back leaves one screen and Home goes to the bottom of the stack. With two screens both end
    // in the same place, so the second half pushes the search again to try the other icon.
    QTRY_COMPARE(nav.activeViewName(), QString(ScreenNames::HOME_VIEW));
    nav.pushView(QString(ScreenNames::HOME_SEARCH_VIEW));
    QTRY_VERIFY(nav.activeView()->homeIcon());
    QTest::mouseClick(nav.activeView()->homeIcon(), Qt::LeftButton);
    QTRY_COMPARE(nav.stackNames(), QStringList{ScreenNames::HOME_VIEW});
}

void tst_ShellScreens::performScreensFitTheirTexts_data()
{
    screensFitTheirTexts_data();
    addLocaleRows();
}

// The section list, the question list with nested rows and with the N/A
// blocker, the navigator with its question column and each documents tab,
// on the demo visit's food safety audit.
void tst_ShellScreens::performScreensFitTheirTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    QFETCH(QString, locale);
    const QSize size = test::useDensity(logical, density);
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density)
        + (locale == u"en_US"_s ? QString() : u'-' + locale);
    InterfaceLocale::apply(locale);
    // The question lists read the application's width from AuditConstants when they are laid out,
    // so it has to match the navigator's size before a screen is built.
    AuditConstants::setAppWidth(size.width());
    AuditConstants::setAppHeight(size.height());

    test::TestStorage storage;
    const QString demoError = writeDemoDeviceFile(storage);
    QVERIFY2(demoError.isEmpty(), qPrintable(demoError));
    Database db(storage.path());
    QVERIFY(test::initDatabase(db));
    {
        // Prepared as Perform does, with a critical answer and its trigger rows, and a section marked N/A.
        const ManualClock clock;
        DatabaseTransactionManager queue(&db);
        EventSpy<DatabaseTransactionManagerEvent> done(
            &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
        // The audit is prepared first and waited for, so the statements after it work on a
        // prepared audit. They mark one question critical with the answer No, add a question whose
        // PARENT_AUSQ_SEQ names that first one, and mark a section as not applicable. Those are
        // the three row looks the test wants to see.
        queue.addTransaction(PerformAuditPrepper(db, clock, u"jdoe"_s).getPrepperTransaction(u"A1001"_s));
        QVERIFY(done.wait(10000));
        Transaction answers;
        answers.addStatement(u"UPDATE nv_audit_sec_questions SET ANSWER = 'No', QA_SEQ = 7112, CA_FLG = 'Y', "
                             "CRITICAL_FLG = 'Y' WHERE SEQ = 'A1001-1005-10102-1'"_s);
        answers.addStatement(
            u"INSERT INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ, "
            "PARENT_AUSQ_SEQ) VALUES ('A1001-1005-10103-1', 'A1001', 'A1001-1005-01', 10103, "
            "5103, 'A1001-1005-10102-1')"_s);
        answers.addStatement(u"UPDATE nv_audit_sections SET NA_FLG = 'Y' WHERE SEQ = 'A1001-1004-01'"_s);
        queue.addTransaction(answers);
        QVERIFY(done.wait(10000));
        // A statement that failed would leave the lists without their nested row or blocker, and
        // the later counts would then point to the wrong cause.
        QVERIFY(!done.last().errorEncountered());
    }

    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    const ManualClock clock;
    nav.registerView(QString(ScreenNames::SECTION_VIEW), [&] { return new PASectionView(db, clock); });
    // The slide time of the screen's own panels is set to 0 through its options; the navigator's
    // duration does not reach them.
    nav.registerView(QString(ScreenNames::QUESTION_VIEW),
        [&] { return new PAQuestionViewNew(db, clock, {.panelSlideMs = 0}); });
    nav.resize(size);
    nav.show();
    QStringList problems;
    auto check = [&](const QString &what) {
        problems += settledScreenProblems(nav, what, tag, [](QWidget *w) {
            return qobject_cast<QLabel *>(w) || qobject_cast<QTXIconBtn *>(w)
                || qobject_cast<QTXListItemRenderer *>(w) || qobject_cast<NavigationSectionRenderer *>(w);
        });
    };
    PerformAuditPackage audit;
    audit.auditNumber = u"A1001"_s;
    nav.pushView(QString(ScreenNames::SECTION_VIEW), QVariant::fromValue(audit));
    auto *sections = qobject_cast<PASectionView *>(nav.activeView());
    // The sections are read after the push, so the list is polled. Six is the number of sections
    // of this demo audit, and the fourth of them is opened in the navigator further down.
    QTRY_VERIFY(sections && sections->rows().size() == 6);
    check(u"perform-sections"_s);

    // Copies the shared package and adds the section, so the audit itself stays unchanged for the
    // next call. It waits until the list is filled and returns null when that does not happen; the
    // caller has to check, because a failed check in here could not stop the test.
    auto questions = [&](const QString &seq, const QString &name) {
        PerformAuditPackage package = audit;
        package.currentSectionSeq = seq;
        package.currentSectionName = name;
        nav.pushView(QString(ScreenNames::QUESTION_VIEW), QVariant::fromValue(package));
        auto *view = qobject_cast<PAQuestionViewNew *>(nav.activeView());
        return QTest::qWaitFor([view] { return view && view->isListPopulated(); }) ? view : nullptr;
    };
    PAQuestionViewNew *view = questions(u"A1001-1005-01"_s, u"Equipment checks"_s);
    QVERIFY(view);
    // The added question comes third, right below the second, which it names as its parent, and is
    // one level deep. A list that ignored the parent would show it at level 0.
    QCOMPARE(view->questions().at(2)->value(u"NEST_LEVEL"_s).toInt(), 1);
    check(u"perform-questions"_s);

    // The navigator with the questions of the fourth section beside the sections.
    QTest::mouseClick(view->toolBar()->findChild<QTXIconBtn *>(u"pmBtn"_s), Qt::LeftButton);
    QTRY_VERIFY(view->navigatorPanel() && view->navigatorPanel()->isOpen());
    NavigationContainer *container = view->navigatorPanel()->container();
    QTRY_COMPARE(container->lstTree()->rows().size(), 6);
    NavigationSectionRenderer *fourth = container->lstTree()->rows().at(3);
    // The click is aimed at the row's arrow: it opens the section's questions beside the list,
    // which a click at the row's centre need not do.
    QTest::mouseClick(fourth, Qt::LeftButton, {}, fourth->arrowRect().center());
    QTRY_COMPARE(container->lst()->dataProvider().size(), 16);
    check(u"perform-navigator"_s);
    // With a panel open, the screen's popView() closes the panel and leaves the screen itself on
    // the stack, which is why view can still be used in the lines after it.
    view->popView();
    QTRY_VERIFY(!view->navigatorPanel());

    // Each documents tab.
    QTest::mouseClick(view->toolBar()->findChild<QTXIconBtn *>(u"relatedDocBtn"_s), Qt::LeftButton);
    // The panel opens first and its content may follow, so the component is part of the condition;
    // the next line takes a pointer to it.
    QTRY_VERIFY(view->docsPanel() && view->docsPanel()->isOpen() && view->docsPanel()->component());
    QTXRelatedDocsComp *docs = view->docsPanel()->component();
    QTRY_COMPARE(docs->docsList()->dataProvider().size(), 1);
    check(u"perform-docs-related"_s);
    // Each tab replaces the content of one and the same list, and the three differ in size (1, 2
    // and 4 documents), so the count tells when the new tab's documents have arrived.
    QTest::mouseClick(docs->arBtn(), Qt::LeftButton);
    QTRY_COMPARE(docs->docsList()->dataProvider().size(), 2);
    check(u"perform-docs-arf"_s);
    QTest::mouseClick(docs->mrBtn(), Qt::LeftButton);
    QTRY_COMPARE(docs->docsList()->dataProvider().size(), 4);
    check(u"perform-docs-misc"_s);
    view->popView();

    // The same variable now points to a new screen. This is the section marked as not applicable
    // above, so its questions lie under the blocker.
    view = questions(u"A1001-1004-01"_s, u"Personal hygiene"_s);
    QVERIFY(view);
    QVERIFY(view->blocker()->isVisible());
    check(u"perform-questions-na"_s);

    // Turned: "Loading..." first, and the rows laid out again for the new width.
    const int passes = view->list()->layoutPasses();
    nav.resize(size.height(), size.width());
    // The indicator is awaited first, then a new pass, then its disappearance. Asking straight
    // away whether it is gone could succeed before it had come up.
    QTRY_VERIFY(BusyIndicatorManager::isVisibleOnScreen());
    QCOMPARE(BusyIndicatorManager::overlay()->messageLabel()->text(), u"Loading..."_s);
    QTRY_VERIFY(view->list()->layoutPasses() > passes);
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
    QCOMPARE(view->list()->itemRect(0).width(), view->list()->viewport()->width());
    check(u"perform-questions-turned"_s);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    BusyIndicatorManager::hideBusyIndic();
}

void tst_ShellScreens::questionPanelFitsItsTexts_data()
{
    screensFitTheirTexts_data();
    addLocaleRows();
}

// The question detail panel with each answer type: option tiles with the
// information note and a trigger list, the narrative trigger question, the
// drop-down, the stepper, and an option bar of all five buttons, wrapped
// where the screen is narrow.
void tst_ShellScreens::questionPanelFitsItsTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    QFETCH(QString, locale);
    const QSize size = useTurnedDevice(logical, density);
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density)
        + (locale == u"en_US"_s ? QString() : u'-' + locale);
    InterfaceLocale::apply(locale);
    AuditConstants::setAppWidth(size.width());
    AuditConstants::setAppHeight(size.height());
    // The panel takes measures from the application's scale factor as well as from the styles, so
    // both are set to the row's density; cleanup() returns the factor to 1.
    AuditConstants::setAppScaleFactor(density / 160.0);

    test::TestStorage storage;
    const QString built = writeDemoDeviceFile(storage);
    QVERIFY2(built.isEmpty(), qPrintable(built));
    Database db(storage.path());
    QVERIFY(test::initDatabase(db));
    {
        // Prepared as Perform does, the receiving question answered "No" with its trigger row.
        const ManualClock clock;
        DatabaseTransactionManager queue(&db);
        EventSpy<DatabaseTransactionManagerEvent> done(
            &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
        // Preparation comes first and is waited for. Then the first question is answered No and a
        // question with text as its answer is added below it, so that opening the first one finds
        // a filled trigger list.
        queue.addTransaction(PerformAuditPrepper(db, clock, u"jdoe"_s).getPrepperTransaction(u"A1001"_s));
        QVERIFY(done.wait(10000));
        Transaction answers;
        answers.addStatement(u"UPDATE nv_audit_sec_questions SET ANSWER = 'No', QA_SEQ = 7002, CA_FLG = 'Y', "
                             "CRITICAL_FLG = 'Y' WHERE SEQ = 'A1001-1001-10001-1'"_s);
        answers.addStatement(
            u"INSERT INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ, "
            "PARENT_AUSQ_SEQ, ANSWER) VALUES ('A1001-1001-10002-1', 'A1001', 'A1001-1001-01', 10002, "
            "5002, 'A1001-1001-10001-1', 'The probe thermometer was out of batteries.')"_s);
        queue.addTransaction(answers);
        QVERIFY(done.wait(10000));
        QVERIFY(!done.last().errorEncountered());
    }

    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    const ManualClock clock;
    nav.registerView(QString(ScreenNames::QUESTION_VIEW),
        [&] { return new PAQuestionViewNew(db, clock, {.panelSlideMs = 0}); });
    nav.resize(size);
    nav.show();
    QStringList problems;
    auto check = [&](const QString &what) {
        problems += settledScreenProblems(nav, what, tag, [](QWidget *w) {
            // The panel's arrows reach a little beyond its edges by design.
            const bool arrow = w->objectName() == u"prevIcon"_s || w->objectName() == u"nextIcon"_s;
            return !arrow
                && (qobject_cast<QLabel *>(w) || qobject_cast<QTXIconBtn *>(w)
                    || qobject_cast<QTXListItemRenderer *>(w));
        });
    };
    // Pushes a question screen for the section, waits for its list, taps the given row and waits
    // for the detail panel. It returns null at whichever stage times out. A pointer from an
    // earlier call belongs to a covered screen, so callers overwrite it with the new one.
    auto panelOn = [&](const QString &seq, const QString &name, int row) -> QTXQuestionDetailViewPopOver * {
        PerformAuditPackage package;
        package.auditNumber = u"A1001"_s;
        package.currentSectionSeq = seq;
        package.currentSectionName = name;
        nav.pushView(QString(ScreenNames::QUESTION_VIEW), QVariant::fromValue(package));
        auto *view = qobject_cast<PAQuestionViewNew *>(nav.activeView());
        if (!QTest::qWaitFor([view] { return view && view->isListPopulated(); }))
            return nullptr;
        QTXListItemRenderer *tapped = nullptr;
        // The rows are laid out by a deferred pass after the list is filled.
        if (!QTest::qWaitFor([&] {
                // Forces the pending layout on each try, since a renderer can exist before it has
                // a place. A tap on a row with no height would have no centre to hit.
                view->list()->validateNow();
                tapped = view->list()->itemRenderers().value(row);
                return tapped && tapped->isVisible() && tapped->height() > 0;
            }))
            return nullptr;
        QTest::mouseClick(tapped, Qt::LeftButton, {}, tapped->rect().center());
        // Being open is not enough. The answer control has to have its input, the blocker shown
        // while the panel works has to be gone, and no trigger change may be running; otherwise
        // the picture could catch the panel half filled.
        const bool shown = QTest::qWaitFor([view] {
            QTXQuestionDetailViewPopOver *panel = view->detailPanel();
            return panel && panel->isOpen() && panel->answerControl() && panel->answerControl()->input()
                && !panel->blocker()->isVisible() && !panel->handlingTriggerChange;
        });
        return shown ? view->detailPanel() : nullptr;
    };

    QTXQuestionDetailViewPopOver *panel = panelOn(u"A1001-1001-01"_s, u"Receiving"_s, 0);
    QVERIFY(panel);
    QVERIFY(panel->infoNoteField()->isVisible());
    QTRY_VERIFY(panel->triggerList()->isVisible());
    check(u"panel-radio-triggers"_s);
    QTXListItemRenderer *trigger = panel->triggerList()->itemRenderers().value(0);
    QVERIFY(trigger);
    // Tapping a row of the trigger list moves the panel on to that question in place. The answer
    // type changing to NARRATIVE shows that the new question has arrived.
    QTest::mouseClick(trigger, Qt::LeftButton, {}, trigger->rect().center());
    QTRY_COMPARE(panel->answerControl()->answerType(), u"NARRATIVE"_s);
    QTRY_VERIFY(!panel->blocker()->isVisible());
    check(u"panel-narrative"_s);

    // From here on each section supplies another answer type in its first row: a drop-down, a
    // stepper, then a question with the full option bar. The check after each call makes sure the
    // row really has that type and that the picture shows what its name says.
    panel = panelOn(u"A1001-1002-01"_s, u"Storage area"_s, 0);
    QVERIFY(panel && panel->answerControl()->dropDown());
    check(u"panel-dropdown"_s);

    panel = panelOn(u"A1001-1003-01"_s, u"Cold storage"_s, 0);
    QVERIFY(panel && panel->answerControl()->numericAnswer());
    check(u"panel-numeric"_s);

    panel = panelOn(u"A1001-1004-01"_s, u"Personal hygiene"_s, 0);
    QVERIFY(panel);
    QCOMPARE(panel->optionBar()->shownButtons().size(), 5);
    // Scrolled to the bar, which wraps on a narrow screen.
    panel->scroller()->verticalScrollBar()->setValue(panel->scroller()->verticalScrollBar()->maximum());
    check(u"panel-option-bar"_s);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
}

void tst_ShellScreens::questionScreenFitsItsTexts_data()
{
    screensFitTheirTexts_data();
}

// The inline-edit question screen with each answer type: option tiles with a
// non-conformance's trigger row nested below it and its text areas open, the
// drop-down, the stepper, the badges of a question with evidence, and the
// N/A blocker over a section marked not applicable.
void tst_ShellScreens::questionScreenFitsItsTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    const QSize size = useTurnedDevice(logical, density);
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density);
    // The table has English rows only, so the locale is fixed here instead of being read from the
    // row.
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    AuditConstants::setAppWidth(size.width());
    AuditConstants::setAppHeight(size.height());
    AuditConstants::setAppScaleFactor(density / 160.0);

    test::TestStorage storage;
    const QString built = writeDemoDeviceFile(storage);
    QVERIFY2(built.isEmpty(), qPrintable(built));
    Database db(storage.path());
    QVERIFY(test::initDatabase(db));
    {
        // Prepared as Perform does: a non-conformance with notes and its trigger row, a photo, a section N/A.
        const ManualClock clock;
        DatabaseTransactionManager queue(&db);
        EventSpy<DatabaseTransactionManagerEvent> done(
            &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
        // After the preparation, one transaction sets up the looks to be measured. The first
        // question gets the answer No with a note, another is added with the first as its parent,
        // a photo is attached to the first by its key in NVAT_ATTRIBUTE3, and a section is marked
        // as not applicable.
        queue.addTransaction(PerformAuditPrepper(db, clock, u"jdoe"_s).getPrepperTransaction(u"A1001"_s));
        QVERIFY(done.wait(10000));
        Transaction answers;
        answers.addStatement(u"UPDATE nv_audit_sec_questions SET ANSWER = 'No', QA_SEQ = 7002, CA_FLG = 'Y', "
                             "NOTES = 'The probe was flat.' WHERE SEQ = 'A1001-1001-10001-1'"_s);
        answers.addStatement(
            u"INSERT INTO nv_audit_sec_questions (SEQ, AUDIT_NO, AUS_SEQ, ATSQ_SEQ, QUES_SEQ, "
            "PARENT_AUSQ_SEQ, ANSWER) VALUES ('A1001-1001-10002-1', 'A1001', 'A1001-1001-01', 10002, "
            "5002, 'A1001-1001-10001-1', 'The probe thermometer was out of batteries.')"_s);
        answers.addStatement(
            u"INSERT INTO nv_attachments (ID, OBJECT_TYPE, OBJECT_REF, NVAT_ATTRIBUTE2, NVAT_ATTRIBUTE3, "
            "ATTACHMENT_NAME, ATTACHMENT_TYPE) VALUES ('jdoe1', 'AUDIT', 'A1001', 'QUESTION', "
            "'A1001-1001-10001-1', 'probe.png', 'PHOTO')"_s);
        answers.addStatement(u"UPDATE nv_audit_sections SET NA_FLG = 'Y' WHERE SEQ = 'A1001-1004-01'"_s);
        queue.addTransaction(answers);
        QVERIFY(done.wait(10000));
        QVERIFY(!done.last().errorEncountered());
    }

    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    const ManualClock clock;
    nav.registerView(QString(ScreenNames::PA_QUESTION_VIEW),
        [&] { return new PAQuestionView(db, clock, {.panelSlideMs = 0}); });
    nav.resize(size);
    nav.show();
    QStringList problems;
    auto check = [&](const QString &what) {
        problems += settledScreenProblems(nav, what, tag, [](QWidget *w) {
            // The arrows reach a little beyond the edges by design.
            const bool arrow = w->objectName() == u"prevIcon"_s || w->objectName() == u"nextIcon"_s;
            return !arrow
                && (qobject_cast<QLabel *>(w) || qobject_cast<QTXIconBtn *>(w)
                    || qobject_cast<QTXListItemRenderer *>(w));
        });
    };
    // Pushes the screen for one section and waits until it has come to rest: the list filled, the
    // first row's answer control with its input, and the busy indicator gone. Null means that it
    // did not settle in time, and the caller's QVERIFY then ends the test.
    auto screenOn = [&](const QString &seq, const QString &name) -> PAQuestionView * {
        PerformAuditPackage package;
        package.auditNumber = u"A1001"_s;
        package.currentSectionSeq = seq;
        package.currentSectionName = name;
        nav.pushView(QString(ScreenNames::PA_QUESTION_VIEW), QVariant::fromValue(package));
        auto *view = qobject_cast<PAQuestionView *>(nav.activeView());
        const bool settled = QTest::qWaitFor([view] {
            if (!view || !view->isListPopulated())
                return false;
            // Rows are built by a pending layout pass, so it is forced before the rows are asked
            // for; rows() could otherwise still be empty although the list has its data.
            view->list()->validateNow();
            const QList<PAQuestionRenderer *> rows = view->rows();
            return !rows.isEmpty() && rows.first()->answerControl()->input()
                && !BusyIndicatorManager::isVisibleOnScreen();
        });
        return settled ? view : nullptr;
    };

    PAQuestionView *view = screenOn(u"A1001-1001-01"_s, u"Receiving"_s);
    QVERIFY(view);
    QCOMPARE(view->questions().size(), 2);
    // The second question is the added one. Level 1 means that it was placed below the first and
    // not listed as an ordinary question.
    QCOMPARE(view->questions().at(1)->value(u"NEST_LEVEL"_s).toInt(), 1);
    // The open notes area belongs to what is measured and comes after the row itself, so it is
    // waited for before the picture is taken.
    QTRY_VERIFY(!view->rows().isEmpty() && view->rows().first()->notesArea());
    check(u"inline-radio-nested"_s);

    view = screenOn(u"A1001-1002-01"_s, u"Storage area"_s);
    QVERIFY(view && view->rows().first()->answerControl()->dropDown());
    check(u"inline-dropdown"_s);

    view = screenOn(u"A1001-1003-01"_s, u"Cold storage"_s);
    QVERIFY(view && view->rows().first()->answerControl()->numericAnswer());
    check(u"inline-numeric"_s);

    view = screenOn(u"A1001-1004-01"_s, u"Personal hygiene"_s);
    QVERIFY(view);
    QVERIFY(view->blocker()->isVisible());
    check(u"inline-na"_s);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
}

// The demo's first visit on both tabs, in both orientations.
void tst_ShellScreens::visitViewFitsItsTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    QFETCH(QString, locale);
    const QSize size = test::useDensity(logical, density);
    const bool landscape = size.width() > size.height();
    AuditConstants::setAppOrientation(
        QString(landscape ? AuditConstants::LANDSCAPE_MODE : AuditConstants::PORTRAIT_MODE));
    AuditConstants::setAppWidth(size.width());
    AuditConstants::setAppHeight(size.height());
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density)
        + (locale == u"en_US"_s ? QString() : u'-' + locale);
    InterfaceLocale::apply(locale);

    test::TestStorage storage;
    const QString demoError = writeDemoDeviceFile(storage);
    QVERIFY2(demoError.isEmpty(), qPrintable(demoError));
    NorvanHolder::resetForTesting();
    Database db(storage.path());
    NorvanHolder::follow(db);
    QVERIFY(test::initDatabase(db));
    // The holder's language follows the row, unlike in homeAndAlertListFitTheirTexts(), where it
    // stays English.
    NorvanHolder::setLanguage(locale);
    Session session(db);
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    nav.registerView(
        QString(ScreenNames::HOME_VIEW), [] { return new PlaceholderView(QString(ScreenNames::HOME_VIEW)); });
    // All seven of the screen's delays are set to 0, so its steps follow each other without pauses
    // and the test waits on results alone.
    nav.registerView(QString(ScreenNames::VISIT_MAIN_VIEW), [&db, &session] {
        return new VisitMainView(db, session, Clock::system(), VisitMainView::Delays{0, 0, 0, 0, 0, 0, 0});
    });
    nav.resize(size);
    nav.show();
    // A home screen is put below the visit first. Later the visit is popped and pushed anew, and
    // the home screen keeps the navigator from being empty in between.
    nav.pushView(QString(ScreenNames::HOME_VIEW));
    nav.pushView(QString(ScreenNames::VISIT_MAIN_VIEW), u"V1001"_s);
    auto *view = qobject_cast<VisitMainView *>(nav.activeView());
    QVERIFY(view);
    QTRY_COMPARE(view->auditBlocks().size(), 2);
    const auto checked = [](QWidget *w) {
        return qobject_cast<QLabel *>(w) || qobject_cast<QTXIconBtn *>(w)
            || qobject_cast<QTXViewVisitAuditIem *>(w);
    };
    QStringList problems = settledScreenProblems(nav, u"visitview-info"_s, tag, checked);
    // The audit blocks below the boxes.
    auto *info = view->findChild<QScrollArea *>();
    // Scrolls to the end for a second picture, since labels below the fold would not be seen in
    // the first. The position is set back to 0 before the tabs are used.
    info->verticalScrollBar()->setValue(info->verticalScrollBar()->maximum());
    problems += settledScreenProblems(nav, u"visitview-info-end"_s, tag, checked);
    info->verticalScrollBar()->setValue(0);
    QTest::mouseClick(view->tabButtons().at(1), Qt::LeftButton);
    QCOMPARE(view->currentTab(), int(VisitMainView::RELATED_TAB));
    problems += settledScreenProblems(nav, u"visitview-related"_s, tag, checked);
    // The report pop-over with its open button, then, for an audit with no
    // stored report, with its login group.
    const auto openReports = [&](VisitMainView *visit, int row, bool earlier) -> QTXCARDocsPopOverView * {
        if (!QTest::qWaitFor(
                [visit, row] {
                    return visit->docsComp() && visit->docsComp()->docsList()->itemRenderers().size() > row;
                },
                5000))
            return nullptr;
        auto *docs = qobject_cast<QTXViewVisitDocsRenderer *>(
            visit->docsComp()->docsList()->itemRenderers().value(row));
        if (!docs)
            return nullptr;
        QWidget *button = earlier ? static_cast<QWidget *>(docs->reportsButton()) : docs->carButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return visit->reportPopOver(
            QString(earlier ? QTXCARDocsPopOverView::PR_REPORTS : QTXCARDocsPopOverView::CAR_REPORTS));
    };
    QTXCARDocsPopOverView *reports = openReports(view, 0, true);
    QVERIFY(reports);
    QTRY_VERIFY(reports->isOpen());
    problems += settledScreenProblems(nav, u"visitview-reports"_s, tag, checked);
    // Leaves the visit together with its open pop-over and pushes a new one, so that the second
    // case starts from a clean screen. The old view and reports pointers are finished with and are
    // set again below.
    nav.popView();
    nav.pushView(QString(ScreenNames::VISIT_MAIN_VIEW), u"V1001"_s);
    view = qobject_cast<VisitMainView *>(nav.activeView());
    QVERIFY(view);
    QTest::mouseClick(view->tabButtons().at(1), Qt::LeftButton);
    reports = openReports(view, 1, false);
    QVERIFY(reports);
    // The login group is part of what this step measures, so being open is not enough; the
    // pop-over must also have decided to include it.
    QTRY_VERIFY(reports->isOpen() && reports->isLoginIncluded());
    problems += settledScreenProblems(nav, u"visitview-reportlogin"_s, tag, checked);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    nav.popAll(false);
    QCoreApplication::processEvents();
    AuditConstants::resetDeviceState();
    db.waitForWrites();
    NorvanHolder::resetForTesting();
}

void tst_ShellScreens::visitViewFitsItsTexts_data()
{
    addFitColumns();
    addTurnedEnglishRows();
    addLocaleRows();
}

void tst_ShellScreens::performVisitScreensFitTheirTexts_data()
{
    addFitColumns();
    addTurnedEnglishRows();
    addLocaleRows();
}

void tst_ShellScreens::calendarScreensFitTheirTexts_data()
{
    addFitColumns();
    addTurnedEnglishRows();
    addLocaleRows();
}

// The perform-visit screen on the demo visit: every tab, the audit rows, the
// audit detail screen and both audit panels.
void tst_ShellScreens::performVisitScreensFitTheirTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    QFETCH(QString, locale);
    const QSize size = useTurnedDevice(logical, density);
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density)
        + (locale == u"en_US"_s ? QString() : u'-' + locale);
    InterfaceLocale::apply(locale);

    test::TestStorage storage;
    const QString demoError = writeDemoDeviceFile(storage);
    QVERIFY2(demoError.isEmpty(), qPrintable(demoError));
    NorvanHolder::resetForTesting();
    Database db(storage.path());
    NorvanHolder::follow(db);
    QVERIFY(test::initDatabase(db));
    Session session(db);
    // The perform screens work under a user name, so one is set before a view is built.
    session.setUsername(u"jdoe"_s);
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    // The return type is written out because the body makes a PVMainView and has to hand back the
    // base type that the navigator stores. The slide is switched off before the screen is shown.
    nav.registerView(QString(ScreenNames::PV_MAIN_VIEW), [&db, &session]() -> QTXMobileView * {
        auto *view = new PVMainView(db, session, Clock::system());
        view->setPanelSlideDuration(0);
        return view;
    });
    nav.registerView(QString(ScreenNames::AUDIT_DETAIL_VIEW), [] { return new AuditDetailView; });
    nav.resize(size);
    nav.show();

    QStringList problems;
    auto check = [&](const QString &what) {
        // A failed QTRY_VERIFY in a lambda returns from the lambda alone; the test is marked as
        // failed but runs on to the next step. The wait keeps the busy overlay out of the
        // pictures.
        QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
        problems += settledScreenProblems(nav, what, tag, [](QWidget *w) {
            return qobject_cast<QLabel *>(w) || qobject_cast<QTXIconBtn *>(w)
                || qobject_cast<QTXActionButton *>(w) || qobject_cast<PerformVisitListRenderer *>(w);
        });
    };
    // Looks the view up at each tap instead of keeping a pointer, so it works on whichever perform
    // screen is active at that moment.
    const auto tapTab = [&nav](int tab) {
        auto *view = qobject_cast<PVMainView *>(nav.activeView());
        QWidget *button = view->tabButtons().at(tab);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    };

    nav.pushView(QString(ScreenNames::PV_MAIN_VIEW), u"V1001"_s);
    auto *view = qobject_cast<PVMainView *>(nav.activeView());
    QVERIFY(view);
    check(u"pvinfo"_s);
    tapTab(PVMainView::CONTACTS);
    check(u"pvcontacts"_s);
    // The contact editor with every row it can show: both extra phones and the address.
    QTest::mouseClick(view->actionBar()->findChild<QWidget *>(u"addContact"_s), Qt::LeftButton);
    QTRY_VERIFY(view->contactEditor() && view->contactEditor()->isOpen());
    QTXAddContactPopOverView *editor = view->contactEditor();
    QTest::mouseClick(editor->addPhoneButton(), Qt::LeftButton);
    QTest::mouseClick(editor->addAlternatePhoneButton(), Qt::LeftButton);
    // Two taps put the box back into the state it started in, after a pass through the other one.
    // The address fields have to be shown at the end, and they make the form as long as it gets.
    QTest::mouseClick(editor->sameAddressBox()->chkMrk(), Qt::LeftButton);
    QTest::mouseClick(editor->sameAddressBox()->chkMrk(), Qt::LeftButton);
    QTRY_VERIFY(editor->showAddressFields());
    check(u"pvcontacteditor"_s);
    auto *form = editor->findChild<QScrollArea *>();
    form->verticalScrollBar()->setValue(form->verticalScrollBar()->maximum());
    check(u"pvcontacteditor-end"_s);
    view->popView();
    // Waits until no pop-over is left below the screen. The next panel is looked up right after it
    // opens, and one still on its way out could be measured in its place.
    QTRY_VERIFY(!view->findChild<QTXPopOverView *>());
    tapTab(PVMainView::AUDITS);
    QTRY_VERIFY(view->auditsBody() && view->auditsBody()->rows().size() == 2);
    check(u"pvaudits"_s);
    PerformVisitListRenderer *first = view->auditsBody()->rows().first();
    QTest::mouseClick(first->button(QString(PerformVisitListRenderer::VIEW_ADD_NOTES)), Qt::LeftButton);
    QTRY_VERIFY(view->notesPopUp() && view->notesPopUp()->isOpen());
    check(u"pvnotes"_s);
    view->popView();
    QTRY_VERIFY(!view->findChild<QTXPopOverView *>());
    // The row pointer taken before the notes panel is used again, which works because opening and
    // closing that panel leaves the audit rows in place.
    QTest::mouseClick(first->button(QString(PerformVisitListRenderer::MARK_COMPLETED)), Qt::LeftButton);
    QTRY_VERIFY(view->attemptedPopUp() && view->attemptedPopUp()->isOpen());
    check(u"pvattempted"_s);
    view->popView();
    QTRY_VERIFY(!view->findChild<QTXPopOverView *>());
    tapTab(PVMainView::SIGN_SUBMIT);
    QTRY_VERIFY(view->tabBody(PVMainView::SIGN_SUBMIT));
    // Changing to this tab starts a check whose findings come up in an alert without a further
    // tap. One picture is taken with the alert and one of the tab beneath it after closing.
    QTRY_VERIFY(AlertManager::isOpen());
    check(u"pvsubmit-findings"_s);
    AlertManager::closeAlert();
    check(u"pvsubmit"_s);
    // The signature capture panel, and the submission and report windows in a working and an ended state.
    QTest::mouseClick(view->tabBody(PVMainView::SIGN_SUBMIT)->findChild<VisitSignature *>()->captureButton(),
        Qt::LeftButton);
    QTRY_VERIFY(view->signaturePopUp() && view->signaturePopUp()->isOpen());
    check(u"pvsignature"_s);
    view->popView();
    QTRY_VERIFY(!view->findChild<QTXPopOverView *>());
    {
        // Made on the heap because a modal window outlives the call that opens it and is given up
        // when it is closed. It is shown in its first state, then asked to submit a visit number
        // that the demo does not have, which brings up the error state without a server.
        auto *submitting = new SubmitAuditWindow(db, Clock::system(), u"jdoe"_s);
        ModalPopUp::open(submitting, &nav);
        check(u"submitwindow-score"_s);
        submitting->beginSubmit(u"V-NONE"_s);
        check(u"submitwindow-error"_s);
        QTest::mouseClick(submitting->closeButton(), Qt::LeftButton);
        // The next window opens over the same navigator, so the first must be gone; both could
        // otherwise show in one picture.
        QTRY_VERIFY(ModalPopUp::openOver(&nav).isEmpty());
        auto *report = new ReportWaitWindow;
        ModalPopUp::open(report, &nav);
        check(u"reportwindow-score"_s);
        report->close();
        QTRY_VERIFY(ModalPopUp::openOver(&nav).isEmpty());
    }
    tapTab(PVMainView::AUDITS);
    QTRY_VERIFY(view->auditsBody() && view->auditsBody()->rows().size() == 2);
    // The tab is chosen and its rows awaited again, since the sign-off tab was shown in between. A
    // tap on the audit's number pushes a screen of its own, unlike the buttons before, which
    // opened panels.
    QTest::mouseClick(view->auditsBody()->rows().first()->numberLabel(), Qt::LeftButton);
    QTRY_COMPARE(nav.activeViewName(), QString(ScreenNames::AUDIT_DETAIL_VIEW));
    check(u"auditdetail"_s);

    // The actual-times pane in both its skins, as the submission window holds it.
    const QString paneScreen = u"actualTimesPane"_s;
    // The pane normally sits in a larger window, so it gets a titled screen of its own to be
    // measured at full width. The name is captured by value because the same string is both the
    // view's key and its title.
    nav.registerView(paneScreen, [&db, paneScreen]() -> QTXMobileView * {
        auto *host = new TitledView(paneScreen);
        auto *pane = new ActualTimesPane(db, Clock::system(), u"jdoe"_s, host);
        pane->setVisitNumber(u"V1001"_s);
        pane->setScheduledStartDate(QDateTime::currentDateTime());
        pane->setScheduledEndDate(QDateTime::currentDateTime().addSecs(3600));
        // The height comes from the pane's size hint, which is why this line follows the visit
        // number and the two dates: the hint is to be taken with the pane's data set.
        pane->setGeometry(0, 0, AuditConstants::APP_WIDTH(), pane->sizeHint().height());
        return host;
    });
    // Runs once for each value of the flag. The flag is written and the write awaited before the
    // push, as the pane picks its skin from it. Popping at the end makes the next round build a
    // new pane instead of reusing one that has read the old value.
    for (const bool automatic : {false, true}) {
        Transaction flag;
        flag.addStatement(u"UPDATE nv_audits SET AUTOMATIC_TIMES_FLG = :flag WHERE VISIT_NO = 'V1001'"_s,
            QVariantMap{{u":flag"_s, automatic ? u"Y"_s : u"N"_s}});
        DatabaseTransactionManager writer(&db);
        EventSpy<DatabaseTransactionManagerEvent> written(
            &writer, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
        writer.addTransaction(flag);
        QVERIFY(written.wait(10000));
        nav.pushView(paneScreen);
        QTRY_VERIFY(nav.activeView()->findChild<ActualTimesPane *>());
        QCOMPARE(nav.activeView()->findChild<ActualTimesPane *>()->isAutomatic(), automatic);
        check(automatic ? u"actualtimes-calculated"_s : u"actualtimes-manual"_s);
        nav.popView();
    }

    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    nav.popAll(false);
    QCoreApplication::processEvents();
    AuditConstants::resetDeviceState();
    db.waitForWrites();
    NorvanHolder::resetForTesting();
}

// The calendar screen in its three modes and the visit editor over it.
void tst_ShellScreens::calendarScreensFitTheirTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    QFETCH(QString, locale);
    const QSize size = useTurnedDevice(logical, density);
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density)
        + (locale == u"en_US"_s ? QString() : u'-' + locale);
    InterfaceLocale::apply(locale);

    test::TestStorage storage;
    const QString demoError = writeDemoDeviceFile(storage);
    QVERIFY2(demoError.isEmpty(), qPrintable(demoError));
    NorvanHolder::resetForTesting();
    Database db(storage.path());
    NorvanHolder::follow(db);
    QVERIFY(test::initDatabase(db));
    Session session(db);
    session.setUsername(u"jdoe"_s);
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    nav.registerView(QString(ScreenNames::CALENDAR_VIEW),
        [&db, &session] { return new QTXCalendarView(db, session, Clock::system()); });
    nav.resize(size);
    nav.show();
    nav.pushView(QString(ScreenNames::CALENDAR_VIEW));
    auto *view = qobject_cast<QTXCalendarView *>(nav.activeView());
    QVERIFY(view);
    // The screen loads its items behind the busy indicator; asking for items before it is gone
    // could find an empty list and turn a page for nothing.
    QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());

    QStringList problems;
    const auto check = [&](const QString &what) {
        problems += settledScreenProblems(nav, what, tag, [](QWidget *w) {
            return qobject_cast<QLabel *>(w) || qobject_cast<QTXIconBtn *>(w)
                || qobject_cast<QTXActionButton *>(w);
        });
    };
    CalendarMaster *master = view->calendar();
    // The demo visits lie in the days ahead: the page that shows the first.
    for (int page = 0; page < 2 && master->items().isEmpty(); ++page)
        QTest::mouseClick(master->mobileCalendar()->nextButton(), Qt::LeftButton);
    QVERIFY(!master->items().isEmpty());
    check(u"calendar-month"_s);
    // The demo's day of five visits, fifteen days on, in its month.
    const QDate busy = QDate::currentDate().addDays(15);
    MobileCalendar *monthView = master->mobileCalendar();
    // Pages forward until the visible range reaches the busy day. The range in month view may
    // include days of the next month, in which case no further tap is needed.
    while (monthView->visibleRange().end.date() < busy)
        QTest::mouseClick(monthView->nextButton(), Qt::LeftButton);
    // A visit counts as drawn if it starts on the busy day and its rectangle is not empty. Those
    // drawn and those the cell counts as hidden must add up to the day's five: with two drawn, the
    // cell has to say three more.
    int drawn = 0;
    for (const CalendarItem &each : master->items())
        drawn += each->startTime.date() == busy && !monthView->itemRect(each).isEmpty() ? 1 : 0;
    QCOMPARE(drawn + monthView->hiddenCount(busy), 5);
    // A phone's cell cannot hold them all: its last line counts the rest.
    if (qMin(logical.width(), logical.height()) == 360)
        QVERIFY(monthView->hiddenCount(busy) > 0);
    check(u"calendar-month-busy"_s);
    // Goes back to today before changing to weeks; the paging below counts from the current date
    // and would otherwise begin at the busy day.
    monthView->setCurrentDate(QDate::currentDate());
    QTest::mouseClick(view->weekButton(), Qt::LeftButton);
    for (int page = 0; page < 2 && master->items().isEmpty(); ++page)
        QTest::mouseClick(master->mobileCalendar()->nextButton(), Qt::LeftButton);
    check(u"calendar-week"_s);
    // The item is taken from the week's list and kept as a copy of the handle. Changing to the day
    // view may replace the list, while the date and the rectangle of this item are still needed.
    const CalendarItem item = master->items().first();
    MobileCalendar *calendar = master->mobileCalendar();
    QTest::mouseClick(view->dayButton(), Qt::LeftButton);
    calendar->setCurrentDate(item->startTime.date());
    check(u"calendar-day"_s);
    // itemRect() is in the calendar's coordinates, but the mouse events go to its body, so the
    // point is converted. Press and release are sent apart at the same point, which makes a tap
    // without movement.
    const QPoint at = calendar->body()->mapFrom(calendar, calendar->itemRect(item).center());
    QTest::mousePress(calendar->body(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(calendar->body(), Qt::LeftButton, {}, at);
    CalendarVisitEditorWindow *editor = master->visitEditor();
    QVERIFY(editor && editor->isVisible());
    // Never larger than three quarters of the screen.
    QVERIFY(editor->width() <= nav.width() * 3 / 4 && editor->height() <= nav.height() * 3 / 4);
    check(u"calendar-visiteditor"_s);
    QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!master->visitEditor());

    // The scheduler screen with a refused start's message, its calendar panel and an activity over it.
    nav.registerView(QString(ScreenNames::SCHEDULER_SCREEN), [&db, &session] {
        auto *screen = new QTXSchedulerScreen(db, session, Clock::system());
        screen->setPanelSlideDuration(0);
        return screen;
    });
    nav.pushView(QString(ScreenNames::SCHEDULER_SCREEN), u"V1001"_s);
    auto *scheduler = qobject_cast<QTXSchedulerScreen *>(nav.activeView());
    QVERIFY(scheduler);
    QWidget *save = nullptr;
    // The assignment sits inside the condition because the button may not exist yet on the first
    // tries; it is looked up again until it is found and visible.
    QTRY_VERIFY((save = scheduler->bar()->findChild<QWidget *>(u"saveBtn"_s)) && save->isVisible());
    // A Monday lunchtime start: the facility's blackout refuses it.
    QDate monday = QDate::currentDate().addDays(1);
    while (monday.dayOfWeek() != 1)
        monday = monday.addDays(1);
    DatePicker *low = scheduler->dateRange()->lowPicker();
    QVERIFY(test::tapDay(low->dateChooser(), monday));
    // The day was set on the picker, and its time part may be brought up to date later; this
    // applies it before the time is chosen.
    low->validateNow();
    QVERIFY(low->timePicker() && test::chooseTime(low->timePicker(), QTime(12, 30)));
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY(scheduler->messageLine()->isVisible());
    check(u"scheduler"_s);
    QTest::mouseClick(scheduler->calendarButton(), Qt::LeftButton);
    QTRY_VERIFY(scheduler->popOver()->isOpen());
    check(u"scheduler-calendar"_s);
    CalendarMaster *panel = scheduler->popOver()->cm();
    // Four to five in the afternoon tomorrow. The activity editor is opened by a call with an
    // empty item, as for a new activity, so no place in the small calendar has to be hit.
    const QDateTime from(QDate::currentDate().addDays(1), QTime(16, 0));
    panel->openActivityEditor({}, from, from.addSecs(3600));
    QVERIFY(panel->activityEditor() && panel->activityEditor()->isVisible());
    check(u"calendar-activityeditor"_s);

    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    nav.popAll(false);
    QCoreApplication::processEvents();
    AuditConstants::resetDeviceState();
    db.waitForWrites();
    NorvanHolder::resetForTesting();
}

// The review of the demo visit's two audits: General with its Totals row,
// each question tab with its bands and wrapped titles, the empty tab's label
// and the scoring wait pop-up.
void tst_ShellScreens::reviewScreenFitsItsTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    const QSize size = useTurnedDevice(logical, density);
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density);
    ResourceManager::instance().setLocaleChain({u"en_US"_s});

    test::TestStorage storage;
    const QString demoError = writeDemoDeviceFile(storage);
    QVERIFY2(demoError.isEmpty(), qPrintable(demoError));
    NorvanHolder::resetForTesting();
    Database db(storage.path());
    NorvanHolder::follow(db);
    QVERIFY(test::initDatabase(db));
    {
        // Prepared as Perform does, the sanitation audit answered.
        DatabaseTransactionManager queue(&db);
        EventSpy<DatabaseTransactionManagerEvent> done(
            &queue, DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
        // The clock is set to the present so that the times written while preparing fit the demo
        // data, whose dates count from today.
        const ManualClock clock(QDateTime::currentDateTimeUtc());
        PerformAuditPrepper prepper(db, clock, u"jdoe"_s);
        // The answer is queued behind the preparation of both audits. Its UPDATE names a question
        // row of the second audit, so it has to run after that audit was prepared.
        queue.addTransaction(prepper.getPrepperTransaction(u"A1001"_s));
        queue.addTransaction(prepper.getPrepperTransaction(u"A1002"_s));
        Transaction answers;
        answers.addStatement(u"UPDATE nv_audit_sec_questions SET ANSWER = 'Yes', QA_SEQ = 7031, CA_FLG = 'N' "
                             "WHERE SEQ = 'A1002-2002-20002-1'"_s);
        queue.addTransaction(answers);
        QVERIFY(done.wait(10000));
    }
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    nav.registerView(QString(ScreenNames::RA_MAIN_VIEW),
        [&db] { return new RAMainView(db, Clock::system(), ScoreGradeReportClient::Options{}); });
    nav.resize(size);
    nav.show();

    QStringList problems;
    auto check = [&](const QString &what) {
        QTRY_VERIFY(!BusyIndicatorManager::isVisibleOnScreen());
        problems += settledScreenProblems(nav, what, tag, [](QWidget *w) {
            return qobject_cast<QLabel *>(w) || qobject_cast<QTXIconBtn *>(w)
                || qobject_cast<QTXListItemRenderer *>(w);
        });
    };
    // Pushes the review of one audit and waits for two things: no modal window left over the view,
    // which means that the scoring pop-up is gone, and rows in the list. A null result means that
    // one of them did not happen in time.
    const auto open = [&nav](const QString &audit) {
        nav.pushView(QString(ScreenNames::RA_MAIN_VIEW), QVariant::fromValue(ReviewAuditPackage{audit}));
        auto *view = qobject_cast<RAMainView *>(nav.activeView());
        return view && QTest::qWaitFor([view] {
            return ModalPopUp::openOver(view).isEmpty() && !view->list()->dataProvider().isEmpty();
        })
            ? view
            : nullptr;
    };
    // The questions are loaded when a tab first needs them, so after the tap the lambda waits
    // until that load is no longer pending. The list could otherwise be measured empty.
    const auto tapTab = [](RAMainView *view, int tab) {
        QWidget *button = view->tabButtons().at(tab);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QTRY_VERIFY(!view->isAllQuestionsPending());
    };

    RAMainView *view = open(u"A1002"_s);
    QVERIFY(view);
    check(u"review-general"_s);
    // The tab row: at least 85 high at the scale, the buttons 2 apart.
    const double scale = density / 160.0;
    // At class 240 the strip needs at least 85 x 1.5 = 127.5, rounded up to 128. It may be higher,
    // because a tab title that wraps makes the row grow.
    QVERIFY(view->tabStrip()->height() >= qCeil(85 * scale));
    // right() is the last column of the first button, so one more is taken off to get the gap. A
    // button that covers 0 to 99 and a next one at 102 give 102 - 99 - 1 = 2, the value for class
    // 160.
    QCOMPARE(
        view->tabButtons().at(1)->x() - view->tabButtons().at(0)->geometry().right() - 1, qRound(2 * scale));
    nav.popView(false);

    view = open(u"A1001"_s);
    QVERIFY(view);
    check(u"review-general-food"_s);
    tapTab(view, RAMainView::UNANSWERED);
    check(u"review-unanswered"_s);
    tapTab(view, RAMainView::NON_CONFORMANCE);
    // No question of this audit has been answered in a way that counts as a finding, so the tab is
    // empty and shows its label. This is the one step that measures that label.
    QVERIFY(view->noDataLabel()->isVisible());
    check(u"review-nodata"_s);
    tapTab(view, RAMainView::ALL_QUESTIONS);
    check(u"review-all"_s);
    // Scrolls to the last row. The rows there are laid out when they come into view, so their
    // titles are measured in this step for the first time.
    view->list()->ensureIndexIsVisible(int(view->list()->dataProvider().size()) - 1);
    check(u"review-all-end"_s);
    {
        // The wait window is opened directly over the view: while scoring runs by itself it is up
        // too briefly to be caught in a picture.
        auto *waiting = new ScoreGradeWaitWindow;
        ModalPopUp::open(waiting, view);
        check(u"review-wait"_s);
        waiting->close();
        QTRY_VERIFY(ModalPopUp::openOver(view).isEmpty());
    }

    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    nav.popAll(false);
    QCoreApplication::processEvents();
    AuditConstants::resetDeviceState();
    db.waitForWrites();
    NorvanHolder::resetForTesting();
}

void tst_ShellScreens::desktopCalendarFitsItsTexts_data()
{
    // This table has its own columns: the desktop calendar is not meant for phones, and the test
    // fixes the language itself, so there is no locale column to fill.
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<int>("density");
    for (int density : {160, 240, 320}) {
        QTest::addRow("tablet-%d", density) << QSize(1024, 768) << density;
        QTest::addRow("desktop-%d", density) << QSize(1366, 768) << density;
    }
}

// The desktop calendar in its four views, an unscheduled visit's panel, and both editors over it.
void tst_ShellScreens::desktopCalendarFitsItsTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    const QSize size = useTurnedDevice(logical, density);
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density);
    ResourceManager::instance().setLocaleChain({u"en_US"_s});

    test::TestStorage storage;
    const QString demoError = writeDemoDeviceFile(storage);
    QVERIFY2(demoError.isEmpty(), qPrintable(demoError));
    NorvanHolder::resetForTesting();
    Database db(storage.path());
    NorvanHolder::follow(db);
    QVERIFY(test::initDatabase(db));
    Session session(db);
    session.setUsername(u"jdoe"_s);
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    nav.registerView(QString(ScreenNames::CALENDAR_VIEW),
        [&db, &session] { return new QTXDesktopCalendarView(db, session, Clock::system()); });
    nav.resize(size);
    nav.show();
    nav.pushView(QString(ScreenNames::CALENDAR_VIEW));
    auto *view = qobject_cast<QTXDesktopCalendarView *>(nav.activeView());
    QVERIFY(view);

    QStringList problems;
    const auto check = [&](const QString &what) {
        // Any abstract button is checked, not one special class, because the control bar and the
        // editors use different button types.
        problems += settledScreenProblems(nav, what, tag,
            [](QWidget *w) { return qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w); });
    };
    CalendarMaster *master = view->calendar();
    CustomCalendarControlBar *bar = master->controlBar();
    DesktopCalendar *calendar = master->calendar();
    // The demo data has to bring at least one unscheduled item, or the step with its panel further
    // down would have no first row to click.
    QVERIFY(bar && calendar && !master->unscheduledItems().isEmpty());
    check(u"desktop-month"_s);
    QTest::mouseClick(bar->weekButton(), Qt::LeftButton);
    calendar->setCurrentDate(QDate::currentDate().addDays(1));
    check(u"desktop-week"_s);
    QTest::mouseClick(bar->dayButton(), Qt::LeftButton);
    check(u"desktop-day"_s);
    // The year view is off until it is enabled, and the bar shows its button only after it has
    // been told to look again. Both calls are needed before the tap.
    calendar->setYearViewEnabled(true);
    bar->manageYearButtonVisibility();
    QTest::mouseClick(bar->yearButton(), Qt::LeftButton);
    QCOMPARE(calendar->displayMode(), DesktopCalendar::Mode::Year);
    check(u"desktop-year"_s);

    QListWidget *list = master->unscheduledList();
    // A list view gets its mouse events through the viewport, and visualItemRect() is in the
    // viewport's coordinates, so the click goes there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    auto *row = qobject_cast<CalendarUnscheduledItemRenderer *>(list->itemWidget(list->item(0)));
    QVERIFY(row && row->panel() && row->panel()->isVisible());
    check(u"desktop-unscheduled-panel"_s);
    QTest::mouseClick(row->panel()->closeButton(), Qt::LeftButton);

    QTest::mouseClick(bar->weekButton(), Qt::LeftButton);
    calendar->setCurrentDate(QDate::currentDate().addDays(1));
    // Goes through the week's items and keeps the last visit that is drawn. Activities are passed
    // over because they open a different editor, and an empty rectangle means that the item has no
    // place in this week to click on.
    CalendarItem visit;
    for (const CalendarItem &each : master->items()) {
        if (!each->isActivity && !calendar->itemRect(each).isEmpty())
            visit = each;
    }
    QVERIFY(visit);
    // The desktop calendar opens an editor on a double click, where the mobile one takes a tap.
    // The point is converted from the calendar to its body, as the events are sent there.
    QTest::mouseDClick(calendar->body(), Qt::LeftButton, {},
        calendar->body()->mapFrom(calendar, calendar->itemRect(visit).center()));
    CalendarVisitEditorWindow *editor = master->visitEditor();
    QVERIFY(editor && editor->isVisible());
    // The minimum is in plain pixels and is the same at each density, unlike the sizes that grow
    // with the scale.
    QVERIFY(editor->width() >= 400 && editor->height() >= 300);
    check(u"desktop-visiteditor"_s);
    QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!master->visitEditor());
    const QDateTime from(QDate::currentDate().addDays(1), QTime(16, 0));
    master->openActivityEditor({}, from, from.addSecs(3600));
    QVERIFY(master->activityEditor() && master->activityEditor()->isVisible());
    QVERIFY(master->activityEditor()->width() >= 400 && master->activityEditor()->height() >= 300);
    check(u"desktop-activityeditor"_s);

    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    nav.popAll(false);
    QCoreApplication::processEvents();
    AuditConstants::resetDeviceState();
    db.waitForWrites();
    NorvanHolder::resetForTesting();
}

// The home search's two forms and a result panel, and the in-audit search
// panel with its lists and with its message, on the demo device's data.
void tst_ShellScreens::searchScreensFitTheirTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    const QSize size = useTurnedDevice(logical, density);
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density);
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    AuditConstants::setAppWidth(size.width());
    AuditConstants::setAppHeight(size.height());
    test::TestStorage storage;
    const QString demoError = writeDemoDeviceFile(storage);
    QVERIFY2(demoError.isEmpty(), qPrintable(demoError));
    Database db(storage.path());
    QVERIFY(test::initDatabase(db));

    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    // The three waits of this screen, before drawing, before searching and while a panel slides,
    // are set to 0, so the test can poll for the results alone.
    nav.registerView(QString(ScreenNames::HOME_SEARCH_VIEW),
        [&db] { return new QTXHomeSearchView(db, {.renderMs = 0, .searchMs = 0, .panelSlideMs = 0}); });
    const ManualClock clock;
    // Set when the section screen asks its factory for a panel, and null before that. Being a
    // guarded pointer it also turns null when the panel is deleted, so the checks on it cannot
    // reach a deleted panel.
    QPointer<QTXSearchPopOverView> inAudit;
    nav.registerView(QString(ScreenNames::SECTION_VIEW), [&] {
        return new PASectionView(db, clock, [&]() -> QTXPopOverView * {
            inAudit = new QTXSearchPopOverView(db);
            inAudit->setSlideDuration(0);
            return inAudit.data();
        });
    });
    nav.resize(size);
    nav.show();
    QStringList problems;
    auto check = [&](const QString &what) {
        problems += settledScreenProblems(nav, what, tag, [](QWidget *w) {
            return qobject_cast<QLabel *>(w) || qobject_cast<QTXIconBtn *>(w) || qobject_cast<QLineEdit *>(w)
                || qobject_cast<QTXListItemRenderer *>(w);
        });
    };

    nav.pushView(QString(ScreenNames::HOME_SEARCH_VIEW));
    auto *search = qobject_cast<QTXHomeSearchView *>(nav.activeView());
    QTRY_VERIFY(search && search->auditSearchView() && search->auditSearchView()->isVisible());
    check(u"search-audits"_s);
    QTest::mouseClick(search->tabButtons().at(QTXHomeSearchView::VISITS_TAB), Qt::LeftButton);
    QTRY_VERIFY(search->visitSearchView() && search->visitSearchView()->isVisible());
    check(u"search-visits"_s);
    QTest::mouseClick(search->tabButtons().at(QTXHomeSearchView::AUDITS_TAB), Qt::LeftButton);
    // The results of one country: the renderer's faces are checked on the screens' own texts, and the
    // demo's facility names in other scripts are the alert rows' concern.
    QTXLabelledMobileDropDown *country = search->auditSearchView()->countryDD;
    // Looks the country up by its label, so the order of the list does not matter. Both the index
    // and the item are set, which keeps what the drop-down shows and what the search reads in
    // step.
    for (int row = 0; row < country->dataProvider().size(); ++row)
        if (country->dataProvider().at(row).toMap().value(u"label"_s) == u"United States"_s) {
            country->setSelectedIndex(row);
            country->setSelectedItem(country->dataProvider().at(row));
        }
    search->performSearch();
    QTRY_VERIFY(search->auditsSearchPopOver() && search->auditsSearchPopOver()->isOpen());
    check(u"search-results"_s);

    PerformAuditPackage audit;
    audit.auditNumber = u"A1020"_s;
    nav.pushView(QString(ScreenNames::SECTION_VIEW), QVariant::fromValue(audit));
    auto *sections = qobject_cast<PASectionView *>(nav.activeView());
    // Another audit than in the other tests: this one has three sections, and its texts contain
    // the word that is typed below.
    QTRY_VERIFY(sections && sections->rows().size() == 3);
    QTest::mouseClick(sections->toolBar()->findChild<QTXIconBtn *>(u"searchBoxGrey"_s), Qt::LeftButton);
    QTRY_VERIFY(inAudit && inAudit->isOpen());
    QTest::keyClicks(inAudit->searchInput(), u"fire"_s);
    QVERIFY(inAudit->sectionsList() && inAudit->questionsList());
    check(u"search-inaudit-lists"_s);
    // The letters are added to what is in the field, so the search text becomes "firezzz". Nothing
    // matches it and the lists give way to the message.
    QTest::keyClicks(inAudit->searchInput(), u"zzz"_s);
    QVERIFY(inAudit->messageLine()->isVisible());
    check(u"search-inaudit-message"_s);

    // The older search box, which no screen holds: on a screen of its own,
    // its pane over the screen. Its rows are one line high by design; their
    // whole texts are the tooltips and the lists' concern.
    nav.registerView(u"OlderSearchBox"_s, [&db] {
        auto *view = new TitledView(u"Fire safety check"_s);
        auto *layout = new QVBoxLayout(view);
        // The box is laid out at the top left with a stretch below it, so it keeps its own size
        // and its results pane has room to come down over the screen.
        auto *box = new AuditSearcher(db, view);
        box->setAuditNumber(u"A1020"_s);
        layout->addWidget(box, 0, Qt::AlignLeft | Qt::AlignTop);
        layout->addStretch(1);
        return view;
    });
    nav.pushView(u"OlderSearchBox"_s);
    auto *box = nav.activeView()->findChild<AuditSearcher *>();
    QTRY_VERIFY(box && box->skin() && box->skin()->searchIcon()->isVisible());
    QTest::mouseClick(box->skin()->searchIcon(), Qt::LeftButton);
    QTest::keyClicks(box->skin()->txtSearch(), u"fire"_s);
    QVERIFY(box->isPaneShown());
    auto checkBox = [&](const QString &what) {
        QCoreApplication::processEvents();
        test::keepScreenshot(test::rendered(&nav), what + u'-' + tag);
        // Gathers the labels of the result rows and hands them to clippedLabels() as exceptions.
        // They are collected anew in each call, since the rows change with the search text.
        QList<const QLabel *> oneLine;
        for (QTXListItemRenderer *row : box->results()->findChildren<QTXListItemRenderer *>())
            for (const QLabel *label : row->findChildren<QLabel *>())
                oneLine << label;
        for (const QString &p : test::clippedLabels(&nav, oneLine) + test::scaledIcons(&nav))
            problems.append(what + u": "_s + p);
        // The pane is not part of the screen's layout, so nothing keeps it inside by itself; its
        // whole rectangle, top and bottom included, has to lie within the navigator.
        const QRect pane(box->results()->mapTo(&nav, QPoint()), box->results()->size());
        if (!nav.rect().contains(pane))
            problems.append(what + u": the pane lies outside the screen"_s);
    };
    checkBox(u"search-olderbox-lists"_s);
    QTest::keyClicks(box->skin()->txtSearch(), u"zzz"_s);
    QCOMPARE(box->results()->currentState(), u"emptySearch"_s);
    checkBox(u"search-olderbox-message"_s);
    // The pane is closed by hand before the screens are popped, so that it does not stay up after
    // the box it belongs to.
    box->closeDisplayPopUp();

    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    nav.popAll(false);
    QCoreApplication::processEvents();
    AuditConstants::resetDeviceState();
    db.waitForWrites();
    BusyIndicatorManager::hideBusyIndic();
}

void tst_ShellScreens::reportInstallWindowFitsItsTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    const QSize size = test::useDensity(logical, density);
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density);
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    test::TestStorage storage;
    NorvanHolder::resetForTesting();
    Database db(storage.path());
    NorvanHolder::follow(db);
    {
        DatabaseResponder responder;
        EventSpy<DatabaseEvent> opened(&responder, DatabaseEvent::RESULT_EVENT);
        // Opened without demo data: the install window needs a database for the settings screen,
        // not the content of one.
        db.init(&responder);
        QVERIFY(opened.wait());
    }
    // The stand-in serves the generator and a small runtime archive.
    DevServer::Options small;
    // A small archive keeps the download short, while it still has enough to unpack for the
    // install state to be seen.
    small.runtimeArchiveMb = 1;
    DevServer server(small);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QNetworkAccessManager network;
    test::RecordingFileChooser folders;
    const QString linux = u"Debian GNU/Linux 12 (bookworm)"_s;
    // One set of options serves the whole test. The window factory holds it by reference, so a
    // change made further down, such as another digest or system name, takes effect on the next
    // window that is opened and leaves an open one alone.
    CustomReportInstallWindow::Options install{.downloadHost = server.baseUrl(),
        .network = &network,
        .operatingSystem = linux,
        .generatorSha256 = server.generatorSha256(),
        .runtimeSha256 = server.runtimeSha256(),
        .fileChooser = &folders,
        // Slow enough to be seen unpacking.
        .bufferSize = 65536,
        .pauseMs = 40};
    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    nav.registerView(u"settings"_s, [&db, &install] {
        return new QTXSettingView(&db,
            {.reportWindow = [&install] { return new CustomReportInstallWindow(install); }, .fonts = false});
    });
    nav.resize(size);
    nav.show();
    AuditConstants::setAppWidth(size.width());
    AuditConstants::setAppOrientation(QString(
        size.width() > size.height() ? AuditConstants::LANDSCAPE_MODE : AuditConstants::PORTRAIT_MODE));

    QStringList problems;
    auto check = [&](const QString &what) {
        problems += settledScreenProblems(nav, what, tag, [](QWidget *w) {
            return qobject_cast<QTXActionButton *>(w) || qobject_cast<CustomReportInstallWindow *>(w);
        });
    };
    nav.pushView(u"settings"_s);
    auto *settings = qobject_cast<QTXSettingView *>(nav.activeView());
    QVERIFY(settings && settings->controlItems()->btnReports()->isVisibleTo(&nav));
    check(u"settings-reporttile"_s);
    // Taps the tile and returns the window that came up, or null if it is not of this type. It
    // reads the pointer afresh at each call, as a closed window is replaced by a new one.
    const auto open = [&]() -> CustomReportInstallWindow * {
        QTest::mouseClick(settings->controlItems()->btnReports(), Qt::LeftButton);
        return qobject_cast<CustomReportInstallWindow *>(settings->reportsWindow());
    };
    // Uses the second button, which is there in each of the states the test ends in, and waits
    // until the screen has let go of the window; the tile could otherwise meet the old one.
    const auto close = [&](CustomReportInstallWindow *window) {
        QTest::mouseClick(window->secondButton(), Qt::LeftButton);
        QTRY_VERIFY(!settings->reportsWindow());
    };

    CustomReportInstallWindow *window = open();
    QVERIFY(window);
    check(u"reports-base"_s);
    QTest::mouseClick(window->mainButton(), Qt::LeftButton);
    QCOMPARE(window->currentState(), CustomReportInstallWindow::STATE_DOWNLOAD);
    check(u"reports-download"_s);
    // The window moves on by itself from here: download, install, complete. Each state is polled
    // with a limit of 20 seconds, since the download and the unpacking take real time.
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), CustomReportInstallWindow::STATE_INSTALL, 20000);
    // Waits for some progress, so the picture shows a partly filled bar. The small buffer and the
    // 40 ms pause keep this state up long enough for the check to catch it.
    QTRY_VERIFY(window->overallBar()->progressLevel() > 0);
    check(u"reports-install"_s);
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), CustomReportInstallWindow::STATE_COMPLETE, 20000);
    check(u"reports-complete"_s);
    close(window);

    window = open();
    // The installation from the first round is still in the storage, so the new window starts by
    // asking whether to replace it instead of in its base state.
    QCOMPARE(window->currentState(), CustomReportInstallWindow::STATE_OVERRIDE);
    check(u"reports-override"_s);
    close(window);

    // The expected digest no longer matches what the server sends, so checking the file has to
    // fail. The installed generator is removed as well, which makes the window fetch it again.
    install.generatorSha256 = QString(64, u'0');
    QFile::remove(storage.filePath(u"ZorvikReportGen.jar"_s));
    window = open();
    QTest::mouseClick(window->mainButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), CustomReportInstallWindow::STATE_ERROR, 20000);
    check(u"reports-error"_s);
    close(window);

    install.generatorSha256 = server.generatorSha256();
    // The server's digest is put back, so the download passes again, and the system name is
    // changed. On that system the window does not unpack a runtime but asks for a folder, which is
    // its own state.
    install.operatingSystem = u"macOS Sonoma (14.1)"_s;
    window = open();
    QTest::mouseClick(window->mainButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window->currentState(), CustomReportInstallWindow::STATE_MAC, 20000);
    check(u"reports-mac"_s);
    QTest::mouseClick(window->mainButton(), Qt::LeftButton);
    // The chooser records the request and the test answers it. The storage folder holds no
    // runtime, so the window stays open and says that the folder is the wrong one.
    QVERIFY(folders.choose(storage.path()));
    QCOMPARE(window->messageLabel()->text(),
        ResourceManager::instance().getString(u"ReportInstallMacJREIncorrectFolderLabel"_s));
    check(u"reports-mac-wrongfolder"_s);
    close(window);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// The evidence pop-over in each of its modes over a plain screen, on the
// demo's receiving question: the checklist and its note editor, the policy,
// the attachment list with its viewer, an audit's list with the type choice,
// and the camera's live picture, in both orientations.
void tst_ShellScreens::evidencePopOverFitsItsTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    const QSize size = useTurnedDevice(logical, density);
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density);
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    AuditConstants::setAppWidth(size.width());
    AuditConstants::setAppHeight(size.height());
    AuditConstants::setAppScaleFactor(density / 160.0);

    test::TestStorage storage;
    const QString built = writeDemoDeviceFile(storage);
    QVERIFY2(built.isEmpty(), qPrintable(built));
    Database db(storage.path());
    QVERIFY(test::initDatabase(db));
    // The question is read from the database as the screens read it. Without the row there is
    // nothing to show, so the optional is checked before it is used.
    const std::optional<QVariantMap> receiving
        = QuestionListReads(db, Clock::system()).questionRow(u"A1001-1001-10001-1"_s);
    QVERIFY(receiving);
    // The row is held through a shared pointer, and the pop-overs opened below are given the same
    // one, as they would be by a question screen.
    const SharedQuestionRow question = SharedQuestionRow::create(*receiving);

    QtxViewNavigator nav;
    nav.setTransitionDuration(0);
    const QString host = u"evidenceHost"_s;
    nav.registerView(host, [host] { return new TitledView(host); });
    nav.resize(size);
    nav.show();
    nav.pushView(host);
    QStringList problems;
    auto check = [&](const QString &what) {
        problems += settledScreenProblems(nav, what, tag, [](QWidget *w) {
            return qobject_cast<QLabel *>(w) || qobject_cast<QTXActionButton *>(w)
                || qobject_cast<QTXListItemRenderer *>(w);
        });
    };
    // Makes a pop-over, lets the caller set its mode and data, and only then sizes and opens it
    // over the screen. The mode decides which pane is built, so it has to be set before open(). It
    // returns null when the pop-over does not open in time.
    auto open = [&](const std::function<void(QuestionPopOverView *)> &mode) {
        auto *pop = new QuestionPopOverView(db,
            {.userName = u"jdoe"_s,
                .camera = {.stillCamera = nullptr, .frameSource = []() -> std::unique_ptr<FrameSource> {
                               return std::make_unique<FakeFrameSource>();
                           }}});
        mode(pop);
        pop->setSlideDuration(0);
        pop->resize(nav.activeView()->size());
        pop->open(QString(QTXPopOverView::DIRECTION_RIGHT), {}, nav.activeView());
        pop->validateNow();
        const bool shown = QTest::qWaitFor([pop] { return pop->isOpen(); });
        return shown ? pop : nullptr;
    };
    // Deletes the open pop-over outright, which also takes it off the host screen. The modes are
    // thus measured one at a time, with no slide out to wait for.
    auto dismiss = [](QuestionPopOverView *pop) { delete pop; };

    QuestionPopOverView *pop = open([&](QuestionPopOverView *p) {
        p->setIsForPN(true);
        p->setData(QVariant::fromValue(question));
    });
    QVERIFY(pop && pop->notesPane());
    check(u"evidence-notes"_s);
    // The list makes its rows in a layout pass; it is forced so that the first renderer exists
    // when it is asked for.
    pop->notesPane()->list()->validateNow();
    auto *note = qobject_cast<PAPreDefNotedRenderer *>(pop->notesPane()->list()->itemRenderers().value(0));
    QVERIFY(note);
    QTest::mouseClick(note->notesBox(), Qt::LeftButton, {}, note->notesBox()->rect().center());
    QVERIFY(pop->noteEditor());
    check(u"evidence-note-editor"_s);
    dismiss(pop);

    pop = open([&](QuestionPopOverView *p) {
        p->setIsForPolicy(true);
        p->setData(QVariant::fromValue(question));
    });
    QVERIFY(pop && pop->policyPane());
    // The policy text is read after the pane is built, so its blocks are polled. An empty pane
    // would pass the fit check without having shown anything.
    QTRY_VERIFY(!pop->policyPane()->blocks().isEmpty());
    check(u"evidence-policy"_s);
    dismiss(pop);

    // Reads the attachments with the query the application uses. Names and values are two lists
    // matched by position: the question's key goes to :seq and QUESTION to :mode.
    const QList<AttachmentVO> photos = PerformUtil::getAttachmentVOFromObject(
        db.executeQuery(AuditMasterSql::GET_ATTACHMENT, {u":seq"_s, u":mode"_s},
              {u"A1001-1001-10001-1"_s, u"QUESTION"_s})
            .toMaps());
    QVERIFY(!photos.isEmpty());
    pop = open([&](QuestionPopOverView *p) {
        p->setIsForAttachments(true);
        p->setData(QVariant::fromValue(question));
        p->setAttachmentsData(photos);
    });
    QVERIFY(pop && pop->attachmentPane());
    check(u"evidence-attachments"_s);
    pop->attachmentPane()->list()->validateNow();
    auto *photo
        = qobject_cast<PAAttachmentsRenderer *>(pop->attachmentPane()->list()->itemRenderers().value(0));
    QVERIFY(photo);
    QTest::mouseClick(photo->thumbnail(), Qt::LeftButton, {}, photo->thumbnail()->rect().center());
    QVERIFY(pop->imageViewer());
    // The viewer grows out of the thumbnail, and a picture taken on the way would show a scaled
    // image at a passing size.
    QTRY_VERIFY(!pop->imageViewer()->isGrowing());
    check(u"evidence-viewer"_s);
    dismiss(pop);

    // No question is given here. Asking for the type choice turns the attachment pane into the one
    // for a whole audit, which isForAudit() confirms.
    pop = open([&](QuestionPopOverView *p) {
        p->setIsForAttachments(true);
        p->setShowTypeAttachments(true);
    });
    QVERIFY(pop && pop->attachmentPane() && pop->attachmentPane()->isForAudit());
    check(u"evidence-audit-attachments"_s);
    dismiss(pop);

    pop = open([&](QuestionPopOverView *p) { p->setIsForCamera(true); });
    QVERIFY(pop && pop->camera());
    // The frames come from a fake source, so the live picture appears without a camera; the view
    // for it is made later than the pop-over, hence the wait.
    QTRY_VERIFY(pop->camera()->videoView() && pop->camera()->videoView()->isVisible());
    check(u"evidence-camera"_s);
    // Its icons stay on the screen, below which nothing can be tapped.
    QTXIconBtn *capture = pop->camera()->captureIcon();
    QVERIFY(capture && capture->isVisible());
    // Maps the icon's bottom edge into the navigator. settledScreenProblems() looks at the sides
    // alone, so an icon pushed below the lower edge would go unnoticed without this.
    QVERIFY(capture->mapTo(&nav, QPoint(0, capture->height())).y() <= nav.height());
    dismiss(pop);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
}

// The first-generation question row, which no screen shows, on a screen's
// width: closed, with its policy pane and with its predefined-notes pane.
void tst_ShellScreens::firstGenerationRowFitsItsTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    const QSize size = useTurnedDevice(logical, density);
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density);
    AuditConstants::setAppWidth(size.width());
    AuditConstants::setAppHeight(size.height());
    AuditConstants::setAppScaleFactor(density / 160.0);
    using S = test::FixtureBuilder::Sample;
    // This row works on the builder's prepared audit and not on the demo data, which is where the
    // question key and the expected number of notes below come from.
    test::PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    std::optional<QVariantMap> question
        = QuestionListReads(fixture.db(), fixture.clock())
              .questionRow(test::FixtureBuilder::questionKey(
                  test::PerformDatabase::audit1(), S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN));
    QVERIFY(question);
    // Changed in the local map and not in the database, before the row gets its data, so the row
    // is built as one whose question has triggered others.
    question->insert(u"QUESTIONS_TRIGGERED"_s, u"Y"_s);

    QWidget screen;
    screen.setAutoFillBackground(true);
    auto *row
        = new PerformQuestionRenderer(fixture.db(), fixture.clock(), test::PerformDatabase::user(), &screen);
    // The height is a starting value only; check() gives the row the height it asks for at this
    // width.
    row->setGeometry(0, 0, size.width(), 100);
    row->setData(*question);
    AttachmentVO photo;
    photo.attachmentName = u"Shelves behind the cold room.png"_s;
    AttachmentVO invoice;
    invoice.attachmentName = u"Pest control invoice.pdf"_s;
    // One image and one document, each with a long name, so the attachments pane is shown with
    // both kinds.
    row->addAttachments({photo, invoice});
    screen.resize(size);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(row->policyButton() && row->notesButton() && row->informationPane() && row->attachmentsPane());

    QStringList problems;
    auto check = [&](const QString &what) {
        // The height depends on the content, and the content on deferred commits, so one pass is
        // not enough. Each round lets events run, brings the answer control up to date and resizes
        // the row. The screen grows with it: a row 900 high makes a screen of 640 become 900, so
        // nothing is cut off in the picture.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::processEvents();
            row->answerControl()->validateNow();
            row->resize(size.width(), row->heightForWidth(size.width()));
            screen.resize(size.width(), qMax(size.height(), row->height()));
        }
        QCoreApplication::processEvents();
        test::keepScreenshot(test::rendered(&screen), what + u'-' + tag);
        for (const QString &p : test::clippedLabels(&screen) + test::scaledIcons(&screen))
            problems.append(what + u": "_s + p);
        // Looks at the row's direct children, whose geometry is relative to the row and so to the
        // screen, as the row starts at 0. right() is the last column inside, hence the >=.
        for (QWidget *w : row->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisible() && (w->geometry().left() < 0 || w->geometry().right() >= size.width()))
                problems.append(what + u": "_s + w->objectName() + u" outside the screen"_s);
        }
    };
    check(u"legacyrow"_s);
    QTest::mouseClick(row->policyButton(), Qt::LeftButton);
    QTRY_VERIFY(row->policyPane() && !row->policyPane()->blocks().isEmpty());
    check(u"legacyrow-policy"_s);
    // The same button closes the policy pane it opened, so the notes pane is measured without the
    // policy pane above it.
    QTest::mouseClick(row->policyButton(), Qt::LeftButton);
    QTest::mouseClick(row->notesButton(), Qt::LeftButton);
    QTRY_VERIFY(row->predefinedNotesPane() && row->predefinedNotesPane()->rows().size() == 2);
    check(u"legacyrow-notes"_s);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
}

// The mobile-skin theme on: the preferences window as the settings screen
// opens it, then every skin in its states, and the title window with and
// without a control bar.
void tst_ShellScreens::themeSkinsFitTheirTexts()
{
    QFETCH(QSize, logical);
    QFETCH(int, density);
    const QSize size = test::useDensity(logical, density);
    const double scale = density / 160.0;
    const QString tag = u"%1x%2@%3"_s.arg(logical.width()).arg(logical.height()).arg(density);
    StyleRegistry &styles = StyleRegistry::instance();
    // The theme is a table from style names to skin classes. The entries are put into the registry
    // before a window is built, so that the buttons find their skins when they are made.
    const QHash<QString, QString> theme = PreferencesHolder::mobileSkinClasses();
    for (auto it = theme.cbegin(); it != theme.cend(); ++it)
        styles.setSkinClass(it.key(), it.value());
    // The theme is the process's; the other rows and tests start without it.
    const auto themeOff = qScopeGuard([&styles, &theme] {
        for (auto it = theme.cbegin(); it != theme.cend(); ++it)
            styles.setSkinClass(it.key(), QString());
    });
    styles.setSkinClass(u"themeSmallTab"_s, u"QtxTabBarButtonSkin"_s);
    for (const char *skin : {"QTXCloseButtonSkin", "SyncButtonSkin", "moreResultsButton"})
        styles.setSkinClass(u"theme"_s + QString::fromLatin1(skin), QString::fromLatin1(skin));

    QStringList problems;
    // A skin paints its own label: the host must be as wide as the label it asks for.
    const auto checkSkinned = [&problems](QWidget *root, const QString &what) {
        for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
            const bool skinned = (qobject_cast<QtxSkinnableButton *>(button)
                                     && qobject_cast<QtxSkinnableButton *>(button)->skin())
                || (qobject_cast<QtxSkinnableRadioButton *>(button)
                    && qobject_cast<QtxSkinnableRadioButton *>(button)->skin());
            if (skinned && button->isVisibleTo(root) && button->width() < button->sizeHint().width())
                problems.append(what + u": "_s + button->text() + u" narrower than its label"_s);
        }
    };
    // Works like settledScreenProblems() for a plain widget: events, layout requests, events
    // again, then the picture. The skins' own labels are checked in addition to the ordinary ones.
    auto check = [&](QWidget *root, const QString &what) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        test::keepScreenshot(test::rendered(root), what + u'-' + tag);
        for (const QString &p : test::clippedLabels(root))
            problems.append(what + u": "_s + p);
        checkSkinned(root, what);
    };

    QWidget stage;
    stage.resize(size);
    stage.show();
    QPointer<PreferencesWindow> preferences = new PreferencesWindow({u"Back"_s, u"Front"_s});
    // Takes 480 design pixels where there is room, or the screen less 20. At class 160 a phone
    // gives min(340, 480) = 340 and a tablet 480.
    preferences->setMinimumWidth(qMin(size.width() - qRound(20 * scale), qRound(480 * scale)));
    ModalPopUp::open(preferences, &stage);
    auto *save = qobject_cast<QtxSkinnableButton *>(preferences->saveButton());
    QVERIFY(save && save->skin());
    QVERIFY(qobject_cast<QtxSkinnableRadioButton *>(preferences->touchSkinsButton())->skin());
    check(&stage, u"theme-preferences"_s);
    QTest::mouseClick(preferences->touchSkinsButton(), Qt::LeftButton);
    QVERIFY(preferences->touchSkinsButton()->isChecked());
    // The press is held without a release, so the skin stays in its down state while the picture
    // is taken. The release comes later at (-5, -5), outside the button, which lets it go without
    // counting as a click on Save.
    QTest::mousePress(preferences->saveButton(), Qt::LeftButton);
    QCOMPARE(save->skinState(), u"down"_s);
    check(&stage, u"theme-preferences-pressed"_s);
    QTest::mouseRelease(preferences->saveButton(), Qt::LeftButton, {}, QPoint(-5, -5));
    QTest::mouseClick(preferences->cancelButton(), Qt::LeftButton);
    // The guarded pointer turns null when the cancelled window is deleted; the gallery is put on
    // the same stage next and has to be free of it.
    QTRY_VERIFY(!preferences);

    // Each skin in its states, a row per skin.
    auto *gallery = new QWidget(&stage);
    gallery->setAutoFillBackground(true);
    gallery->setGeometry(stage.rect());
    auto *rows = new QVBoxLayout(gallery);
    const auto row = [rows] {
        auto *line = new QHBoxLayout;
        rows->addLayout(line);
        return line;
    };
    QHBoxLayout *buttons = row();
    // A pressed look is set by its name, as the host sets it while a finger is down.
    const auto pressed = [](QtxSkinnableButton *button, const QString &state) {
        if (state.startsWith(u"down"_s))
            button->skin()->setCurrentState(state);
    };
    for (const char *state : {"up", "down", "disabled"}) {
        auto *button = new QtxSkinnableButton(QString::fromLatin1(state), u".viewButton"_s);
        buttons->addWidget(button);
        button->setEnabled(QByteArray(state) != "disabled");
        pressed(button, QString::fromLatin1(state));
    }
    QHBoxLayout *radios = row();
    for (const bool selected : {false, true}) {
        auto *radio = new QtxSkinnableRadioButton(selected ? u"Selected"_s : u"Resting"_s, u".viewRadio"_s);
        // Buttons with one parent exclude each other by default, and checking one would uncheck
        // the rest. Switched off, each keeps the look that its place in the row is meant to show.
        radio->setAutoExclusive(false);
        radio->setChecked(selected);
        radios->addWidget(radio);
    }
    // Two tab styles, each unselected and selected, make four rows of three tabs. The spacing is 0
    // so that the tabs touch as they do in a tab bar.
    for (const QString &style : {QString(QtxTabBarButton::STYLE_NAME), u"themeSmallTab"_s}) {
        for (const bool selected : {false, true}) {
            QHBoxLayout *tabs = row();
            tabs->setSpacing(0);
            for (const char *state : {"up", "down", "disabled"}) {
                auto *tab = new QtxTabBarButton(QString::fromLatin1(state), style);
                tab->setAutoExclusive(false);
                tab->setChecked(selected);
                tab->setEnabled(QByteArray(state) != "disabled");
                // A selected tab has states of its own, so the name is put together: down becomes
                // downAndSelected. The helper ignores names that do not start with down.
                pressed(tab, QString::fromLatin1(state) + (selected ? u"AndSelected"_s : QString()));
                tabs->addWidget(tab);
            }
        }
    }
    QHBoxLayout *others = row();
    for (const char *skin : {"QTXCloseButtonSkin", "SyncButtonSkin", "moreResultsButton"}) {
        // The close button has no text and gets a fixed size of 24 design pixels, which is 36 at
        // class 240. The sync button gets an icon beside its text, so its width has to cover both.
        auto *button
            = new QtxSkinnableButton(QByteArray(skin) == "QTXCloseButtonSkin" ? QString() : u"More"_s,
                u"theme"_s + QString::fromLatin1(skin));
        if (QByteArray(skin) == "SyncButtonSkin") {
            button->setText(u"Sync"_s);
            button->setIcon(QIcon(EmbeddedIcons::pixmap(u"syncIconHome"_s)));
        }
        if (QByteArray(skin) == "QTXCloseButtonSkin")
            button->setFixedSize(qRound(24 * scale), qRound(24 * scale));
        others->addWidget(button);
    }
    rows->addStretch(1);
    gallery->show();
    // A style name without a registered skin would give a plain button that passes the width check
    // unseen, so each button is first required to have one.
    for (QtxSkinnableButton *button : gallery->findChildren<QtxSkinnableButton *>())
        QVERIFY2(button->skin(), qPrintable(button->styleName()));
    check(&stage, u"theme-skins"_s);
    gallery->hide();

    // The title windows over the screen, the second with a control bar.
    for (const bool withBar : {false, true}) {
        auto *window = new QtxTitleWindow(&stage);
        window->setTitle(withBar ? u"New activity"_s : u"Visit"_s);
        auto *body = new QVBoxLayout(window->contentGroup());
        body->addWidget(new QLabel(u"Scheduled for Monday, 9:00"_s));
        if (withBar) {
            // The second window puts a button into its control bar, and the skin's state follows
            // from that: normalWithControlBar instead of normal. Asking for the bar before
            // popUpOver() lets the skin settle on it from the start.
            auto *bar = new QHBoxLayout(window->controlBar());
            bar->addWidget(new QPushButton(u"Done"_s));
        }
        window->popUpOver(&stage, QSize(qRound(240 * scale), qRound(160 * scale)));
        QCOMPARE(window->skin()->currentState(), withBar ? u"normalWithControlBar"_s : u"normal"_s);
        check(&stage, withBar ? u"theme-titlewindow-controlbar"_s : u"theme-titlewindow"_s);
        window->close();
        // Lets the closed window finish going away, so the next one is not drawn over it.
        QCoreApplication::processEvents();
    }

    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
}

QTEST_MAIN(tst_ShellScreens)
#include "tst_ShellScreens.moc"
