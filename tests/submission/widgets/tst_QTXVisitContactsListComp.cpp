/*
 * Drives the Contacts tab and its editor inside the whole perform-visit screen, on a demo database
 * that a test may change first. open() builds the screen, sets the user, taps the tab and waits
 * until the first query is done and the rows exist. A test then opens the editor from a row or
 * from the add button, types, and saves or goes back. The list's count of queries tells whether it
 * read again, and the stored rows are checked with direct SQL. Helpers look up widgets afresh,
 * because a save closes the editor and reloads the list.
 */
#include "PerformVisitScreen.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/MobileCheckBox.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "controls/widgets/QTXVerticalList.h"
#include "platform/i18n/ResourceManager.h"
#include "submission/ContactTexts.h"
#include "submission/widgets/QTXAddContactPopOverView.h"
#include "submission/widgets/QTXContactsRenderer.h"
#include "submission/widgets/QTXVisitContactsListComp.h"
#include "support/WidgetTestSupport.h"
#include "visit/VisitTabEvents.h"

#include <QLabel>
#include <QListWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
const QString VISIT = u"V1001"_s;
// The screen fixture keeps an alert as its title, a colon and its message, so "Add Contact" is the
// title here.
const QString REQUIRED = u"Add Contact: Last Name is a required Field"_s;
} // namespace

// The Contacts tab of the perform-visit screen on the demo visit V1001 and
// the contact editor it opens, driven through their rows, fields and buttons.
class tst_QTXVisitContactsListComp : public QObject
{
    Q_OBJECT

private:
    // Built by open() and not by init(), since the statements that change the demo data differ
    // from test to test.
    std::optional<PerformVisitScreen> m_pv;

    PVMainView *screen() { return m_pv->screen(); }
    // Null while the tab has no body of this type, which open() allows for as it waits.
    QTXVisitContactsListComp *contacts()
    {
        return qobject_cast<QTXVisitContactsListComp *>(screen()->tabBody(PVMainView::CONTACTS));
    }
    // Null when no editor is open, and the tests use that as the sign that it has closed. Ask
    // again after a save instead of keeping the pointer.
    QTXAddContactPopOverView *editor() { return screen()->contactEditor(); }
    QString value(const QString &sql) { return m_pv->device.value(sql); }
    // Columns may be any SQL expression. Joining with || gives null as soon as one part is null,
    // so columns that can be null are wrapped in IS NULL or IFNULL.
    QString contact(const QString &seq, const QString &columns)
    {
        return value(u"SELECT %1 FROM nv_contact_address WHERE SEQ = '%2'"_s.arg(columns, seq));
    }

    void open(const QStringList &before = {}, const QString &user = u"jdoe"_s)
    {
        m_pv.emplace();
        QVERIFY(m_pv->open(VISIT, before));
        // Opening the screen sets the user to jdoe, so another name has to be set afterwards.
        m_pv->session->setUsername(user);
        tap(screen()->tabButtons().at(PVMainView::CONTACTS));
        // Exactly one query is expected for the first showing; later checks count on from this
        // one.
        QTRY_VERIFY(contacts() && contacts()->queries() == 1);
        QTRY_VERIFY(!m_pv->busyShows());
        settle();
    }
    // The rows are built at the list's next layout pass.
    void settle()
    {
        // Equal sizes also hold for a customer without contacts, where both are zero.
        QTRY_COMPARE(contacts()->list()->itemRenderers().size(), contacts()->list()->dataProvider().size());
    }
    QList<QTXContactsRenderer *> rows()
    {
        QList<QTXContactsRenderer *> shown;
        for (QTXListItemRenderer *row : contacts()->list()->itemRenderers())
            shown.append(qobject_cast<QTXContactsRenderer *>(row));
        return shown;
    }
    QStringList keys()
    {
        QStringList seqs;
        for (QTXContactsRenderer *row : rows())
            seqs.append(row->data().toMap().value(u"SEQ"_s).toString());
        return seqs;
    }
    // Gives null for a contact that is not listed. Look the row up again after a reload, as the
    // list may have built new ones.
    QTXContactsRenderer *row(const QString &seq)
    {
        for (QTXContactsRenderer *r : rows()) {
            if (r->data().toMap().value(u"SEQ"_s).toString() == seq)
                return r;
        }
        return nullptr;
    }
    // An empty key means a new contact and taps the add button; any other key taps that contact's
    // row. The result must be checked, because the field helpers use the editor without a null
    // test.
    [[nodiscard]] bool openEditor(const QString &seq)
    {
        QWidget *target = seq.isEmpty() ? m_pv->barElement(u"addContact"_s) : row(seq);
        if (!target)
            return false;
        // The outcome of the wait is dropped on purpose, since the return line asks the same
        // question again.
        tap(target);
        (void)QTest::qWaitFor([this] { return editor() && editor()->isOpen(); });
        return editor() && editor()->isOpen();
    }
    QTXFormTiLabelled *field(const QString &column) { return editor()->field(column); }
    void save() { tap(editor()->saveButton()); }
    // Saved: the editor goes and the list reads its contacts again.
    void expectSaved(int queries)
    {
        // The count is the total since the tab was opened, not the number of new reads: 2 means
        // the first query and one reload. The order follows the events, with the editor gone
        // first, then the query, then the rows.
        QTRY_VERIFY(!editor());
        QTRY_COMPARE(contacts()->queries(), queries);
        settle();
        QVERIFY(!m_pv->busyShows());
        QVERIFY(m_pv->alerts.isEmpty());
    }

private Q_SLOTS:
    void initTestCase()
    {
        useApplicationStyles(160);
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
    }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup()
    {
        // Repeated so that warnings from closing the screen fail the test too.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        m_pv.reset();
    }

