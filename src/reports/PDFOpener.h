#pragma once

#include <QObject>
#include <QString>

namespace qtx {

// The client of the PDF-opener extension: hands a file to the device's PDF
// viewer. Desktop builds carry it, registered under FULL_NAME, and open the
// file with the desktop's default application for PDF files.
class PDFOpener : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView FULL_NAME{"org.qtx.ane.PDFOpener"};
    static constexpr QLatin1StringView EXTENSION_ID{"org.qtx.anepdf"};
    static constexpr QLatin1StringView OPEN_FUNCTION{"openDoc"};

    explicit PDFOpener(QObject *parent = nullptr);

    // Asks the viewer to show the file at the native path; false when no
    // viewer could be asked.
    bool open(const QString &path);

    // Registers the desktop client for lookup by FULL_NAME.
    static void registerDesktopClient();
};

} // namespace qtx
