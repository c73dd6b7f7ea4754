/*
 * Pins down an event system laid over plain QObjects. Listeners are registered for one object and
 * one event type, and dispatchEvent runs those of the target first, then climbs the QObject
 * parents if the event bubbles. Its result is false when a listener has prevented the default. A
 * listener lives no longer than its target or its context object. The changeProperty tests build
 * on this: a changed value is stored first and then announced as an event named after the
 * property.
 */
#include "platform/events/EventTarget.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_EventTarget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void bubblingReachesEveryAncestorInOrder();
    void nonBubblingStaysOnTarget();
    void stopPropagationEndsAfterCurrentObject();
    void priorityRunsFirst();
    void listenerDiesWithContext();
    void listenerRemovedDuringDispatchDoesNotRun();
    void targetDestroyedForgetsListeners();
    void typedListenerIgnoresOtherClasses();
    void preventDefaultOnlyWhenCancelable();
    void changePropertyStoresAndAnnouncesOnlyAChange();
    void changePropertyMarksDirtyBeforeAnnouncing();
};

namespace {
// Adds nothing but a C++ type of its own, so an OtherEvent and an Event can share the type string
// and differ only in class.
class OtherEvent : public Event
{
public:
    using Event::Event;
};
} // namespace

void tst_EventTarget::bubblingReachesEveryAncestorInOrder()
{
    QObject root;
    auto *middle = new QObject(&root);
    auto *leaf = new QObject(middle);
    QStringList heard;
    for (QObject *o : {static_cast<QObject *>(&root), middle, leaf}) {
        const QString name = o == &root ? u"root"_s : o == middle ? u"middle"_s : u"leaf"_s;
        // Registration runs from root to leaf, so the expected leaf-first order can come only from
        // bubbling. The name is captured by value because it ends with each turn of the loop, and
        // the letter t records that the target is set at each stage.
        EventTarget::addEventListener(o, u"ping"_s, &root,
            [&heard, name](Event &e) { heard << name + u':' + (e.target() ? u"t"_s : u"-"_s); });
    }
    // The second argument makes the event bubble; a third one, used further down, makes it
    // cancelable.
    Event e(u"ping"_s, true);
    EventTarget::dispatchEvent(leaf, e);
    QCOMPARE(heard, (QStringList{u"leaf:t"_s, u"middle:t"_s, u"root:t"_s}));
}

void tst_EventTarget::nonBubblingStaysOnTarget()
{
    QObject root;
    auto *leaf = new QObject(&root);
    int rootHeard = 0, leafHeard = 0;
    EventTarget::addEventListener(&root, u"openPullMenu"_s, &root, [&](Event &) { ++rootHeard; });
    EventTarget::addEventListener(leaf, u"openPullMenu"_s, &root, [&](Event &) { ++leafHeard; });
    // The same kind of tree as above, but without bubbling: the parent listens for the same type
    // and must hear nothing.
    Event e(u"openPullMenu"_s, false);
    EventTarget::dispatchEvent(leaf, e);
    QCOMPARE(leafHeard, 1);
    QCOMPARE(rootHeard, 0);
}

void tst_EventTarget::stopPropagationEndsAfterCurrentObject()
{
    QObject root;
    auto *leaf = new QObject(&root);
    QStringList heard;
    // stopPropagation ends only the climb. The second listener on the leaf still runs, while the
    // one on root does not.
    EventTarget::addEventListener(leaf, u"x"_s, &root, [&](Event &e) {
        heard << u"a"_s;
        e.stopPropagation();
    });
    EventTarget::addEventListener(leaf, u"x"_s, &root, [&](Event &) { heard << u"b"_s; });
    EventTarget::addEventListener(&root, u"x"_s, &root, [&](Event &) { heard << u"root"_s; });
    Event e(u"x"_s, true);
    EventTarget::dispatchEvent(leaf, e);
    QCOMPARE(heard, (QStringList{u"a"_s, u"b"_s}));

    heard.clear();
    // The immediate form also silences later listeners on the same object, so b is not heard. A
    // new type, y, keeps the listeners for x out of this half.
    EventTarget::addEventListener(leaf, u"y"_s, &root, [&](Event &e) {
        heard << u"a"_s;
        e.stopImmediatePropagation();
    });
    EventTarget::addEventListener(leaf, u"y"_s, &root, [&](Event &) { heard << u"b"_s; });
    Event y(u"y"_s, true);
    EventTarget::dispatchEvent(leaf, y);
    QCOMPARE(heard, QStringList{u"a"_s});
}

void tst_EventTarget::priorityRunsFirst()
{
    QObject target;
    QStringList heard;
    EventTarget::addEventListener(&target, u"key"_s, &target, [&](Event &) { heard << u"default"_s; });
    // The last argument is the priority. A higher one runs earlier although it was registered
    // later, and listeners of equal priority keep their order of registration, as default and
    // default2 show.
    EventTarget::addEventListener(
        &target, u"key"_s, &target, [&](Event &) { heard << u"first"_s; }, 1);
    EventTarget::addEventListener(&target, u"key"_s, &target, [&](Event &) { heard << u"default2"_s; });
    Event e(u"key"_s);
    EventTarget::dispatchEvent(&target, e);
    QCOMPARE(heard, (QStringList{u"first"_s, u"default"_s, u"default2"_s}));
}

