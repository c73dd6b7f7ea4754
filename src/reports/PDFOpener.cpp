/*
 * Opens a PDF by turning its native path into a file URL for the desktop services, and registers a
 * factory for that opener under FULL_NAME.
 */
#include "reports/PDFOpener.h"

#include "platform/core/NativeServices.h"

#include <QDesktopServices>
#include <QUrl>

namespace qtx {

PDFOpener::PDFOpener(QObject *parent)
    : QObject(parent)
{ }

bool PDFOpener::open(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void PDFOpener::registerDesktopClient()
{
    NativeServices::registerComponent(QString(FULL_NAME), [] { return std::make_unique<PDFOpener>(); });
}

} // namespace qtx

#include "moc_PDFOpener.cpp"
