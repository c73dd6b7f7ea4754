/*
 * Registers bundled font faces with Qt on demand and builds fonts from style names. The public
 * methods call registerFonts() first, so callers need no set-up order. The family name found at
 * registration is shared by all of them.
 */
#include "platform/ui/EmbeddedFonts.h"

#include "platform/ui/FontConfigWarmUp.h"

#include <QFontDatabase>
#include <QResource>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
constexpr QLatin1StringView REGULAR_FACE{":/fonts/LiberationSans-Regular.ttf"};
constexpr QLatin1StringView BOLD_FACE{":/fonts/LiberationSans-Bold.ttf"};
constexpr QLatin1StringView ITALIC_FACE{":/fonts/LiberationSans-Italic.ttf"};

QString &family()
{
    static QString f;
    return f;
}

// The face straight from the executable's resource data: stored
// uncompressed, it is neither unpacked nor copied, and the font database
// reads only the pages it needs.
void registerFace(QLatin1StringView path)
{
    const QResource resource{QString(path)};
    if (!resource.isValid())
        return;
    // The raw-data array only points at the resource bytes, which must outlive the font's use; a
    // compressed resource is unpacked into its own buffer.
    const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
        ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size())
        : resource.uncompressedData();
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // The first face that registers supplies the name; later ones leave it alone. A failed
    // registration yields an empty list.
    if (!families.isEmpty() && family().isEmpty())
        family() = families.first();
}

void registerItalicFace()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the attempt, so a failed face is not tried again.
    registered = true;
    registerFace(ITALIC_FACE);
}
} // namespace

bool EmbeddedFonts::registerFonts()
{
    static bool registered = false;
    if (!registered) {
        registered = true;
        // Must come before the first use of the font database below.
        FontConfigWarmUp::wait();
        registerFace(REGULAR_FACE);
        registerFace(BOLD_FACE);
    }
    return !family().isEmpty();
}

QFont EmbeddedFonts::font(const QString &styleFamily)
{
    registerFonts();
    const QString name = styleFamily.toLower();
    const bool italic = name.contains(u"italic"_s);
    if (italic)
        registerItalicFace();
    // "helvetica_bold" gives the bundled family with bold on and italic off; if no face
    // registered, the generic name is used.
    QFont f(family().isEmpty() ? u"Sans Serif"_s : family());
    f.setBold(name.contains(u"bold"_s));
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QString EmbeddedFonts::bundledFamily()
{
    registerFonts();
    return family();
}

} // namespace qtx
