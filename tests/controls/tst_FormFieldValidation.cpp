/*
 * Checks the verdict on a form field, the marker on required prompts and the XML that configures
 * spell checking. The same input is judged once as an edit and once as a loss of focus; both agree
 * on validity and border but word the error differently. The prompt tests cover adding the marker
 * and splitting it off again for display. The spelling test parses the generated XML and compares
 * its entries with the expected dictionary paths.
 */
#include "controls/FormFieldValidation.h"
#include "controls/SpellCheckUtil.h"
#include "support/TestStorage.h"

#include <QDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_FormFieldValidation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verdicts_data();
    void verdicts();
    void requiredPromptHasOneMarker();
    void skinSplitsAtTheFirstMarker_data();
    void skinSplitsAtTheFirstMarker();
    void spellingConfig_data();
    void spellingConfig();
};

void tst_FormFieldValidation::verdicts_data()
{
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("whileEditing");
    QTest::addColumn<QString>("afterLeaving");
    // The same empty field reads "Invalid" while being edited and "Error" once it is left.
    QTest::newRow("required, empty") << true << QString() << false << u"Invalid"_s << u"Error"_s;
    QTest::newRow("required, with text") << true << u"x"_s << true << QString() << QString();
    // The text is not trimmed: a single space satisfies a required field.
    QTest::newRow("required, blank is text") << true << u" "_s << true << QString() << QString();
    QTest::newRow("optional, empty") << false << QString() << true << QString() << QString();
}

void tst_FormFieldValidation::verdicts()
{
    QFETCH(bool, required);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, whileEditing);
    QFETCH(QString, afterLeaving);
    const auto edit = FormFieldValidation::afterEdit(required, text);
    const auto left = FormFieldValidation::afterFocusOut(required, text);
    QCOMPARE(edit.valid, valid);
    QCOMPARE(left.valid, valid);
    // The border follows the verdict alone, so it must show in the rows where valid is false and
    // nowhere else.
    QCOMPARE(edit.showBorder, !valid);
    QCOMPARE(left.showBorder, !valid);
    QCOMPARE(edit.errorText, whileEditing);
    QCOMPARE(left.errorText, afterLeaving);
}

void tst_FormFieldValidation::requiredPromptHasOneMarker()
{
    QCOMPARE(FormFieldValidation::shownPrompt(u"PIN"_s, true), u"PIN*"_s);
    QCOMPARE(FormFieldValidation::shownPrompt(u"PIN"_s, false), u"PIN"_s);
    // Shown again and again, the stored prompt is the base: never "PIN**".
    QString shown;
    for (int i = 0; i < 3; ++i)
        shown = FormFieldValidation::shownPrompt(u"PIN"_s, true);
    QCOMPARE(shown, u"PIN*"_s);
}

void tst_FormFieldValidation::skinSplitsAtTheFirstMarker_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marked");
    QTest::newRow("one marker") << u"User name*"_s << u"User name"_s << true;
    // Everything from the first marker on is dropped, so "Code*required*" leaves "Code" and not
    // "Coderequired".
    QTest::newRow("two markers") << u"Code*required*"_s << u"Code"_s << true;
    QTest::newRow("no marker") << u"Directions"_s << u"Directions"_s << false;
}

void tst_FormFieldValidation::skinSplitsAtTheFirstMarker()
{
    QFETCH(QString, prompt);
    QFETCH(QString, text);
    QFETCH(bool, marked);
    const auto split = FormFieldValidation::splitMarker(prompt);
    QCOMPARE(split.text, text);
    QCOMPARE(split.marked, marked);
}

void tst_FormFieldValidation::spellingConfig_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("resources");
    QTest::newRow("English alone") << u"en_US"_s << 1;
    QTest::newRow("Spanish beside English") << u"es_ES"_s << 2;
}

void tst_FormFieldValidation::spellingConfig()
{
    QFETCH(QString, locale);
    QFETCH(int, resources);
    // Created before the XML is built, because the paths expected for Spanish lie under this
    // storage.
    test::TestStorage storage;
    QXmlStreamReader xml(SpellCheckUtil::createConfigXml(locale, u"Spanish"_s));
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), u"SpellingConfig"_s);
    QList<QXmlStreamAttributes> found;
    // The loop stops at the end of the root element and also on malformed XML, so hasError() has
    // to be asked afterwards to tell the two apart.
    while (xml.readNextStartElement()) {
        QCOMPARE(xml.name(), u"LanguageResource"_s);
        found.append(xml.attributes());
        // Moves past the end of this entry. Without it the next read would meet this entry's own
        // end tag and the loop would stop after one resource.
        xml.skipCurrentElement();
    }
    QVERIFY(!xml.hasError());
    // QCOMPARE returns from the test on a mismatch, which protects the indexed reads below from a
    // list that is too short.
    QCOMPARE(found.size(), resources);
    // English comes first whatever the locale, with relative paths.
    QCOMPARE(found[0].value(u"language"_s), u"English"_s);
    QCOMPARE(found[0].value(u"languageCode"_s), u"en_US"_s);
    QCOMPARE(found[0].value(u"ruleFile"_s), u"dictionaries/en_US/en_US.aff"_s);
    QCOMPARE(found[0].value(u"dictionaryFile"_s), u"dictionaries/en_US/en_US.dic"_s);
    if (resources == 2) {
        // The second language is looked up under the storage folder, and its paths use the
        // platform's own separators.
        const QString base = QDir::toNativeSeparators(storage.path() + u"/SpellCheck/es_ES/es_ES"_s);
        QCOMPARE(found[1].value(u"language"_s), u"Spanish"_s);
        QCOMPARE(found[1].value(u"languageCode"_s), u"es_ES"_s);
        QCOMPARE(found[1].value(u"ruleFile"_s), base + u".aff"_s);
        QCOMPARE(found[1].value(u"dictionaryFile"_s), base + u".dic"_s);
    }
}

QTEST_GUILESS_MAIN(tst_FormFieldValidation)
#include "tst_FormFieldValidation.moc"
