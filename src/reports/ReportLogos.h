#pragma once

#include "reports/pdf/PdfImage.h"

namespace qtx::ReportLogos {

// The maker's logo, as JPEG bytes decoded again, so the document holds what
// a JPEG of the bitmap holds; at `width` by `height` points whatever its
// proportions.
[[nodiscard]] PdfImage makerLogo(qreal width, qreal height);
// Any bitmap that comes with the reports, by its resource name, the same way.
[[nodiscard]] PdfImage logo(const QString &resource, qreal width, qreal height);

} // namespace qtx::ReportLogos
