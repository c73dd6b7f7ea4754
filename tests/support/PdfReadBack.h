#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qtx::test {

// A PDF file read back with the poppler tools, as a person's viewer or a
// text extractor would see it: what a report says is checked from its bytes,
// never from the code that wrote them.
class PdfReadBack
{
public:
    struct Word {
        QString text;
        QRectF box; // points from the page's top left corner
        int page = 0;
    };
    struct Font {
        QString name;
        QString type;
        QString encoding;
        bool embedded = false;
    };
    struct Image {
        int width = 0;
        int height = 0;
    };

    explicit PdfReadBack(const QByteArray &pdf);

    [[nodiscard]] bool isValid() const { return m_valid; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] int pageCount() const;
    // One page's text (pdftotext, layout order); page numbers from 1.
    [[nodiscard]] QString pageText(int page) const;
    [[nodiscard]] QString text() const;
    // Every word with its box (pdftotext -bbox).
    [[nodiscard]] QList<Word> words() const;
    [[nodiscard]] QList<Word> wordsOn(int page) const;
    [[nodiscard]] Word firstWord(const QString &text) const;
    [[nodiscard]] QList<Font> fonts() const;
    [[nodiscard]] QList<Image> images() const;
    // A page drawn at `dpi` (pdftoppm); at 72 one pixel is one point.
    [[nodiscard]] QImage render(int page, int dpi = 72) const;
    // Saves a page as a PNG beside the build for a person to look at; the path.
    QString saveSample(int page, const QString &name, int dpi = 100) const;

private:
    QString run(const QString &program, const QStringList &arguments) const;

    QTemporaryDir m_dir;
    QString m_file;
    bool m_valid = false;
    mutable QString m_error;
};

} // namespace qtx::test
