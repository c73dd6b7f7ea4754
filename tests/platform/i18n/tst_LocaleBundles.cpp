/*
 * Compares each listed translation with the en_US texts, then tests that comparison on a small
 * fixture. problemsOf reads both folders with readBundle and the exceptions with rulesFor, checks
 * each English key, then looks for surplus keys; an empty list means the locale passes. Values
 * come from ResourceManager::parseProperties, so the check judges what the application would show
 * and not the raw file.
 */
#include "platform/i18n/ResourceManager.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// Every language the application offers besides en_US, by the code stored in users.locale.
const QStringList &otherLocales()
{
    // Only locales named here are tested, so a new language folder needs an entry as well.
    static const QStringList locales{u"es_ES"_s, u"ja_JP"_s, u"ko_KR"_s, u"th_TH"_s, u"zh_CN"_s, u"pt_PT"_s,
        u"he_IL"_s, u"cz_CZ"_s, u"pl_PL"_s, u"hu_HU"_s, u"ro_RO"_s};
    return locales;
}

QString sourceLocaleDir()
{
    return QStringLiteral(QTX_LOCALE_DIR);
}

// Reads a list with one entry to a line, trimmed, skipping blank lines and those that start with a
// number sign. A file that cannot be opened gives the same empty list as a file without entries.
QStringList lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(u'#'))
            out << trimmed;
    }
    return out;
}

// What one locale's folder must satisfy beside en_US's.
struct Rules {
    QSet<QString> literals; // keys written in en_US only
    QSet<QString> sameTexts; // texts this locale may write as en_US does
};

Rules rulesFor(const QString &localeDir, const QString &locale)
{
    Rules rules;
    for (const QString &key : lines(localeDir + u"/literal-keys.txt"_s))
        rules.literals.insert(key);
    for (const QString &line : lines(localeDir + u"/same-as-english.txt"_s)) {
        // The first blank parts the locale from the text, which may hold more blanks itself.
        // "es_ES OK" allows the text OK for es_ES; a line without a blank gives -1 and is ignored.
        const qsizetype blank = line.indexOf(u' ');
        if (blank > 0 && line.left(blank) == locale)
            rules.sameTexts.insert(line.mid(blank + 1));
    }
    return rules;
}

// The texts of one folder's files merged into one table, with the faults found while reading them.
struct Bundle {
    QHash<QString, QString> texts;
    QStringList problems;
};

// Reads every .properties file of a folder as the application does, and notes
// what the application would silently forgive: a byte-order mark, bytes that
// are not UTF-8, a key written twice.
Bundle readBundle(const QString &folder)
{
    Bundle bundle;
    const QDir dir(folder);
    // Sorting by name fixes the order of merging, so a key found in two files is reported against
    // the later name.
    const QStringList files = dir.entryList({u"*.properties"_s}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            bundle.problems << name + u": cannot be read"_s;
            continue;
        }
        const QByteArray bytes = file.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bundle.problems << name + u": starts with a byte-order mark"_s;
        QStringDecoder decoder(QStringDecoder::Utf8);
        // hasError tells only about bytes already decoded, so the decoding has to run although its
        // text is not used. QString::fromUtf8 would put replacement characters in without a word.
        const QString decoded = decoder(bytes);
        if (decoder.hasError())
            bundle.problems << name + u": is not valid UTF-8"_s;
        Q_UNUSED(decoded);
        const QHash<QString, QString> texts = ResourceManager::parseProperties(bytes);
        QSet<QString> seenHere;
        // The lines are walked a second time because the parsed hash holds one value for a key and
        // cannot show that it was written twice.
        for (const QString &raw : QString::fromUtf8(bytes).split(u'\n')) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u'!'))
                continue;
            // The key is everything before the first equals sign; a line without one counts as a
            // key as a whole.
            const QString key = line.section(u'=', 0, 0).trimmed();
            if (seenHere.contains(key) || bundle.texts.contains(key))
                bundle.problems << name + u": key written twice: "_s + key;
            seenHere.insert(key);
        }
        // Merged only after the scan. Earlier, the file's own keys would already be in the table
        // and each would be reported as a duplicate.
        bundle.texts.insert(texts);
    }
    return bundle;
}

