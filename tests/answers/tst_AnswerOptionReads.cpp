/*
 * Checks how AnswerOptionReads lists the answer options of a question and turns a picked option
 * into an AnswerControlVO. Each test opens its own prepared PerformDatabase, so no row depends on
 * what another left behind. The expected texts, flags and colours mirror that fixture's sample
 * rows and have to change along with them.
 */
#include "answers/AnswerOptionReads.h"
#include "support/PerformDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
using S = FixtureBuilder::Sample;

QString storageClean()
{
    return FixtureBuilder::questionKey(PerformDatabase::audit1(), S::SECTION_STORAGE, S::TQ_STORAGE_CLEAN);
}

QString hygieneHands()
{
    return FixtureBuilder::questionKey(PerformDatabase::audit1(), S::SECTION_HYGIENE, S::TQ_HYGIENE_HANDS);
}
} // namespace

class tst_AnswerOptionReads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set before each test because Qt Test forgets the patterns when a test function ends; this
    // one matches every message.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void optionsInDisplayOrderWithTheirFlags();
    void pick_data();
    void pick();
};

void tst_AnswerOptionReads::optionsInDisplayOrderWithTheirFlags()
{
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    const AnswerOptionReads reads(fixture.db());
    const QList<QVariantMap> options = reads.options(QString::number(S::QUESTION_CLEAN), storageClean());
    QStringList seen;
    // One string per option holds its sequence, raw answer and two flags: 5001|No|YN has
    // CA_APPLICABLE_FLG Y and QUES_NA N. Comparing the whole list thus checks order and content at
    // once.
    for (const QVariantMap &option : options)
        seen << option.value(u"SEQ"_s).toString() + u'|' + option.value(u"RAW_ANSWER"_s).toString() + u'|'
                + option.value(u"CA_APPLICABLE_FLG"_s).toString() + option.value(u"QUES_NA"_s).toString();
    QCOMPARE(seen, (QStringList{u"5000|Yes|NN"_s, u"5001|No|YN"_s, u"5002|Not applicable|NY"_s}));
    // Another master question's key finds nothing for this row.
    QVERIFY(reads.options(QString::number(S::QUESTION_HANDS), storageClean()).isEmpty());
}

void tst_AnswerOptionReads::pick_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("hasDetails");
    QTest::addColumn<bool>("nonConforming");
    QTest::addColumn<QList<quint32>>("colors");
    QTest::addColumn<int>("filledTriggers");
    QTest::newRow("conforming") << storageClean() << S::OPTION_CLEAN_YES << true << false
                                << QList<quint32>{0x176215, 0x287C26} << 0;
    QTest::newRow("non-conforming, triggers a question")
        << storageClean() << S::OPTION_CLEAN_NO << true << true << QList<quint32>{0x9D4E0E, 0xE86E0A} << 1;
    QTest::newRow("excluded from scoring")
        << storageClean() << S::OPTION_CLEAN_NA << true << false << QList<quint32>{0x80B4EF, 0x60A1EB} << 0;
    // The flag stays true as for the plain non-conforming row, but the colours differ from its
    // pair, so the flag alone does not decide the colours.
    QTest::newRow("critical wins over non-conforming")
        << hygieneHands() << S::OPTION_HANDS_NO << true << true << QList<quint32>{0xBC1515, 0xCD0F0F} << 0;
    // This option belongs to the hygiene question, so the storage key finds no details for it. The
    // trigger count of this row is not compared.
    QTest::newRow("option of another question")
        << storageClean() << S::OPTION_HANDS_NO << false << false << QList<quint32>{} << 0;
}

void tst_AnswerOptionReads::pick()
{
    QFETCH(QString, question);
    QFETCH(int, option);
    QFETCH(bool, hasDetails);
    QFETCH(bool, nonConforming);
    QFETCH(QList<quint32>, colors);
    QFETCH(int, filledTriggers);
    PerformDatabase fixture;
    QVERIFY2(fixture.openPrepared(), qPrintable(fixture.errorText()));
    const AnswerControlVO vo = AnswerOptionReads(fixture.db()).pick(option, question);
    // The sequence is echoed even for an option the question lacks; only answerResponseData tells
    // whether it was found.
    QCOMPARE(vo.answerSeq, QString::number(option));
    QCOMPARE(vo.answerResponseData.has_value(), hasDetails);
    QCOMPARE(vo.answerNC, nonConforming);
    QCOMPARE(vo.answerBarColors, colors);
    if (hasDetails)
        QCOMPARE(vo.answerResponseData->first().value(u"FILLED_TRIGGERS"_s).toInt(), filledTriggers);
}

} // namespace qtx::test

QTEST_GUILESS_MAIN(qtx::test::tst_AnswerOptionReads)
#include "tst_AnswerOptionReads.moc"
