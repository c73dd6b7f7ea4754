#include "legacy/widgets/ZorvikTextInput.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// A scroller whose content is taller and wider than its view, with the input inside.
QScrollArea *scrollerAround(QWidget *content, QWidget *parent = nullptr)
{
    auto *scroller = new QScrollArea(parent);
    scroller->resize(200, 100);
    content->setMinimumSize(600, 600);
    scroller->setWidget(content);
    return scroller;
}

} // namespace

class tst_ZorvikTextInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutScrollerNothingIsWatched()
    {
        QWidget host;
        auto *input = new ZorvikTextInput(&host);
        QSignalSpy relaid(input, &ZorvikTextInput::textFieldRelaid);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(input->searchedForScroller());
        QVERIFY(!input->watchedScroller());
        QCOMPARE(relaid.count(), 0);
    }

    // Each scroll position change of the view is one re-lay: a vertical and a
    // horizontal move in one gesture are two.
    void scrollingReLaysTheField()
    {
        auto *content = new QWidget;
        auto *input = new ZorvikTextInput(content);
        input->move(10, 300);
        std::unique_ptr<QScrollArea> scroller(scrollerAround(content));
        QSignalSpy relaid(input, &ZorvikTextInput::textFieldRelaid);
        scroller->show();
        QVERIFY(QTest::qWaitForWindowExposed(scroller.get()));
        QCOMPARE(input->watchedScroller(), scroller.get());
        scroller->verticalScrollBar()->setValue(120);
        QCOMPARE(relaid.count(), 1);
        scroller->verticalScrollBar()->setValue(160);
        scroller->horizontalScrollBar()->setValue(40);
        QCOMPARE(relaid.count(), 3);
        // A change inside the content, not of the view's position, is no scroll.
        content->setMinimumHeight(700);
        input->setText(u"typed"_s);
        QCOMPARE(relaid.count(), 3);
    }

    void onlyTheNearestScrollerIsWatched()
    {
        auto *innerContent = new QWidget;
        auto *input = new ZorvikTextInput(innerContent);
        auto *outerContent = new QWidget;
        auto *layout = new QVBoxLayout(outerContent);
        QScrollArea *inner = scrollerAround(innerContent);
        inner->setMinimumSize(200, 100);
        layout->addWidget(inner);
        std::unique_ptr<QScrollArea> outer(scrollerAround(outerContent));
        QSignalSpy relaid(input, &ZorvikTextInput::textFieldRelaid);
        outer->show();
        QVERIFY(QTest::qWaitForWindowExposed(outer.get()));
        QCOMPARE(input->watchedScroller(), inner);
        outer->verticalScrollBar()->setValue(200);
        QCOMPARE(relaid.count(), 0);
        inner->verticalScrollBar()->setValue(50);
        QCOMPARE(relaid.count(), 1);
    }

    // The search happens once: a scroller that arrives later is not watched.
    void scrollerArrivingLaterIsNotWatched()
    {
        QWidget first;
        auto *input = new ZorvikTextInput(&first);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QVERIFY(input->searchedForScroller());

        auto *content = new QWidget;
        std::unique_ptr<QScrollArea> scroller(scrollerAround(content));
        input->setParent(content);
        QSignalSpy relaid(input, &ZorvikTextInput::textFieldRelaid);
        scroller->show();
        QVERIFY(QTest::qWaitForWindowExposed(scroller.get()));
        scroller->verticalScrollBar()->setValue(100);
        QVERIFY(!input->watchedScroller());
        QCOMPARE(relaid.count(), 0);
    }

    // A person types into it and reads back what they typed, masked or not.
    void takesTypedText()
    {
        QWidget host;
        auto *input = new ZorvikTextInput(&host);
        input->setEchoMode(QLineEdit::Password);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTest::mouseClick(input, Qt::LeftButton);
        QTest::keyClicks(input, u"Secret 1"_s);
        QCOMPARE(input->text(), u"Secret 1"_s);
        QVERIFY(!input->displayText().contains(u"Secret"_s));
    }
};

QTEST_MAIN(tst_ZorvikTextInput)
#include "tst_ZorvikTextInput.moc"