// Collects the marks the application fills in, in three forms such as %COUNT%, #NAME# and _min_.
// For the last, only ASCII letters and digits beside it prevent a match, so 残り_min_分 counts while
// a_min_b does not.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression pattern(
        uR"(%[A-Z_]+%|#[A-Z_]+#|(?<![A-Za-z0-9])_[a-z]+_(?![A-Za-z0-9]))"_s);
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    // Sorted because a translation may put its placeholders in another order; how often each
    // occurs still matters.
    found.sort();
    return found;
}

bool hasMarkup(const QString &text)
{
    // Matches tags and character entities. The less-than sign must lead to a letter, so a
    // comparison such as "3 < 5" is not taken for markup.
    static const QRegularExpression pattern(uR"(<\s*/?\s*[A-Za-z][^>]*>|&[A-Za-z]+;|&#\d+;)"_s);
    return pattern.match(text).hasMatch();
}

// Everything that is wrong with one locale's texts beside en_US's, one line each.
QStringList problemsOf(const QString &localeDir, const QString &locale)
{
    const Rules rules = rulesFor(localeDir, locale);
    const Bundle english = readBundle(localeDir + u"/en_US"_s);
    // Without this a missing folder would read as an empty bundle and report almost each key as
    // missing.
    if (!QDir(localeDir + u'/' + locale).exists())
        return {u"no folder for "_s + locale};
    const Bundle translated = readBundle(localeDir + u'/' + locale);
    // Only the translation's reading faults are carried over. Those of en_US are checked once, in
    // literalListNamesOnlyEnglishKeys.
    QStringList problems = translated.problems;
    for (auto it = english.texts.cbegin(); it != english.texts.cend(); ++it) {
        const QString &key = it.key();
        const QString &source = it.value();
        // For these keys the rule is turned round: the translation must not contain them, and
        // nothing else about them is compared.
        if (rules.literals.contains(key)) {
            if (translated.texts.contains(key))
                problems << u"fixed English text translated: "_s + key;
            continue;
        }
        const auto found = translated.texts.constFind(key);
        if (found == translated.texts.cend()) {
            problems << u"missing: "_s + key;
            continue;
        }
        const QString &text = *found;
        if (text.isEmpty()) {
            problems << u"empty: "_s + key;
            // Stops here so that an empty text is reported once and not again for its lost
            // placeholders or line breaks.
            continue;
        }
        if (placeholders(text) != placeholders(source))
            problems << u"placeholders differ: "_s + key;
        // Counts real line breaks in the parsed values, which the files write as a backslash and
        // an n.
        if (text.count(u'\n') != source.count(u'\n'))
            problems << u"line breaks differ: "_s + key;
        // The exception goes by text and not by key: once OK is allowed for a locale, each key
        // with that text may keep it.
        if (text == source && !rules.sameTexts.contains(text))
            problems << u"same as en_US: "_s + key;
        // Works in one direction only: a translation may drop markup that en_US has, but may not
        // bring in its own.
        if (hasMarkup(text) && !hasMarkup(source))
            problems << u"markup en_US lacks: "_s + key;
    }
    for (auto it = translated.texts.cbegin(); it != translated.texts.cend(); ++it) {
        if (!english.texts.contains(it.key()))
            problems << u"key en_US lacks: "_s + it.key();
    }
    // The hashes are walked in no fixed order, so sorting keeps the report the same from run to
    // run.
    problems.sort();
    return problems;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class tst_LocaleBundles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void everyLocaleHasEveryText_data();
    void everyLocaleHasEveryText();
    void literalListNamesOnlyEnglishKeys();
    void checkerNamesEachFault_data();
    void checkerNamesEachFault();
};

void tst_LocaleBundles::everyLocaleHasEveryText_data()
{
    QTest::addColumn<QString>("locale");
    // One row for each locale, so a fault in one language does not hide the result of the others.
    for (const QString &locale : otherLocales())
        QTest::newRow(qPrintable(locale)) << locale;
}

void tst_LocaleBundles::everyLocaleHasEveryText()
{
    QFETCH(QString, locale);
    const QStringList problems = problemsOf(sourceLocaleDir(), locale);
    QVERIFY2(problems.isEmpty(),
        qPrintable(
            u"\n  "_s + problems.join(u"\n  "_s) + u"\n(scripts/locale-missing lists what is missing)"_s));
}

