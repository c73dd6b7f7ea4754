/*
 * Checks that settings are read from and written to settings.ini in the storage directory, and
 * that the caller's default stands in when a value cannot be had. Each test makes its own
 * TestStorage first, then goes through the static functions of AppSettings.
 */
#include "platform/core/AppSettings.h"
#include "support/TestStorage.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_AppSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void readsTheStorageDirectorysFile()
    {
        test::TestStorage storage;
        QFile file(storage.filePath(u"settings.ini"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A section and its key are joined by a slash, so url under [sync] is asked for as
        // sync/url.
        file.write("[sync]\nurl=http://127.0.0.1:8080/zorvik/messagebroker/amf\n"
                   "[remoting]\nrequestTimeoutSeconds=30\nbroken=thirty\n");
        // Closing flushes the buffered text to disk, where AppSettings can read it.
        file.close();

        QCOMPARE(AppSettings::text(u"sync/url"_s), u"http://127.0.0.1:8080/zorvik/messagebroker/amf"_s);
        // The default differs from 30, so this value can only have come from the file.
        QCOMPARE(AppSettings::integer(u"remoting/requestTimeoutSeconds"_s, 10000), 30);
        // Absent and unreadable values fall back to the caller's default.
        QCOMPARE(AppSettings::integer(u"remoting/broken"_s, 10000), 10000);
        QCOMPARE(AppSettings::integer(u"remoting/absent"_s, 10000), 10000);
        QCOMPARE(AppSettings::text(u"activation/url"_s, u"none"_s), u"none"_s);
    }

    void writesBackIntoTheSameFile()
    {
        test::TestStorage storage;
        AppSettings::setValue(u"activation/url"_s, u"https://127.0.0.1/a"_s);
        QCOMPARE(AppSettings::text(u"activation/url"_s), u"https://127.0.0.1/a"_s);
        QVERIFY(QFile::exists(storage.filePath(u"settings.ini"_s)));
    }

    void missingStorageGivesDefaults()
    {
        test::TestStorage storage;
        // Set after the storage is made, so that it takes effect over it; the directory named here
        // is not created.
        qputenv("QTX_STORAGE_DIR", storage.filePath(u"not/there/yet"_s).toUtf8());
        QCOMPARE(AppSettings::integer(u"remoting/requestTimeoutSeconds"_s, 10000), 10000);
    }
};

QTEST_GUILESS_MAIN(tst_AppSettings)
#include "tst_AppSettings.moc"