    void listsTheCustomersContactsUnderEveryLink()
    {
        // A contact without a flag is a live one; only "D" hides one.
        open({u"UPDATE nv_contact_address SET MODIFY_FLG = NULL WHERE SEQ = 'C-301-3'"_s});
        QStringList shown = keys();
        // Sorted because this test is about which contacts appear and not about their order.
        shown.sort();
        QCOMPARE(shown, (QStringList{u"C-301-1"_s, u"C-301-2"_s, u"C-301-3"_s}));
        QCOMPARE(contacts()->customerXref(), rows().first()->data().toMap().value(u"CUSPX_SEQ"_s).toString());
        QTXContactsRenderer *dana = row(u"C-301-1"_s);
        QCOMPARE(dana->nameLabel()->text(), u"Ms. Dana Whitfield"_s);
        QCOMPARE(
            dana->detailsLabel()->text(), u"Store manager | dana.whitfield@example.org | 503-555-0143"_s);
        for (QTXContactsRenderer *r : rows()) {
            // Even rows, counted from 0, are grey and odd ones white, so the first row is grey.
            QCOMPARE(r->backgroundColor(), QColor(r->itemIndex() % 2 ? 0xFFFFFF : 0xF1F1F1));
            // A pixel near the corner shows that the colour is really painted and not just
            // reported.
            QCOMPARE(rendered(r).pixel(2, 2), r->backgroundColor().rgb());
        }
    }

    void rowTextsLeaveOutWhatIsMissing_data()
    {
        QTest::addColumn<QVariantMap>("contact");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("details");
        QTest::newRow("everything") << QVariantMap{{u"SALUTATION_TYPE"_s, u"Dr."_s},
            {u"FIRST_NAME"_s, u"Ann"_s}, {u"LAST_NAME"_s, u"Lee"_s}, {u"JOB_TITLE"_s, u"Chef"_s},
            {u"EMAIL_ADDRESS"_s, u"a@b"_s}, {u"PRIM_PH"_s, u"555"_s}}
                                    << u"Dr. Ann Lee"_s << u"Chef | a@b | 555"_s;
        QTest::newRow("no salutation") << QVariantMap{{u"FIRST_NAME"_s, u"Ann"_s}, {u"LAST_NAME"_s, u"Lee"_s}}
                                       << u"Ann Lee"_s << QString();
        // The space belongs to the first name and stays when no last name follows, so the result
        // is "Ann " with a blank at its end.
        QTest::newRow("first name only")
            << QVariantMap{{u"FIRST_NAME"_s, u"Ann"_s}, {u"PRIM_PH"_s, u"555"_s}} << u"Ann "_s << u"555"_s;
        // A job title brings its separator along even with nothing behind it, which gives "Chef |
        // ".
        QTest::newRow("last name only")
            << QVariantMap{{u"LAST_NAME"_s, u"Lee"_s}, {u"JOB_TITLE"_s, u"Chef"_s}} << u"Lee"_s
            << u"Chef | "_s;
        // The missing e-mail address takes its own separator with it, so only one stands between
        // title and phone.
        QTest::newRow("title and phone") << QVariantMap{{u"JOB_TITLE"_s, u"Chef"_s}, {u"PRIM_PH"_s, u"555"_s}}
                                         << QString() << u"Chef | 555"_s;
    }
    void rowTextsLeaveOutWhatIsMissing()
    {
        QFETCH(QVariantMap, contact);
        QFETCH(QString, name);
        QFETCH(QString, details);
        QCOMPARE(ContactTexts::name(contact), name);
        QCOMPARE(ContactTexts::details(contact), details);
    }

