/*
 * Checks a one-line input and a multi-line area, each with a label, largely through shared
 * data-driven tests whose area column picks the widget. A page object hosts one field in a window
 * and forwards calls to whichever it holds, so a test sets values, shows the page, then inspects
 * the skin. The skin exists only once the page is shown; settings made earlier must be kept and
 * handed over, and tests therefore write on both sides of that moment. Two tests use the bare text
 * area, for character limits and scrolling. Styles live in a registry that outlasts a single test.
 */
#include "legacy/widgets/TextAreaWithLabel.h"
#include "legacy/widgets/TextAreaWithLabelSkin.h"
#include "legacy/widgets/TextInputWithLabel.h"
#include "legacy/widgets/TextInputWithLabelSkin.h"
#include "legacy/widgets/ZorvikTextArea.h"
#include "legacy/widgets/ZorvikTextInput.h"
#include "platform/ui/StyleRegistry.h"
#include "support/WidgetTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// One of the two fields on a page of its own, not yet shown, so no skin yet.
struct Page {
    // Exactly one of inputField and areaField is set here and the other stays null. The accessors
    // below choose their widget by testing areaField, so a third kind of field would need each of
    // them changed.
    explicit Page(bool area)
    {
        // The window itself has no layout, so the fields' sizes never constrain it.
        auto *content = new QWidget(&window);
        content->resize(360, 300);
        auto *column = new QVBoxLayout(content);
        if (area)
            field = areaField = new TextAreaWithLabel;
        else
            field = inputField = new TextInputWithLabel;
        // Adding the field to the layout makes content its parent, and content is a child of
        // window. The field is therefore deleted with the page, and the raw pointers below own
        // nothing.
        column->addWidget(field);
        column->addStretch();
        window.resize(360, 300);
    }
    // Returns false if the window is not exposed in time, so callers wrap it in QVERIFY to stop
    // before they touch a skin that may be absent.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // Reads through the field itself, not through the inner editor, so it can be called before
    // show(), when it gives a null string.
    [[nodiscard]] QString text() const { return areaField ? areaField->text() : inputField->text(); }
    void setText(const QString &text) const
    {
        areaField ? areaField->setText(text) : inputField->setText(text);
    }
    void setColon(bool colon) const { areaField ? areaField->setColon(colon) : inputField->setColon(colon); }
    // Null until the skin is attached. Tests that send clicks or keys to it must have called
    // show() first.
    [[nodiscard]] QWidget *inner() const
    {
        if (areaField)
            return areaField->skin() ? areaField->skin()->txtInput() : nullptr;
        return inputField->skin() ? inputField->skin()->txtInput() : nullptr;
    }
    // The cast gives both arms of the conditional one common pointer type. A null skin stays null
    // through it, so the result needs show() first just as inner() does.
    [[nodiscard]] LabelledFieldSkin *skin() const
    {
        return areaField ? static_cast<LabelledFieldSkin *>(areaField->skin()) : inputField->skin();
    }

    QWidget window;
    LabelledField *field = nullptr;
    TextInputWithLabel *inputField = nullptr;
    TextAreaWithLabel *areaField = nullptr;
};

// Call this before adding other columns: Qt Test matches the values of a row to columns by
// position, and the rows below stream area first.
void addKinds()
{
    QTest::addColumn<bool>("area");
}

// Visible marks of the caption row, left to right.
QString shownMarks(LabelledFieldSkin *skin)
{
    // isVisibleTo(skin) tells whether a mark would show if the skin did, so the answer does not
    // depend on the state of the window around it.
    QList<QLabel *> shown;
    for (QLabel *mark : {skin->captionLabel(), skin->requiredLabel(), skin->colonLabel()})
        if (mark->isVisibleTo(skin))
            shown.append(mark);
    // The order comes from where the layout really put the labels, not from the list above. A
    // colon placed before the asterisk would give "caption:*" and fail against "caption*:".
    std::sort(shown.begin(), shown.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
    QString marks;
    // The caption's own text is replaced by the fixed word "caption", so expected values stay the
    // same whatever label a test sets.
    for (QLabel *mark : shown)
        marks += mark == skin->captionLabel() ? u"caption"_s : mark->text();
    return marks;
}

} // namespace

