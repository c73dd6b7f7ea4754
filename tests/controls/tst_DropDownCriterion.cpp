/*
 * Checks the text DropDownCriterion::valueText() takes from a chosen record: the value if usable,
 * otherwise the label, otherwise nothing. Empty text and the number 0 count as unusable in either
 * field.
 */
#include "controls/DropDownCriterion.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_DropDownCriterion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueOfTheChosenRecord_data();
    void valueOfTheChosenRecord();
};

void tst_DropDownCriterion::valueOfTheChosenRecord_data()
{
    QTest::addColumn<QVariant>("record");
    QTest::addColumn<QVariant>("expected"); // invalid: no usable value
    // An invalid variant leaves its key out of the map, so a missing field can be tested apart
    // from an empty one.
    const auto row = [](const QVariant &value, const QVariant &label) {
        QVariantMap m;
        if (value.isValid())
            m.insert(u"value"_s, value);
        if (label.isValid())
            m.insert(u"label"_s, label);
        return QVariant(m);
    };
    QTest::newRow("value text") << row(u"US"_s, u"United States"_s) << QVariant(u"US"_s);
    QTest::newRow("empty value, label") << row(u""_s, u"Open"_s) << QVariant(u"Open"_s);
    QTest::newRow("no value field") << row({}, u"Open"_s) << QVariant(u"Open"_s);
    // Numbers come back as text, so 42 gives "42".
    QTest::newRow("number value") << row(42, u"Round 42"_s) << QVariant(u"42"_s);
    QTest::newRow("fractional value") << row(2.5, u"x"_s) << QVariant(u"2.5"_s);
    QTest::newRow("value 0 uses the label") << row(0, u"None"_s) << QVariant(u"None"_s);
    QTest::newRow("value 0.0 uses the label") << row(0.0, u"None"_s) << QVariant(u"None"_s);
    QTest::newRow("neither") << row(u""_s, u""_s) << QVariant();
    // The label follows the same rule as the value, so a record with 0 in both yields no text, not
    // "0".
    QTest::newRow("label 0 is no value either") << row(0, 0) << QVariant();
    QTest::newRow("not a record") << QVariant() << QVariant();
}

void tst_DropDownCriterion::valueOfTheChosenRecord()
{
    QFETCH(QVariant, record);
    QFETCH(QVariant, expected);
    const std::optional<QString> value = DropDownCriterion::valueText(record);
    // Presence is compared first, so a missing result fails here and an empty optional is never
    // dereferenced below.
    QCOMPARE(value.has_value(), expected.isValid());
    if (value)
        QCOMPARE(*value, expected.toString());
}

QTEST_GUILESS_MAIN(tst_DropDownCriterion)
#include "tst_DropDownCriterion.moc"
