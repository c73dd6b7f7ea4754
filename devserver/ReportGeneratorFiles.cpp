/*
 * Builds a shell script that poses as the report generator and a zip that poses as a Java runtime,
 * and hands back the SHA-256 digests of both. write() stores the generator first, then has
 * writeRuntimeArchive() gather launchers, filler and readme as entries in memory and pass them to
 * writeZip(), and last hashes the archive from disk. Scripts and PDF are put together from fixed
 * text, so they depend on no input. The first step found to fail ends the run with its reason in
 * *error, which must not be null.
 */
#include "devserver/ReportGeneratorFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

constexpr qint64 MB = 1024 * 1024;

// One page that says which report it stands for, with its cross-reference
// offsets counted, so a PDF viewer opens it without repairing it.
QByteArray onePagePdf()
{
    // Objects 1 to 4 by position; references such as "2 0 R" depend on this order. Object 5, the
    // content stream, is added apart because its /Length has to be counted.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    const QByteArray text = "BT /F1 18 Tf 72 770 Td (Stand-in custom report) Tj ET";
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it points at the object's first byte: after the
        // 9-byte header object 1 is at 9, and its 49 bytes put object 2 at 58.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    offsets.append(pdf.size());
    pdf += "5 0 obj\n<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text
        + "\nendstream\nendobj\n";
    const qsizetype xref = pdf.size();
    // Six entries: the free entry 0 that the format asks for, then the five objects. Another
    // object means raising this 6 and the trailer's /Size.
    pdf += "xref\n0 6\n0000000000 65535 f \n";
    // A cross-reference entry is exactly 20 bytes long, counting the space before the newline;
    // offset 9 becomes "0000000009 00000 n ".
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QString sha256Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A name that ends in a slash is a directory and has no data.
struct Entry {
    QString name;
    QByteArray data;
    QFile::Permissions permissions;
    bool stored = false; // filler does not shrink: no time spent deflating it
};

bool writeZip(const QString &path, const QList<Entry> &entries, QString *error)
{
    // One fixed time for every entry, so each start writes the same bytes;
    // a zip entry's time has no zone, so none is given.
    const QDateTime fixed(QDate(2024, 1, 1), QTime(0, 0));
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate)) {
        *error = u"cannot create %1 (zip error %2)"_s.arg(path).arg(zip.getZipError());
        return false;
    }
    for (const Entry &entry : entries) {
        QuaZipNewInfo info(entry.name);
        info.dateTime = fixed;
        info.setPermissions(entry.permissions);
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, entry.stored ? 0 : Z_DEFLATED)
            || file.write(entry.data) != entry.data.size()) {
            *error = u"cannot write %1 into %2"_s.arg(entry.name, path);
            return false;
        }
        // Closing finishes the entry and writes out what deflate still holds, so its error is read
        // only afterwards.
        file.close();
        if (file.getZipError() != UNZ_OK) {
            *error
                = u"cannot write %1 into %2 (zip error %3)"_s.arg(entry.name, path).arg(file.getZipError());
            return false;
        }
    }
    // Closing writes the central directory, by which readers find the entries, so the archive is
    // complete only once the check below has passed.
    zip.close();
    if (zip.getZipError() != UNZ_OK) {
        *error = u"cannot finish %1 (zip error %2)"_s.arg(path).arg(zip.getZipError());
        return false;
    }
    return true;
}

// Mode 0644: the owner may write as well.
const QFile::Permissions READ_ONLY
    = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
// Mode 0755, used for directories too, since entering one needs the execute bit.
const QFile::Permissions EXECUTABLE = READ_ONLY | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

} // namespace

QByteArray ReportGeneratorFiles::launcherBytes()
{
    // "shift 2" drops -jar and the file, so "java -jar gen.jar a b" becomes "/bin/sh gen.jar a b".
    // With exec the generator takes the launcher's place, and its exit status is what the caller
    // sees.
    return "#!/bin/sh\n"
           "# Stands in for a Java runtime: runs the file after -jar as a shell script.\n"
           "if [ \"$1\" != \"-jar\" ] || [ -z \"$2\" ]; then\n"
           "    echo \"usage: java -jar FILE [ARGUMENT...]\" >&2\n"
           "    exit 2\n"
           "fi\n"
           "program=$2\n"
           "shift 2\n"
           "exec /bin/sh \"$program\" \"$@\"\n";
}

