/*
 * Checks what the row widgets of the perform lists show: their texts, bar colours, indent and
 * reuse inside a scrolling list. The table-driven tests take a map of row values, hand it to a
 * renderer through setData and compare the texts or colours it reports; the bar tests also compare
 * pixels of a rendered image. The list tests put many items into a virtual list, scroll it and ask
 * whether reused renderers still match the item they now stand for. The tests share no data of
 * their own, only the application style and locale set once at the start.
 */
#include "controls/widgets/QTXVerticalList.h"
#include "perform/AuditComponentEvent.h"
#include "perform/QuestionRow.h"
#include "perform/Section.h"
#include "perform/panels/QTXMiscDocsRenderer.h"
#include "perform/panels/QTXNavQuesRenderer.h"
#include "perform/widgets/PAQuestionRendererNew.h"
#include "perform/widgets/PASectionRenderer.h"
#include "perform/widgets/QTXSectionFooter.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QScrollBar>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Builds a new row object on each call, so two calls with equal values give equal contents but
// different objects. The redraw test relies on that difference.
QVariant shared(const QVariantMap &values)
{
    return QVariant::fromValue(SharedQuestionRow::create(values));
}
} // namespace

// What the perform lists' rows write and draw, item by item.
class tst_PerformRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Style and locale have to be in place before a renderer is made, because the expected
        // texts below are the English ones.
        test::useApplicationStyles(160);
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
    }
    // Qt Test runs this before each test function and each data row, and drops the pattern
    // afterwards, so it is registered anew every time. The pattern matches any text, so a single
    // warning fails the running test.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void questionRowTexts_data();
    void questionRowTexts();
    void questionRowIndentAndBar_data();
    void questionRowIndentAndBar();
    void questionRowRedrawsOnlyForOtherValues();
    void questionListShowsPoliciesOnlyWhereThereAreSome();
    void sectionRowTexts_data();
    void sectionRowTexts();
    void sectionRowTapAnnouncesTheSection();
    void footerShowsOnlyTheNumbersSet();
    void miscRowsReusedShowTheirOwnValues();
};

void tst_PerformRows::questionRowTexts_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("counts");
    const QVariantMap base{{u"QUES_DSP_ID"_s, u"2.1"_s}, {u"QUES_TEXT"_s, u"How are dry goods stored?"_s}};
    // Works on a copy, so base stays the same for the next row. A key in more replaces the same
    // key in base.
    auto with = [&base](const QVariantMap &more) {
        QVariantMap row = base;
        row.insert(more);
        return row;
    };
    QTest::newRow("plain, unanswered")
        << base << u"2.1: How are dry goods stored?"_s << u"Answer: "_s << u"Attachments: 0 | PN: 0"_s;
    QTest::newRow("control question")
        << with({{u"CONTROL_QUES_FLG"_s, u"Y"_s}}) << u"Control Question - 2.1: How are dry goods stored?"_s
        << u"Answer: "_s << u"Attachments: 0 | PN: 0"_s;
    // The control flag counts only as a capital Y. The critical flag in the bar table below is
    // expected to work in lower case too.
    QTest::newRow("control flag in lower case is none")
        << with({{u"CONTROL_QUES_FLG"_s, u"y"_s}}) << u"2.1: How are dry goods stored?"_s << u"Answer: "_s
        << u"Attachments: 0 | PN: 0"_s;
    // The bar after the policies depends on the attachments, not on the policies: 2 and 0 give
    // "Policy: 2 Attachments: 0", while 2 and 1 give "Policy: 2 | Attachments: 1".
    QTest::newRow("policies without attachments: no separator")
        << with({{u"POLICY_COUNT"_s, 2}, {u"ATTACH_COUNT"_s, 0}, {u"PREDEF_COUNT"_s, 4}})
        << u"2.1: How are dry goods stored?"_s << u"Answer: "_s << u"Policy: 2 Attachments: 0 | PN: 4"_s;
    QTest::newRow("policies and an attachment")
        << with({{u"POLICY_COUNT"_s, 2}, {u"ATTACH_COUNT"_s, 1}, {u"ANSWER"_s, u"On the floor"_s}})
        << u"2.1: How are dry goods stored?"_s << u"Answer: On the floor"_s
        << u"Policy: 2 | Attachments: 1 | PN: 0"_s;
    // An empty question text drops the whole header, display id included. QString() and an empty
    // string compare equal, so either result passes.
    QTest::newRow("empty text: no header")
        << QVariantMap{{u"QUES_DSP_ID"_s, u"2.1"_s}, {u"QUES_TEXT"_s, u""_s}} << QString() << u"Answer: "_s
        << u"Attachments: 0 | PN: 0"_s;
    // The id has a blank in front and the text one behind; both go before the two are joined with
    // a colon.
    QTest::newRow("blanks trimmed") << QVariantMap{{u"QUES_DSP_ID"_s, u" 2.1"_s},
        {u"QUES_TEXT"_s, u"Stored? "_s}}
                                    << u"2.1: Stored?"_s << u"Answer: "_s << u"Attachments: 0 | PN: 0"_s;
}

