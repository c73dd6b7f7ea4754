// Encodes and decodes a table payload shaped like an upload of a busy day
// (typed Column records with text, number, date texts and nulls) and prints
// the throughput, beside a plain memcpy of the same bytes for scale.

#include "platform/amf/AmfDecoder.h"
#include "platform/amf/AmfEncoder.h"
#include "platform/amf/AmfObject.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstring>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// Fills the table a column at a time, each column a list of `rows` values; with 0 rows the eight
// columns remain, empty.
QVariant makeTable(int rows)
{
    const QStringList names{u"AQ_KEY"_s, u"AUDIT_NO"_s, u"QUESTION_TEXT"_s, u"ANSWER"_s, u"SCORE"_s,
        u"NOTES"_s, u"ANSWER_DATE"_s, u"NC_FLAG"_s};
    QVariantList columns;
    for (int c = 0; c < names.size(); ++c) {
        QVariantList values;
        values.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            // The cases are positions in `names`: 4 is SCORE, 5 NOTES and 6 ANSWER_DATE, so
            // reordering the names means renumbering them.
            switch (c) {
            case 4:
                values.append(r % 11);
                break;
            case 5:
                // Rows 0, 3, 6 and so on get text; the other two thirds are null.
                values.append(
                    r % 3 ? QVariant() : QVariant(u"Checked the cold store, %1 readings in range"_s.arg(r)));
                break;
            case 6:
                // Row 100 gives "3/17/2024 5:40:0 PM"; the remainders keep the day in 1 to 28 and
                // the hour in 1 to 12.
                values.append(u"3/%1/2024 %2:%3:0 PM"_s.arg(r % 28 + 1).arg(r % 12 + 1).arg(r % 60));
                break;
            default:
                values.append(u"%1-%2"_s.arg(names.at(c)).arg(r));
            }
        }
        AmfObject column(u"org.qtx.norvan.sync.remoteobjects.Column"_s);
        column.insert(u"name"_s, names.at(c));
        // The type is only a label: dates travel as text here, and SCORE is labelled TEXT though
        // its values are integers.
        column.insert(u"type"_s, c == 6 ? u"DATE"_s : u"TEXT"_s);
        column.insert(u"values"_s, values);
        columns.append(column.toVariant());
    }
    AmfObject table(u"org.qtx.norvan.sync.remoteobjects.Table"_s);
    table.insert(u"name"_s, u"nv_audit_questions"_s);
    table.insert(u"columns"_s, columns);
    return table.toVariant();
}

// Keeps the fastest run, the one least disturbed by other load; the huge start value makes the
// first run replace it.
template <typename F>
double bestMs(int runs, F &&f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = qMin(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const QVariant table = makeTable(rows);

    QByteArray bytes;
    // The bytes of the last run stay for the decoding and the copy below.
    const double encodeMs = bestMs(5, [&] { bytes = AmfEncoder::encodeAmf3(table); });
    QVariant back;
    // A failed decode becomes an invalid QVariant, which differs from the table and so ends in
    // exit code 1.
    const double decodeMs = bestMs(5, [&] { back = AmfDecoder::decodeAmf3(bytes).value_or(QVariant()); });
    QByteArray copy(bytes.size(), Qt::Uninitialized);
    const double copyMs = bestMs(5, [&] { std::memcpy(copy.data(), bytes.constData(), bytes.size()); });

    // Millions of bytes: 20 MB encoded in 50 ms prints as 20 / 0.05 = 400 MB/s.
    const double mb = bytes.size() / 1e6;
    QTextStream out(stdout);
    out << "rows " << rows << ", " << bytes.size() << " bytes of AMF3\n";
    out << "encode " << encodeMs << " ms (" << mb / (encodeMs / 1000) << " MB/s)\n";
    out << "decode " << decodeMs << " ms (" << mb / (decodeMs / 1000) << " MB/s)\n";
    out << "memcpy " << copyMs << " ms\n";
    out << "round trip equal: " << (back == table ? "yes" : "no") << "\n";
    return back == table ? 0 : 1;
}