void tst_EventTarget::listenerDiesWithContext()
{
    QObject target;
    int heard = 0;
    {
        // The context ends before the target does. Its end must remove the listener, because the
        // lambda may refer to things that live only as long as the context.
        QObject context;
        EventTarget::addEventListener(&target, u"x"_s, &context, [&](Event &) { ++heard; });
        QVERIFY(EventTarget::hasEventListener(&target, u"x"_s));
    }
    Event e(u"x"_s);
    EventTarget::dispatchEvent(&target, e);
    QCOMPARE(heard, 0);
    QVERIFY(!EventTarget::hasEventListener(&target, u"x"_s));
}

void tst_EventTarget::listenerRemovedDuringDispatchDoesNotRun()
{
    QObject target;
    int second = 0;
    // Declared ahead of both listeners and captured by reference, because the first one needs an
    // id that exists only once the second is registered.
    EventTarget::ListenerId secondId = 0;
    // The removal happens while the event is being delivered. A dispatcher that walks a list taken
    // at the start must therefore check that an entry still exists before calling it.
    EventTarget::addEventListener(
        &target, u"x"_s, &target, [&](Event &) { EventTarget::removeEventListener(&target, secondId); });
    secondId = EventTarget::addEventListener(&target, u"x"_s, &target, [&](Event &) { ++second; });
    Event e(u"x"_s);
    EventTarget::dispatchEvent(&target, e);
    QCOMPARE(second, 0);
}

void tst_EventTarget::targetDestroyedForgetsListeners()
{
    QObject context;
    auto *target = new QObject;
    EventTarget::addEventListener(target, u"x"_s, &context, [](Event &) {});
    // After the delete this pointer serves only as a key for the lookup, so hasEventListener must
    // not read through it.
    const QObject *address = target;
    delete target;
    QVERIFY(!EventTarget::hasEventListener(address, u"x"_s));
    // A new object at the same address starts without listeners.
    QObject fresh;
    Event e(u"x"_s);
    // With no listener to prevent the default, the dispatch returns true.
    QVERIFY(EventTarget::dispatchEvent(&fresh, e));
}

void tst_EventTarget::typedListenerIgnoresOtherClasses()
{
    QObject target;
    int typed = 0;
    // The listener takes an OtherEvent. A plain Event of the same type string has to be passed
    // over and not cast, so one of the two dispatches counts.
    EventTarget::listen<OtherEvent>(&target, u"x"_s, &target, [&](OtherEvent &) { ++typed; });
    Event plain(u"x"_s);
    EventTarget::dispatchEvent(&target, plain);
    OtherEvent other(u"x"_s);
    EventTarget::dispatchEvent(&target, other);
    QCOMPARE(typed, 1);
}

void tst_EventTarget::preventDefaultOnlyWhenCancelable()
{
    QObject target;
    EventTarget::addEventListener(&target, u"x"_s, &target, [](Event &e) { e.preventDefault(); });
    // The listener calls preventDefault in both cases. It has no effect on an event that is not
    // cancelable, so the result stays true here and is false below.
    Event notCancelable(u"x"_s, false, false);
    QVERIFY(EventTarget::dispatchEvent(&target, notCancelable));
    Event cancelable(u"x"_s, false, true);
    QVERIFY(!EventTarget::dispatchEvent(&target, cancelable));
}

void tst_EventTarget::changePropertyStoresAndAnnouncesOnlyAChange()
{
    QObject target;
    QString field = u"old"_s;
    QStringList seen; // the field as each announcement's listener finds it
    // The listener reads the field itself, so it records the new text only if the value is stored
    // before the event goes out. The event type is the property name plus Change: lblTxt gives
    // lblTxtChange.
    EventTarget::addEventListener(
        &target, u"lblTxtChange"_s, &target, [&](Event &e) { seen << e.type() + u'=' + field; });

    QVERIFY(EventTarget::changeProperty(&target, field, u"new"_s, u"lblTxt"_s));
    QCOMPARE(field, u"new"_s);
    QCOMPARE(seen, QStringList{u"lblTxtChange=new"_s});

    // An equal value returns false and sends nothing, so listeners that set properties in turn do
    // not go round for ever.
    QVERIFY(!EventTarget::changeProperty(&target, field, u"new"_s, u"lblTxt"_s));
    QCOMPARE(field, u"new"_s);
    QCOMPARE(seen, QStringList{u"lblTxtChange=new"_s});
}

void tst_EventTarget::changePropertyMarksDirtyBeforeAnnouncing()
{
    QObject target;
    int field = 1;
    bool dirty = false;
    QList<bool> dirtyWhenHeard;
    // Records the flag as it stands during the announcement. If it were raised afterwards, the
    // list would hold false although dirty ends up true.
    EventTarget::addEventListener(
        &target, u"countChange"_s, &target, [&](Event &) { dirtyWhenHeard << dirty; });

    QVERIFY(EventTarget::changeProperty(&target, field, 2, u"count"_s, dirty));
    QCOMPARE(field, 2);
    QVERIFY(dirty);
    QCOMPARE(dirtyWhenHeard, QList<bool>{true});

    // Lowered again to show that an equal value does not raise it.
    dirty = false;
    QVERIFY(!EventTarget::changeProperty(&target, field, 2, u"count"_s, dirty));
    QVERIFY(!dirty);
    QCOMPARE(dirtyWhenHeard, QList<bool>{true});
}

QTEST_GUILESS_MAIN(tst_EventTarget)
#include "tst_EventTarget.moc"