void tst_PerformRows::questionRowTexts()
{
    QFETCH(QVariantMap, row);
    PAQuestionRendererNew renderer;
    renderer.setData(shared(row));
    QTEST(renderer.headerText(), "header");
    QTEST(renderer.answerText(), "answer");
    QTEST(renderer.countsText(), "counts");
}

void tst_PerformRows::questionRowIndentAndBar_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<int>("levels");
    // Top colour first, bottom colour second; an empty list means that no bar is drawn.
    QTest::addColumn<QList<quint32>>("colors");
    const QVariantMap answered{{u"ANSWER"_s, u"No"_s}};
    auto with = [&answered](const QVariantMap &more) {
        QVariantMap row = answered;
        row.insert(more);
        return row;
    };
    QTest::newRow("unanswered: no bar") << QVariantMap{{u"NEST_LEVEL"_s, 0}} << 0 << QList<quint32>{};
    // This row has an answer as well, so the flag must win over the colours that a plain answered
    // row gets two entries below.
    QTest::newRow("trigger row one level in")
        << with({{u"NEST_LEVEL"_s, 1}, {u"CA_FLG"_s, u"Y"_s}}) << 1 << QList<quint32>{0x9D4E0E, 0xE86E0A};
    QTest::newRow("no level: not indented") << answered << 0 << QList<quint32>{0x176215, 0x287C26};
    // A level of -2 is treated as 0, so the bar never moves left of the row.
    QTest::newRow("negative level: not indented")
        << with({{u"NEST_LEVEL"_s, -2}, {u"CRITICAL_FLG"_s, u"y"_s}}) << 0
        << QList<quint32>{0xBC1515, 0xCD0F0F};
    QTest::newRow("question N/A: blue")
        << with({{u"QUES_NA"_s, u"Y"_s}}) << 0 << QList<quint32>{0x80B4EF, 0x60A1EB};
}

void tst_PerformRows::questionRowIndentAndBar()
{
    QFETCH(QVariantMap, row);
    QFETCH(int, levels);
    QFETCH(QList<quint32>, colors);
    QWidget page;
    auto *renderer = new PAQuestionRendererNew(&page);
    renderer->setData(shared(row));
    // One level shifts the row by exactly one bar width.
    QCOMPARE(renderer->indent(), levels * renderer->barWidth());
    QCOMPARE(renderer->barColors(), colors);
    renderer->resize(360, renderer->heightForWidth(360));
    page.resize(renderer->size());
    page.show();
    const QImage shot = test::rendered(renderer);
    // The middle of the bar across, and one pixel below the top edge, where a gradient has hardly
    // left its top colour.
    const QPoint inBar(renderer->indent() + renderer->barWidth() / 2, 1);
    // The bar's top colour at its place; white where it would be without the indent.
    QVERIFY(test::near(shot.pixel(inBar), colors.isEmpty() ? qRgb(255, 255, 255) : colors.first(), 10));
    // With one level the bar runs from one to two bar widths, so half a bar width lies in the
    // indent and has to stay white.
    if (levels > 0)
        QVERIFY(test::near(shot.pixel(renderer->barWidth() / 2, 1), qRgb(255, 255, 255)));
    // Texts start right of the bar.
    const int textLeft = renderer->findChild<QLabel *>(u"questionAnswer"_s)->x();
    // This holds for the unanswered row too: the bar's room stays reserved when there is no bar,
    // so texts line up.
    QVERIFY(textLeft >= renderer->indent() + renderer->barWidth());
}