void tst_LocaleBundles::literalListNamesOnlyEnglishKeys()
{
    const Bundle english = readBundle(sourceLocaleDir() + u"/en_US"_s);
    QVERIFY2(english.problems.isEmpty(), qPrintable(english.problems.join(u"\n"_s)));
    const QStringList literals = lines(sourceLocaleDir() + u"/literal-keys.txt"_s);
    // A known entry proves that the list was really read. An unreadable file would give an empty
    // list, and the loop below would pass without checking anything.
    QVERIFY(literals.contains(u"Loading"_s));
    for (const QString &key : literals)
        QVERIFY2(english.texts.contains(key), qPrintable(u"not an en_US key: "_s + key));
}

// A small fixture of two locales shows that each fault the bundles must not
// have is reported, so a clean run means the check really ran.
void tst_LocaleBundles::checkerNamesEachFault_data()
{
    QTest::addColumn<QByteArray>("translated");
    QTest::addColumn<QString>("problem");
    // A placeholder may stand against a word of a script without blanks.
    const QByteArray good = "Title=Título\nCount=%COUNT% días\nTwo=Una\\nDos\nOk=OK\nLeft=残り_min_分\n";
    // Returns a copy of the good file with one line exchanged. The line break is part of what is
    // replaced, so the new text brings its own, or is empty to drop the line.
    const auto with = [&good](const QByteArray &line, const QByteArray &instead) {
        return QByteArray(good).replace(line + '\n', instead);
    };
    QTest::newRow("complete") << good << QString();
    QTest::newRow("key removed") << with("Title=Título", "") << u"missing: Title"_s;
    QTest::newRow("empty text") << with("Title=Título", "Title=\n") << u"empty: Title"_s;
    QTest::newRow("placeholder lost")
        << with("Count=%COUNT% días", "Count=COUNT días\n") << u"placeholders differ: Count"_s;
    QTest::newRow("placeholder misspelt")
        << with("Left=残り_min_分", "Left=残り_mins_分\n") << u"placeholders differ: Left"_s;
    QTest::newRow("line break lost") << with("Two=Una\\nDos", "Two=Una Dos\n")
                                     << u"line breaks differ: Two"_s;
    QTest::newRow("left in English") << with("Title=Título", "Title=Title\n") << u"same as en_US: Title"_s;
    QTest::newRow("markup") << with("Title=Título", "Title=<b>Título</b>\n")
                            << u"markup en_US lacks: Title"_s;
    QTest::newRow("unknown key") << good + "Extra=Más\n" << u"key en_US lacks: Extra"_s;
    QTest::newRow("literal translated") << good + "Wait=Espere...\n"
                                        << u"fixed English text translated: Wait"_s;
    // The mark goes before the first key, so the fault belongs to the file and is reported under
    // its name.
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + good
                                     << u"LocalizedStrings.properties: starts with a byte-order mark"_s;
    // 0xED opens a sequence of several bytes in UTF-8, and the plain t after it cannot continue
    // one, so decoding reports an error.
    QTest::newRow("not UTF-8") << with("Title=Título",
        "Title=T\xED"
        "tulo\n") << u"LocalizedStrings.properties: is not valid UTF-8"_s;
    QTest::newRow("key twice") << good + "Title=Otro título\n"
                               << u"LocalizedStrings.properties: key written twice: Title"_s;
}

void tst_LocaleBundles::checkerNamesEachFault()
{
    QFETCH(QByteArray, translated);
    QFETCH(QString, problem);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(u"en_US"_s));
    QVERIFY(QDir(root.path()).mkpath(u"es_ES"_s));
    writeFile(root.filePath(u"en_US/LocalizedStrings.properties"_s),
        "Title=Title\nCount=%COUNT% days\nTwo=One\\nTwo\nOk=OK\nWait=Please wait...\nLeft=_min_ min left\n");
    writeFile(root.filePath(u"es_ES/LocalizedStrings.properties"_s), translated);
    writeFile(root.filePath(u"literal-keys.txt"_s), "# fixed\nWait\n");
    // OK may stay as it is for es_ES. Title is allowed only for ja_JP, so the row left in English
    // fails unless the locale is compared too.
    writeFile(root.filePath(u"same-as-english.txt"_s), "es_ES OK\nja_JP Title\n");

    // The complete row must give no problem at all. A faulty row needs only its own line in the
    // report, since one fault can bring others with it.
    const QStringList problems = problemsOf(root.path(), u"es_ES"_s);
    if (problem.isEmpty())
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    else
        QVERIFY2(problems.contains(problem), qPrintable(problems.join(u"\n"_s)));
}

QTEST_GUILESS_MAIN(tst_LocaleBundles)
#include "tst_LocaleBundles.moc"