class tst_LabelledFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    // A fail-on-warning pattern lasts only for the test function in progress, so it is set again
    // in init() and not once in initTestCase().
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void textWaitsForTheSkin_data()
    {
        addKinds();
        QTest::addColumn<QString>("written");
        // The loop yields four rows, and addRow() formats the names printf-style: "input, a text",
        // "input, an empty text", and the same two for the area.
        for (bool area : {false, true}) {
            const char *kind = area ? "area" : "input";
            QTest::addRow("%s, a text", kind) << area << u"Cold room 2"_s;
            QTest::addRow("%s, an empty text", kind) << area << QString();
        }
    }
    void textWaitsForTheSkin()
    {
        QFETCH(bool, area);
        QFETCH(QString, written);
        Page page(area);
        page.field->setLabel(u"Name"_s);
        page.setText(written);
        // setText() has been called, yet without a skin the field still reads as null. The written
        // text must wait somewhere and appear only after show().
        QVERIFY(!page.field->hasSkin());
        QVERIFY(page.text().isNull());
        QVERIFY(page.show());
        QVERIFY(page.field->hasSkin());
        QCOMPARE(page.text(), written);
        // QCOMPARE treats a null and an empty QString as equal, so the row with an empty text
        // needs this extra check to tell "written as empty" from "still no skin".
        QVERIFY(!page.text().isNull());
        QCOMPARE(page.skin()->captionLabel()->text(), u"Name"_s);
        // What a person types is what the field reads.
        QTest::mouseClick(page.inner(), Qt::LeftButton);
        // Ctrl+End moves the cursor behind the existing text, wherever the click put it. "Cold
        // room 2" then becomes "Cold room 2 east", and the empty row becomes " east".
        QTest::keyClick(page.inner(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(page.inner(), u" east"_s);
        QCOMPARE(page.text(), written + u" east"_s);
        // Written once the skin exists, the text goes in at once.
        page.setText(u"Dock"_s);
        QCOMPARE(page.text(), u"Dock"_s);
    }

    void statesFollowTheFlags_data()
    {
        addKinds();
        // False means that setEnabled() is not called at all, rather than called with false. The
        // rows marked so expect the disabled look, because a field starts out that way.
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("colon");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("state");
        // Compared for the area only. In the row "input disabled wins" this column says "caption",
        // yet the input still shows its colon because its colon flag is set.
        QTest::addColumn<QString>("areaMarks");
        for (bool area : {false, true}) {
            const char *kind = area ? "area" : "input";
            QTest::addRow("%s normal", kind) << area << true << false << false << u"normal"_s << u"caption"_s;
            QTest::addRow("%s required", kind)
                << area << true << false << true << u"asterisk"_s << u"caption*"_s;
            QTest::addRow("%s colon", kind) << area << true << true << false << u"colon"_s << u"caption:"_s;
            QTest::addRow("%s both", kind) << area << true << true << true << u"both"_s << u"caption*:"_s;
            QTest::addRow("%s disabled wins", kind)
                << area << false << true << true << u"disabled"_s << u"caption"_s;
            QTest::addRow("%s never enabled", kind)
                << area << false << false << false << u"disabled"_s << u"caption"_s;
        }
    }
    void statesFollowTheFlags()
    {
        QFETCH(bool, area);
        QFETCH(bool, enabled);
        QFETCH(bool, colon);
        QFETCH(bool, required);
        QFETCH(QString, state);
        QFETCH(QString, areaMarks);
        Page page(area);
        page.field->setLabel(u"Description"_s);
        // Set before the skin exists, the flags reach it when it is attached.
        if (enabled)
            page.field->setEnabled(true);
        page.setColon(colon);
        page.field->setRequiredField(required);
        QVERIFY(page.show());
        QCOMPARE(page.skin()->currentState(), state);
        // Half opacity belongs to the disabled state alone; "normal", "asterisk", "colon" and
        // "both" are drawn in full.
        QCOMPARE(page.skin()->opacity(), state == u"disabled"_s ? 0.5 : 1.0);
        // Never assigned false, the field takes input whatever its look.
        QTest::mouseClick(page.inner(), Qt::LeftButton);
        QTest::keyClicks(page.inner(), u"x"_s);
        QCOMPARE(page.text(), u"x"_s);
        if (area) {
            QCOMPARE(shownMarks(page.skin()), areaMarks);
        } else {
            // The input's colon is its own flag's, whatever the state.
            QCOMPARE(page.skin()->colonLabel()->isVisibleTo(page.skin()), colon);
        }
    }

    void disabledAndBackAgain_data()
    {
        addKinds();
        QTest::newRow("input") << false;
        QTest::newRow("area") << true;
    }
    // The state is worked out from the flags each time, so being disabled must not lose them. The
    // sequence is both, disabled, both, and then colon once the required flag is dropped.
    void disabledAndBackAgain()
    {
        QFETCH(bool, area);
        Page page(area);
        QVERIFY(page.show());
        page.field->setEnabled(true);
        page.setColon(true);
        // This has to follow setColon(): the input does not recompute its state when the colon
        // changes, and it is the required flag that brings it to "both".
        page.field->setRequiredField(true);
        QCOMPARE(page.skin()->currentState(), u"both"_s);
        page.field->setEnabled(false);
        QCOMPARE(page.skin()->currentState(), u"disabled"_s);
        QCOMPARE(page.skin()->opacity(), 0.5);
        page.field->setEnabled(true);
        QCOMPARE(page.skin()->currentState(), u"both"_s);
        page.field->setRequiredField(false);
        QCOMPARE(page.skin()->currentState(), u"colon"_s);
        if (area)
            QCOMPARE(shownMarks(page.skin()), u"caption:"_s);
    }

    // The input's colon shows and hides at once, and does not change the state.
    void inputColonTogglesAtOnce()
    {
        Page page(false);
        // Without this the state would read "disabled", and the later comparison with "normal"
        // could not hold.
        page.field->setEnabled(true);
        QVERIFY(page.show());
        QLabel *colon = page.inputField->skin()->labelColon();
        QVERIFY(!colon->isVisibleTo(page.skin()));
        page.inputField->setColon(true);
        QVERIFY(colon->isVisibleTo(page.skin()));
        QCOMPARE(page.skin()->currentState(), u"normal"_s);
        page.inputField->setColon(false);
        QVERIFY(!colon->isVisibleTo(page.skin()));
        // The next recomputation takes the flag in.
        page.inputField->setColon(true);
        // The colon flag is already on, so the result is "both" and not "asterisk", which shows
        // that the flag was stored even while the state ignored it.
        page.field->setRequiredField(true);
        QCOMPARE(page.skin()->currentState(), u"both"_s);
    }

    void limits_data()
    {
        addKinds();
        // The two widgets mark "no limit" differently, 0 for the input and -1 for the area. The
        // column is a double to suit the area and is cast to int for the input.
        QTest::addColumn<double>("maxChars");
        QTest::addColumn<int>("kept");
        const QString typed = u"Temperature log checked"_s;
        QTest::newRow("input, 0 is no limit") << false << 0.0 << int(typed.size());
        QTest::newRow("input, 5") << false << 5.0 << 5;
        QTest::newRow("area, -1 is no limit") << true << -1.0 << int(typed.size());
        QTest::newRow("area, 5") << true << 5.0 << 5;
    }
    void limits()
    {
        QFETCH(bool, area);
        QFETCH(double, maxChars);
        QFETCH(int, kept);
        const QString typed = u"Temperature log checked"_s;
        Page page(area);
        if (area)
            page.areaField->setMaxChars(maxChars);
        else
            page.inputField->setMaxChars(int(maxChars));
        QVERIFY(page.show());
        QTest::mouseClick(page.inner(), Qt::LeftButton);
        QTest::keyClicks(page.inner(), typed);
        // With a limit of 5 the field keeps "Tempe". In the unlimited rows kept is the full 23
        // characters, so left() returns the whole text.
        QCOMPARE(page.text(), typed.left(kept));
        // Pasted text keeps within the limit as well.
        page.setText({});
        // The field was emptied just before: with five characters still in it a limit of 5 would
        // leave no room, and the paste would prove nothing. The focus from the earlier click is
        // still there for Ctrl+V.
        QApplication::clipboard()->setText(typed);
        QTest::keyClick(page.inner(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(page.text(), typed.left(kept));
    }

    // A limit counts characters: one outside the basic plane is never cut in half.
    void areaLimitCountsCharacters()
    {
        ZorvikTextArea area;
        area.setMaxChars(3);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.setFocus();
        // The typed text has five characters but seven UTF-16 units, as each emoji takes two. A
        // limit of 3 keeps "a😀b", four units; counting units would already have stopped after the
        // first emoji.
        test::typeText(&area, u"a😀b😀c"_s);
        QCOMPARE(area.text(), u"a😀b"_s);
        // Text set by the program is not the user's entry and is kept whole.
        area.setText(u"a much longer text"_s);
        QCOMPARE(area.text(), u"a much longer text"_s);
    }

    void alignWidthFixesTheCaptionRow_data()
    {
        addKinds();
        QTest::addColumn<double>("width");
        // Tells whether the width is set before the skin exists, and so must be handed over, or
        // afterwards, when it must act on the live row.
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("input, before the skin") << false << 120.0 << true << true;
        QTest::newRow("input, after") << false << 120.0 << false << true;
        QTest::newRow("input, 0 leaves it") << false << 0.0 << true << false;
        QTest::newRow("area, before the skin") << true << 90.0 << true << true;
        QTest::newRow("area, after") << true << 90.0 << false << true;
    }
    void alignWidthFixesTheCaptionRow()
    {
        QFETCH(bool, area);
        QFETCH(double, width);
        QFETCH(bool, before);
        QFETCH(bool, fixed);
        Page page(area);
        page.field->setLabel(u"Activity"_s);
        if (before)
            page.field->setAlignWidth(width);
        QVERIFY(page.show());
        if (!before)
            page.field->setAlignWidth(width);
        QWidget *row = page.skin()->grpLabel();
        if (fixed) {
            QCOMPARE(row->minimumWidth(), int(width));
            QCOMPARE(row->maximumWidth(), int(width));
            // The limits change at once but the layout resizes the row later, so the actual width
            // is polled while the limits are compared directly.
            QTRY_COMPARE(row->width(), int(width));
        } else {
            // These are the limits Qt gives a fresh widget, so a width of 0 must leave the row
            // unconstrained instead of squeezing it to nothing.
            QCOMPARE(row->minimumWidth(), 0);
            QCOMPARE(row->maximumWidth(), QWIDGETSIZE_MAX);
        }
    }

    void inputSettingsReachTheField()
    {
        Page page(false);
        page.inputField->setDisplayAsPassword(true);
        page.inputField->setEditable(false);
        // Asked for before there is an inner editor to take it. The focus must reach the editor
        // later, and it depends on window activation, hence the polling check below.
        page.inputField->setFocus();
        page.inputField->setText(u"secret"_s);
        QVERIFY(page.show());
        auto *input = page.inputField->skin()->txtInput();
        QCOMPARE(input->echoMode(), QLineEdit::Password);
        QVERIFY(input->isReadOnly());
        QVERIFY(!page.inputField->editable());
        QTRY_VERIFY(input->hasFocus());
        // Keys sent to a read-only field change nothing. The same key is sent again after
        // setEditable(true), so the second result shows that only the flag held it back.
        QTest::keyClicks(input, u"x"_s);
        QCOMPARE(page.text(), u"secret"_s);
        page.inputField->setEditable(true);
        QTest::keyClicks(input, u"x"_s);
        QCOMPARE(page.text(), u"secretx"_s);
    }

    // The background is drawn only while the style names a colour.
    void areaBackgroundFollowsTheStyle()
    {
        // The registry is shared by the whole process and the entries stay after this test, so the
        // style has a name that no other test here uses.
        StyleRegistry::instance().setValue(u"shadedNotes"_s, u"backgroundColor"_s, u"#FF0000"_s);
        StyleRegistry::instance().setValue(u"shadedNotes"_s, u"backgroundAlpha"_s, 0.5);
        for (const QString &style : {QString(), u"shadedNotes"_s}) {
            Page page(true);
            // The window is painted a known white so that the half-transparent colour drawn over
            // it has a predictable result.
            page.window.setAutoFillBackground(true);
            QPalette white = page.window.palette();
            white.setColor(QPalette::Window, Qt::white);
            page.window.setPalette(white);
            page.areaField->setStyleName(style);
            page.field->setEnabled(true);
            page.field->setLabel(u"Notes"_s);
            QVERIFY(page.show());
            const QImage image = test::rendered(&page.window);
            auto *skin = page.areaField->skin();
            QCOMPARE(skin->isBackgroundShown(), !style.isEmpty());
            // Below the caption, left of the area: only the background is there.
            const QPoint at = skin->mapTo(&page.window, QPoint(2, skin->height() - 3));
            // Red at alpha 0.5 over white keeps red at 255 and brings green and blue to about 128.
            // The tolerance of 8 per check below absorbs rounding.
            const QRgb expected = style.isEmpty() ? qRgb(255, 255, 255) : qRgb(255, 128, 128);
            QVERIFY2(test::near(image.pixel(at), expected, 8),
                qPrintable(QString::number(image.pixel(at) & 0xFFFFFF, 16)));
        }
    }

    // Long text wraps at the area's width and scrolls down, never sideways.
    void areaWrapsAndScrolls()
    {
        ZorvikTextArea area;
        area.resize(160, 80);
        area.setText(u"The cold room's door seal is torn on the hinge side and lets warm air in "
                     "during every delivery, so the temperature log shows a peak each morning."_s);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCoreApplication::processEvents();
        // The text holds no line break, so it is one block however often it wraps. The wrapping is
        // seen in the line count of that block's layout.
        QCOMPARE(area.document()->blockCount(), 1);
        QVERIFY(area.document()->firstBlock().layout()->lineCount() > 3);
        QVERIFY(area.verticalScrollBar()->maximum() > 0);
        QCOMPARE(area.horizontalScrollBar()->maximum(), 0);
        // Scrolling to the end and reading the value back shows that the range stays put when the
        // area is really scrolled.
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        QCOMPARE(area.verticalScrollBar()->value(), area.verticalScrollBar()->maximum());
    }
};

// The test class is defined in a .cpp, so its moc output is included right here, after the class
// it refers to.
QTEST_MAIN(tst_LabelledFields)
#include "tst_LabelledFields.moc"