void tst_PerformRows::questionRowRedrawsOnlyForOtherValues()
{
    PAQuestionRendererNew renderer;
    const SharedQuestionRow row = SharedQuestionRow::create(
        QVariantMap{{u"QUES_DSP_ID"_s, u"1.1"_s}, {u"QUES_TEXT"_s, u"Checked?"_s}});
    renderer.setData(QVariant::fromValue(row));
    QCOMPARE(renderer.redraws(), 1);
    // The same values in another row object leave it as it is.
    renderer.setData(shared(row->values));
    QCOMPARE(renderer.redraws(), 1);
    // The shared row edited in place (as the detail panel does) and drawn again.
    renderer.setData(QVariant::fromValue(row));
    // The setData just above gives the renderer the original object back. Its values are equal, so
    // nothing is redrawn, but the renderer must still take over the object, or these edits would
    // not reach it.
    row->set(u"ANSWER"_s, u"No"_s);
    row->set(u"CA_FLG"_s, u"Y"_s);
    // Editing the row does not redraw by itself; the count goes from 1 to 2 through this call
    // alone.
    renderer.redraw();
    QCOMPARE(renderer.redraws(), 2);
    QCOMPARE(renderer.answerText(), u"Answer: No"_s);
    QCOMPARE(renderer.barColors(), (QList<quint32>{0x9D4E0E, 0xE86E0A}));
    // An invalid variant leaves the last texts standing instead of clearing them.
    renderer.setData(QVariant());
    QCOMPARE(renderer.answerText(), u"Answer: No"_s);
}

void tst_PerformRows::questionListShowsPoliciesOnlyWhereThereAreSome()
{
    QTXVerticalList list;
    list.setItemRenderer([] { return new PAQuestionRendererNew; });
    list.setUseVirtualLayout(true);
    QVariantList items;
    // Odd items have three policies and even ones none, so neighbouring rows differ and a text
    // left over from an earlier item shows up.
    for (int i = 0; i < 120; ++i)
        items.append(shared({{u"QUES_DSP_ID"_s, QString::number(i)}, {u"QUES_TEXT"_s, u"Question"_s},
            {u"POLICY_COUNT"_s, i % 2 ? 3 : 0}}));
    list.setDataProvider(items);
    list.resize(360, 400);
    list.show();
    // Lays the list out at once, so that the scroll range and the renderers can be read without
    // waiting for the event loop.
    list.validateNow();
    // Steps of 150 are smaller than the 400 pixel height, so consecutive views overlap and no
    // stretch is skipped.
    for (int y = 0; y <= list.verticalScrollBar()->maximum(); y += 150) {
        list.verticalScrollBar()->setValue(y);
        for (QTXListItemRenderer *row : list.itemRenderers()) {
            const QString counts = static_cast<PAQuestionRendererNew *>(row)->countsText();
            // The item index decides what is expected, since a renderer may have shown another
            // item before.
            QCOMPARE(counts.startsWith(u"Policy: 3"_s), row->itemIndex() % 2 == 1);
        }
    }
}

void tst_PerformRows::sectionRowTexts_data()
{
    QTest::addColumn<QString>("displayId");
    QTest::addColumn<QVariantList>("counts");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");
    QTest::newRow("fresh section of four") << u"3"_s << QVariantList{4, 0} << u"3: Personal hygiene"_s
                                           << u"Total: 4   |   Answered: 0   |   Unanswered:4"_s;
    QTest::newRow("no display id") << QString() << QVariantList{2, 2} << u"Personal hygiene"_s
                                   << u"Total: 2   |   Answered: 2   |   Unanswered:0"_s;
    // An empty list leaves the section without counts, and the line then shows zeros.
    QTest::newRow("no counts row") << u"3"_s << QVariantList{} << u"3: Personal hygiene"_s
                                   << u"Total: 0   |   Answered: 0   |   Unanswered:0"_s;
}

void tst_PerformRows::sectionRowTexts()
{
    QFETCH(QString, displayId);
    QFETCH(QVariantList, counts);
    // Declared before the page, so it is destroyed after the page and the row that was given a
    // pointer to it.
    Section section;
    section.gatherSectionInfoFromElement(
        {{u"SEQ"_s, u"A1-4-01"_s}, {u"SECTION_NAME"_s, u"Personal hygiene"_s}, {u"SEC_DSP_ID"_s, displayId}});
    if (!counts.isEmpty())
        section.sectionInfo
            = {{{u"QuestionsTotal"_s, counts.at(0)}, {u"QuestionsCompleted"_s, counts.at(1)}}};
    section.barColorTop = 0x9D4E0E;
    section.barColorBottom = 0xE86E0A;
    QWidget page;
    auto *row = new PASectionRenderer(&page);
    row->setData(QVariant::fromValue(static_cast<QObject *>(&section)));
    QTEST(row->nameText(), "name");
    QTEST(row->countsText(), "line");
    row->resize(360, row->heightForWidth(360));
    page.resize(row->size());
    page.show();
    // The top colour held over the upper half, the bottom colour reached at the end.
    const QImage shot = test::rendered(row);
    QVERIFY(test::near(shot.pixel(row->barWidth() / 2, row->height() / 2 - 2), 0x9D4E0E, 8));
    // The last pixel row may stop slightly short of the end colour, hence the wider tolerance.
    QVERIFY(test::near(shot.pixel(row->barWidth() / 2, row->height() - 1), 0xE86E0A, 16));
}