QByteArray ReportGeneratorFiles::generatorBytes()
{
    // Arguments: the report's parameters file, its name, the storage folder,
    // the reports folder, the audit and the named report with its parameters.
    QByteArray script = "#!/bin/sh\n"
                        "# Stands in for the report generator: one page under the report's name.\n"
                        "name=$2\n"
                        "reports=$4\n"
                        "mkdir -p \"$reports\" || exit 1\n"
                        "cat > \"$reports/$name.pdf\" <<'PDF'\n";
    // The quoted 'PDF' delimiter keeps the shell from expanding anything in the page. The page
    // ends with a newline, so the closing PDF stands alone on its line, as a here-document needs.
    script += onePagePdf();
    script += "PDF\necho \"Report Complete\"\n";
    return script;
}

bool ReportGeneratorFiles::writeRuntimeArchive(
    const QString &path, qint64 fillerBytes, qint64 fileBytes, QString *error)
{
    QList<Entry> entries{
        {u"jre/"_s, {}, EXECUTABLE},
        {u"jre/bin/"_s, {}, EXECUTABLE},
        {u"jre/bin/java"_s, launcherBytes(), EXECUTABLE},
        {u"jre/bin/java.exe"_s, launcherBytes(), EXECUTABLE},
        {u"jre/lib/"_s, {}, EXECUTABLE},
    };
    // Made anew with a fixed seed in each call and drawn from in file order, so equal sizes give
    // equal filler.
    QRandomGenerator filler(20240101);
    int index = 0;
    // 10 MB of filler in files of 4 MB gives sizes 4, 4 and 2; zero or less gives none. fileBytes
    // must be above zero, or the loop would not end.
    for (qint64 left = fillerBytes; left > 0; left -= fileBytes) {
        const qint64 size = qMin(left, fileBytes);
        QByteArray bytes(size, Qt::Uninitialized);
        // Whole 32-bit words first, then the up to three bytes left: of 10 bytes, two words fill 0
        // to 7 and the loop sets 8 and 9.
        filler.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
        for (qint64 i = size / 4 * 4; i < size; ++i)
            bytes[i] = char(filler.generate());
        entries.append({u"jre/lib/filler%1.bin"_s.arg(++index, 3, 10, QChar(u'0')), bytes, READ_ONLY, true});
    }
    // The marker of an installed runtime comes last, as in a real runtime's archive.
    entries.append({u"jre/README.txt"_s, "Stand-in Java runtime for the report generator.\n", READ_ONLY});
    return writeZip(path, entries, error);
}

bool ReportGeneratorFiles::write(
    const QString &folder, int runtimeMegabytes, Written *written, QString *error)
{
    const QDir dir(folder);
    const QByteArray generator = generatorBytes();
    QFile jar(dir.filePath(QString(GENERATOR_FILE)));
    if (!jar.open(QIODevice::WriteOnly | QIODevice::Truncate) || jar.write(generator) != generator.size()) {
        *error = u"cannot write %1: %2"_s.arg(jar.fileName(), jar.errorString());
        return false;
    }
    jar.close();
    const QString archive = dir.filePath(QString(RUNTIME_FILE));
    if (!writeRuntimeArchive(archive, qint64(runtimeMegabytes) * MB, 4 * MB, error))
        return false;
    QFile runtime(archive);
    if (!runtime.open(QIODevice::ReadOnly)) {
        *error = u"cannot read %1 back: %2"_s.arg(archive, runtime.errorString());
        return false;
    }
    // The finished archive is never held in memory, so it is hashed from the file. *written is set
    // only after both files are done.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&runtime);
    written->generatorSha256 = sha256Of(generator);
    written->runtimeSha256 = QString::fromLatin1(hash.result().toHex());
    return true;
}

} // namespace qtx