    void eachCommitQueriesOnce()
    {
        open();
        int loaded = 0;
        EventTarget::addEventListener(
            contacts(), QString(VisitTabEvents::DATA_LOADED), this, [&loaded](Event &) { ++loaded; });
        // Two calls in a row, with no return to the event loop between them, must end in a single
        // query.
        contacts()->setVisitNumber(VISIT);
        contacts()->setVisitNumber(VISIT);
        // Still 1 straight after the calls: the query is put off and does not run inside the
        // setter.
        QCOMPARE(contacts()->queries(), 1);
        QTRY_COMPARE(contacts()->queries(), 2);
        // Gives a surplus query or event the chance to turn up before the counts are checked.
        QCoreApplication::processEvents();
        QCOMPARE(loaded, 1);
        // An empty visit reads nothing and is announced at once.
        contacts()->setVisitNumber({});
        QCOMPARE(loaded, 2);
        QCoreApplication::processEvents();
        QCOMPARE(contacts()->queries(), 2);
    }

    void anEditWritesTheRowBackAndTheListReadsAgain()
    {
        // A stored empty text comes back as null; the hidden address and phones stay.
        open({u"UPDATE nv_contact_address SET FAX = '' WHERE SEQ = 'C-301-2'"_s});
        QVERIFY(openEditor(u"C-301-2"_s));
        // Brings the title row up to date at once, so the caption is read after its pending
        // update.
        editor()->titleRow()->validateNow();
        QCOMPARE(editor()->titleRow()->captionLabel()->text(), u"Edit Contact"_s);
        QCOMPARE(editor()->salutation()->selectedIndex(), 0);
        QCOMPARE(field(u"LAST_NAME"_s)->text(), u"Price"_s);
        QCOMPARE(field(u"ALT_PH1"_s)->text(), u"503-555-0151"_s);
        // This phone has a value and is hidden all the same, so the save below also shows that
        // hidden fields are written back unharmed.
        QVERIFY(!field(u"ALT_PH1"_s)->isVisible());
        QVERIFY(!field(u"ADDRESS_LINE1"_s)->isVisible());
        QCOMPARE(field(u"ADDRESS_LINE1"_s)->text(), u"9 Pier Lane"_s);
        // PRIM_PH is left out because the test changes it, and FAX and ADDRESS_LINE2 because they
        // are null and would make the whole text null.
        const QString before = contact(u"C-301-2"_s,
            u"SALUTATION_TYPE || FIRST_NAME || LAST_NAME || ALT_PH1 || ALT_PH2 || EMAIL_ADDRESS || JOB_TITLE "
            u"|| "
            "ADDR_SAME_AS_CUS_FLG || ADDRESS_LINE1 || CITY || POSTAL_CODE || COMMENTS || CUSPX_SEQ"_s);
        // Typing goes to the end of the field, so 503-555-0150 becomes 503-555-01509.
        typeInto(field(u"PRIM_PH"_s), u"9"_s);
        save();
        expectSaved(2);
        QCOMPARE(contact(u"C-301-2"_s, u"PRIM_PH"_s), u"503-555-01509"_s);
        QCOMPARE(
            contact(u"C-301-2"_s,
                u"SALUTATION_TYPE || FIRST_NAME || LAST_NAME || ALT_PH1 || ALT_PH2 || EMAIL_ADDRESS || "
                "JOB_TITLE || ADDR_SAME_AS_CUS_FLG || ADDRESS_LINE1 || CITY || POSTAL_CODE || COMMENTS || "
                "CUSPX_SEQ"_s),
            before);
        // The two ones say that both columns are null, Y is the modify flag and jdoe is the user
        // who saved.
        QCOMPARE(
            contact(u"C-301-2"_s, u"(FAX IS NULL) || (ADDRESS_LINE2 IS NULL) || MODIFY_FLG || MODIFY_USER"_s),
            u"11Yjdoe"_s);
        QCOMPARE(row(u"C-301-2"_s)->detailsLabel()->text(),
            u"Hygiene lead | owen.price@example.org | 503-555-01509"_s);
    }

