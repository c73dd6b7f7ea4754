#include "platform/ui/FileReader.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace qtx {

namespace {

class LocalFileReader : public FileReader
{
public:
    void read(const QString &path, qint64 maxBytes, QObject *context, Answer answer) override
    {
        // Deferred so the answer never arrives inside the call, as a platform's reader answers.
        QTimer::singleShot(0, context, [path, maxBytes, answer = std::move(answer)] {
            FileRead read;
            const QFileInfo info(path);
            read.name = info.fileName();
            read.extension = info.suffix();
            if (!info.isFile()) {
                answer(read);
                return;
            }
            read.size = info.size();
            if (read.size > maxBytes) {
                read.status = FileRead::Status::TooLarge;
                answer(read);
                return;
            }
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                answer(read);
                return;
            }
            // Read no more than allowed even when the file grew since it was looked at.
            read.bytes = file.read(maxBytes + 1);
            if (file.error() != QFileDevice::NoError) {
                read.bytes.clear();
                answer(read);
                return;
            }
            read.size = read.bytes.size();
            read.status = read.size > maxBytes ? FileRead::Status::TooLarge : FileRead::Status::Read;
            if (read.status != FileRead::Status::Read)
                read.bytes.clear();
            answer(read);
        });
    }
};

} // namespace

FileReader::~FileReader() = default;

FileReader &FileReader::system()
{
    static LocalFileReader reader;
    return reader;
}

} // namespace qtx