void tst_PerformRows::sectionRowTapAnnouncesTheSection()
{
    Section section;
    section.seq = u"A1-4-01"_s;
    section.name = u"Personal hygiene"_s;
    QWidget page;
    auto *row = new PASectionRenderer(&page);
    row->setData(QVariant::fromValue(static_cast<QObject *>(&section)));
    row->resize(300, 60);
    QString id;
    QString name;
    // The listener sits on the page while the row is its child, so the event has to travel up from
    // the row.
    EventTarget::listen<AuditComponentEvent>(
        &page, QString(AuditComponentEvent::COMPONENT_SELECTED), &page, [&](AuditComponentEvent &event) {
            id = event.componentId;
            name = event.componentName;
            // On failure this leaves only the lambda; the test is still marked as failed, and id
            // and name are already stored.
            QVERIFY(!event.isQuestion);
        });
    page.show();
    // The click lands on the label inside the row, so the row must react to taps on its children
    // too. The values are compared right afterwards, so the event has to arrive during the click.
    QTest::mouseClick(row->countsLabel(), Qt::LeftButton);
    QCOMPARE(id, u"A1-4-01"_s);
    QCOMPARE(name, u"Personal hygiene"_s);
}

void tst_PerformRows::footerShowsOnlyTheNumbersSet()
{
    QTXSectionFooter footer;
    QCOMPARE(footer.shownText(), u"Totals Completed: Questions:"_s);
    // Zero is a number that was set and must appear, unlike the unset state above, where only the
    // labels are shown.
    footer.setCompletedCount(0);
    footer.setQuesTotalCount(12);
    QCOMPARE(footer.shownText(), u"Totals Completed: 0 Questions: 12"_s);
    // Without its own colour the grey; with a style, its colour.
    QCOMPARE(footer.background(), QColor(QTXAuditFooter::DEFAULT_GREY));
}

void tst_PerformRows::miscRowsReusedShowTheirOwnValues()
{
    QTXVerticalList list;
    list.setItemRenderer([] { return new QTXMiscDocsRenderer; });
    list.setUseVirtualLayout(true);
    QVariantList items;
    for (int i = 0; i < 80; ++i) {
        QVariantMap row{{u"NAME"_s, u"File %1"_s.arg(i)}, {u"TYPE"_s, u"ATTACHMENT"_s}};
        // Only even items have a description, so a renderer passing from an even to an odd item
        // has to clear its old text.
        if (i % 2 == 0)
            row.insert(u"DESCRIPTION"_s, u"Description %1"_s.arg(i));
        items.append(row);
    }
    list.setDataProvider(items);
    list.resize(360, 300);
    list.show();
    list.validateNow();
    // Moves to the middle of the list, away from the items laid out first.
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    const QList<QTXListItemRenderer *> rows = list.itemRenderers();
    QVERIFY(rows.size() > 1);
    for (QTXListItemRenderer *row : rows) {
        auto *misc = static_cast<QTXDocRowRenderer *>(row);
        const int i = row->itemIndex();
        QCOMPARE(misc->labelText(), u"File %1"_s.arg(i));
        QCOMPARE(misc->valueText(1), i % 2 == 0 ? u"Description %1"_s.arg(i) : QString());
        // The shading follows the item index, not the renderer's place on screen: item 40 is white
        // and item 41 grey.
        QCOMPARE(misc->palette().color(QPalette::Window), i % 2 ? QColor(0xF1F1F1) : QColor(Qt::white));
    }
}

// The test class is declared in a .cpp file, so its moc output has to be included below for the
// slots to be found.
QTEST_MAIN(tst_PerformRows)
#include "tst_PerformRows.moc"
