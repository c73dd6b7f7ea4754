/*
 * Checks how text is counted and cut by whole Unicode characters and how a counter caption is
 * worded. Each test function fetches the rows of its _data twin and makes a single comparison, so
 * a new case is just a new row. The caption rows build on the same count: their limit is 4000 and
 * the caption shows what the text leaves of it.
 */
#include "controls/CharacterCounter.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_CharacterCounter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsCodePoints_data();
    void countsCodePoints();
    void fittingNeverSplitsAPair_data();
    void fittingNeverSplitsAPair();
    void captionShowsMaximumOrCharactersLeft_data();
    void captionShowsMaximumOrCharactersLeft();
};

void tst_CharacterCounter::countsCodePoints_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("count");
    QTest::newRow("empty") << QString() << qsizetype(0);
    QTest::newRow("ascii") << u"abc"_s << qsizetype(3);
    QTest::newRow("accents in the basic plane") << u"Grüße"_s << qsizetype(5);
    // Six UTF-16 units but four characters, since each of the two astral ones takes a surrogate
    // pair.
    QTest::newRow("astral characters count once") << u"a😀b𝄞"_s << qsizetype(4);
    QTest::newRow("a lone surrogate still counts") << QString(QChar(0xD83D)) << qsizetype(1);
    QTest::newRow("line breaks") << u"a\nb"_s << qsizetype(3);
}

void tst_CharacterCounter::countsCodePoints()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, count);
    QCOMPARE(CharacterCounter::codePoints(text), count);
}

void tst_CharacterCounter::fittingNeverSplitsAPair_data()
{
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<qsizetype>("room");
    QTest::addColumn<QString>("kept");
    QTest::newRow("all fits") << u"abc"_s << qsizetype(5) << u"abc"_s;
    QTest::newRow("cut") << u"abcdef"_s << qsizetype(2) << u"ab"_s;
    // Six UTF-16 units go in; room for two characters keeps four of them.
    QTest::newRow("pair kept whole") << u"😀😀😀"_s << qsizetype(2) << u"😀😀"_s;
    QTest::newRow("mixed") << u"a😀b"_s << qsizetype(2) << u"a😀"_s;
    QTest::newRow("no room") << u"abc"_s << qsizetype(0) << QString();
    // A negative room keeps nothing, just as zero does, so callers need not clamp it first.
    QTest::newRow("over the limit already") << u"abc"_s << qsizetype(-4) << QString();
}

void tst_CharacterCounter::fittingNeverSplitsAPair()
{
    QFETCH(QString, inserted);
    QFETCH(qsizetype, room);
    QFETCH(QString, kept);
    QCOMPARE(CharacterCounter::fitting(inserted, room), kept);
}

void tst_CharacterCounter::captionShowsMaximumOrCharactersLeft_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    const QString notes = u"Notes"_s;
    QTest::newRow("empty area") << notes << QString() << u"Notes (Maximum Characters: 4000)"_s;
    QTest::newRow("three typed") << notes << u"abc"_s << u"Notes (3997 characters left)"_s;
    QTest::newRow("emoji counts once") << notes << u"😀😀"_s << u"Notes (3998 characters left)"_s;
    // 4000 - 4003 gives -3: the remainder is shown as it is, not stopped at zero.
    QTest::newRow("longer text set by the program")
        << notes << QString(4003, u'x') << u"Notes (-3 characters left)"_s;
    // A Hebrew caption would turn the English counter's brackets round.
    const QString hebrew = u"הערות"_s;
    // U+2068 and U+2069 open and close a directional isolate round the counter.
    QTest::newRow("right-to-left caption, empty area")
        << hebrew << QString() << u"הערות \u2068(Maximum Characters: 4000)\u2069"_s;
    QTest::newRow("right-to-left caption, typed")
        << hebrew << u"abc"_s << u"הערות \u2068(3997 characters left)\u2069"_s;
    // The caption's own direction decides on the isolate; Hebrew text only lowers the count, 4000
    // - 4 = 3996.
    QTest::newRow("Latin caption in a Hebrew text area")
        << notes << u"שלום"_s << u"Notes (3996 characters left)"_s;
}

void tst_CharacterCounter::captionShowsMaximumOrCharactersLeft()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QCOMPARE(CharacterCounter::caption(label, 4000, text), caption);
}

QTEST_GUILESS_MAIN(tst_CharacterCounter)
#include "tst_CharacterCounter.moc"