    void anUnknownSalutationIsSavedAsNone()
    {
        open();
        QVERIFY(openEditor(u"C-301-3"_s));
        // An index of -1 means that no entry of the menu is selected for this contact.
        QCOMPARE(editor()->salutation()->selectedIndex(), -1);
        QVERIFY(editor()->sameAddressBox()->selected());
        save();
        expectSaved(2);
        // IFNULL keeps the joined text readable: the stored null shows as "none", followed by the
        // name and the ticked address flag.
        QCOMPARE(
            contact(u"C-301-3"_s, u"IFNULL(SALUTATION_TYPE, 'none') || LAST_NAME || ADDR_SAME_AS_CUS_FLG"_s),
            u"noneHoltY"_s);
    }

    void aNewContactIsFiledUnderTheCustomer_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("prefix");
        // An empty link stands for whatever link the list itself reports; only the last row names
        // one.
        QTest::addColumn<QString>("link");
        // The new key starts with letters of the user name: jdoe gives "jdo-", while the
        // three-letter abc gives "DEF-" instead.
        QTest::newRow("the first contact's link") << QStringList{} << u"jdoe"_s << u"jdo-"_s << QString();
        QTest::newRow("a short user name") << QStringList{} << u"abc"_s << u"DEF-"_s << QString();
        // Without contacts the customer's first programme link.
        QTest::newRow("no contacts yet")
            << QStringList{u"DELETE FROM nv_contact_address WHERE CUSPX_SEQ IN (401, 404)"_s} << u"jdoe"_s
            << u"jdo-"_s << u"401"_s;
    }
    void aNewContactIsFiledUnderTheCustomer()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, user);
        QFETCH(QString, prefix);
        QFETCH(QString, link);
        open(before, user);
        const QString expectedLink = link.isEmpty() ? contacts()->customerXref() : link;
        QCOMPARE(contacts()->customerXref(), expectedLink);
        QVERIFY(openEditor({}));
        editor()->titleRow()->validateNow();
        QCOMPARE(editor()->titleRow()->captionLabel()->text(), u"Add Contact"_s);
        // The address fields are hidden at opening, and the box shows them while it is unticked.
        QVERIFY(!field(u"CITY"_s)->isVisible());
        // The box starts unticked with the address hidden. The first tap ticks it and the fields
        // stay hidden; the second unticks it and they appear.
        tap(editor()->sameAddressBox()->chkMrk());
        QVERIFY(editor()->sameAddressBox()->selected());
        QVERIFY(!field(u"CITY"_s)->isVisible());
        tap(editor()->sameAddressBox()->chkMrk());
        QTRY_VERIFY(field(u"CITY"_s)->isVisible());
        typeInto(field(u"CITY"_s), u"Salem"_s);
        // Each plus button reveals one more phone, once.
        tap(editor()->addPhoneButton());
        QTRY_VERIFY(field(u"ALT_PH1"_s)->isVisible());
        // The button goes away once used, and the second phone stays hidden until its own button
        // is tapped.
        QVERIFY(!editor()->addPhoneButton()->isVisible());
        QVERIFY(!field(u"ALT_PH2"_s)->isVisible());
        tap(editor()->addAlternatePhoneButton());
        QTRY_VERIFY(field(u"ALT_PH2"_s)->isVisible());
        QVERIFY(!editor()->addAlternatePhoneButton()->isVisible());
        typeInto(field(u"ALT_PH2"_s), u"555-0199"_s);
        typeInto(field(u"FIRST_NAME"_s), u"Nora"_s);
        typeInto(field(u"LAST_NAME"_s), u"Quinn"_s);
        save();
        expectSaved(2);
        // The key is made during the save, so the row has to be found by its last name.
        const QString seq = value(u"SELECT SEQ FROM nv_contact_address WHERE LAST_NAME = 'Quinn'"_s);
        QVERIFY2(seq.startsWith(prefix), qPrintable(seq));
        // The whole key is 16 characters long, so 12 follow the four of the prefix.
        QCOMPARE(seq.size(), 16);
        // Between the first two slashes stand the address type CONT, then N for primary, corporate
        // and same address, and Y for the modify flag.
        QCOMPARE(contact(seq,
                     u"CUSPX_SEQ || '/' || ADDRESS_TYPE || PRIMARY_FLG || CORP_CONTACT_FLG || "
                     "ADDR_SAME_AS_CUS_FLG || MODIFY_FLG || '/' || CITY || '/' || ALT_PH2 || '/' || "
                     "CREATE_USER"_s),
            u"%1/CONTNNNY/Salem/555-0199/%2"_s.arg(expectedLink, user));
        // The three fields left empty are stored as null and not as empty text, one digit for
        // each.
        QCOMPARE(
            contact(seq, u"(FAX IS NULL) || (POSTAL_CODE IS NULL) || (SALUTATION_TYPE IS NULL)"_s), u"111"_s);
        QTRY_VERIFY(row(seq));
        QCOMPARE(row(seq)->nameLabel()->text(), u"Nora Quinn"_s);
    }

    void aSalutationIsPickedFromTheMenu()
    {
        open();
        QVERIFY(openEditor({}));
        tap(editor()->salutation());
        MobileMenu *menu = editor()->findChild<MobileMenu *>();
        QTRY_VERIFY(menu && menu->list() && menu->list()->isVisible());
        QListWidget *list = menu->list();
        QCOMPARE(list->count(), 3);
        // Item rectangles are measured in the viewport, so the click must go there and not to the
        // list itself. Index 2 is the third entry, "Dr.".
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QTRY_COMPARE(editor()->salutation()->selectedIndex(), 2);
        // A last name is required, so without it the save would be refused before the salutation
        // was stored.
        typeInto(field(u"LAST_NAME"_s), u"Vega"_s);
        save();
        expectSaved(2);
        QCOMPARE(
            value(u"SELECT SALUTATION_TYPE FROM nv_contact_address WHERE LAST_NAME = 'Vega'"_s), u"Dr."_s);
    }

    void whatCannotBeSavedIsShownAndTheEditorStays_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("alert");
        QTest::newRow("no last name") << QStringList{} << QString() << REQUIRED;
        // With the contacts and the programme links both gone, there is no link left to file a new
        // contact under.
        QTest::newRow("a customer in no programme")
            << QStringList{u"DELETE FROM nv_contact_address WHERE CUSPX_SEQ IN (401, 404)"_s,
                   u"DELETE FROM cus_prog_xref WHERE CUS_SEQ = 301"_s}
            << u"Quinn"_s
            << u"Add Contact: "_s
                + ResourceManager::instance().getString(u"SubmissionContactWithoutProgramme"_s);
        // The empty alert marks the case where only part of the message is compared, as the text
        // around the database's own words is not fixed here.
        QTest::newRow("a failed write")
            << QStringList{u"CREATE TRIGGER refuse BEFORE INSERT ON nv_contact_address "
                           "BEGIN SELECT RAISE(ABORT, 'contact refused'); END"_s}
            << u"Quinn"_s << QString();
    }
    void whatCannotBeSavedIsShownAndTheEditorStays()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, lastName);
        QFETCH(QString, alert);
        open(before);
        // Taken after the starting statements have run, so rows they deleted do not upset the
        // comparison.
        const QString count = value(u"SELECT COUNT(*) FROM nv_contact_address"_s);
        QVERIFY(openEditor({}));
        typeInto(field(u"FIRST_NAME"_s), u"Nora"_s);
        if (!lastName.isEmpty())
            typeInto(field(u"LAST_NAME"_s), lastName);
        save();
        // One failed save must raise one alert, neither none nor two.
        QTRY_COMPARE(m_pv->alerts.size(), 1);
        if (alert.isEmpty())
            QVERIFY2(m_pv->alerts.first().contains(u"contact refused"_s), qPrintable(m_pv->alerts.first()));
        else
            QCOMPARE(m_pv->alerts.first(), alert);
        QTRY_VERIFY(!m_pv->busyShows());
        // The editor keeps what was typed, so the user can correct it and save again.
        QVERIFY(editor() && editor()->isOpen());
        QCOMPARE(field(u"FIRST_NAME"_s)->text(), u"Nora"_s);
        QCOMPARE(value(u"SELECT COUNT(*) FROM nv_contact_address"_s), count);
        // A save that failed must not make the list read again.
        QCOMPARE(contacts()->queries(), 1);
    }

    void backClosesTheEditorWithoutSaving()
    {
        open();
        QVERIFY(openEditor(u"C-301-1"_s));
        typeInto(field(u"LAST_NAME"_s), u"-Moss"_s);
        // Going back with the editor open closes just the editor; the perform-visit screen stays
        // the active view.
        screen()->popView();
        QTRY_VERIFY(!editor());
        QCOMPARE(m_pv->nav.activeViewName(), QString(ScreenNames::PV_MAIN_VIEW));
        // The field read Whitfield-Moss when it was left, and none of that may reach the table.
        QCOMPARE(contact(u"C-301-1"_s, u"LAST_NAME"_s), u"Whitfield"_s);
        QCOMPARE(contacts()->queries(), 1);
    }
};

} // namespace qtx::test

// The generated meta-object code is included after the class because the class is declared in this
// source file.
QTEST_MAIN(qtx::test::tst_QTXVisitContactsListComp)
#include "tst_QTXVisitContactsListComp.moc"
