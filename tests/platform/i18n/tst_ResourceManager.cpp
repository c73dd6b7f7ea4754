/*
 * Checks how display texts are found by key: the parsing of properties text, the lookup through a
 * chain of locales, the answer for a missing key and the filling of one placeholder. The lookups
 * share the single ResourceManager instance, so a chain set in one test would carry into the next;
 * cleanup() puts en_US back after each.
 */
#include "platform/i18n/ResourceManager.h"
#include "support/LogCapture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_ResourceManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ResourceManager::instance().setLocaleChain({u"en_US"_s}); }

    void parsesPropertiesText()
    {
        const QByteArray text
            = "# comment\n! other comment\nplain=Plain text\nspaced : spaced value \n"
              "long=first \\\n    second\ncrlf=yes\r\nescaped=caf\\u00e9 \\= x\nutf8=\xc3\xa9t\xc3\xa9\n"
              "key\\=with=equals\n";
        const auto texts = ResourceManager::parseProperties(text);
        QCOMPARE(texts.value(u"plain"_s), u"Plain text"_s);
        QCOMPARE(texts.value(u"spaced"_s), u"spaced value"_s);
        QCOMPARE(texts.value(u"long"_s), u"first second"_s);
        QCOMPARE(texts.value(u"crlf"_s), u"yes"_s);
        QCOMPARE(texts.value(u"escaped"_s), u"café = x"_s);
        QCOMPARE(texts.value(u"utf8"_s), u"été"_s);
        // An escaped = stays in the key and the first bare one ends it.
        QCOMPARE(texts.value(u"key=with"_s), u"equals"_s);
        QVERIFY(!texts.contains(u"# comment"_s));
    }

    void followsTheLocaleChain()
    {
        auto &rm = ResourceManager::instance();
        QVERIFY(rm.availableLocales().startsWith(u"en_US"_s));
        QVERIFY(rm.availableLocales().contains(u"es_ES"_s));
        rm.setLocaleChain({u"es_ES"_s});
        QCOMPARE(rm.getString(u"Cancel"_s), u"Cancelar"_s);
        rm.setLocaleChain({u"ja_JP"_s});
        QCOMPARE(rm.getString(u"Loading"_s), u"Loading..."_s); // en_US closes every chain
    }

    void missingKeyShowsItselfAndLogsOnce()
    {
        test::LogCapture capture;
        auto &rm = ResourceManager::instance();
        QVERIFY(!rm.findString(u"LocalizedStrings"_s, u"NoSuchKey"_s).has_value());
        QCOMPARE(rm.getString(u"NoSuchKey"_s), u"NoSuchKey"_s);
        QCOMPARE(rm.getString(u"NoSuchKey"_s), u"NoSuchKey"_s);
        // Three lookups of the same key may add one event in total.
        QCOMPARE(capture.events().size(), 1);
        QCOMPARE(capture.events().first().level, LogLevel::Warn);
    }

    void replacesFirstPlaceholderOnly()
    {
        QCOMPARE(ResourceManager::replaceFirst(u"Q %N% and %N%"_s, u"%N%"_s, u"3.1"_s), u"Q 3.1 and %N%"_s);
        QCOMPARE(ResourceManager::replaceFirst(u"none"_s, u"%N%"_s, u"x"_s), u"none"_s);
    }
};

QTEST_GUILESS_MAIN(tst_ResourceManager)
#include "tst_ResourceManager.moc"
