/*
 * Turns a ReportFace into a usable font by reading its file from the application resources,
 * registering it with Qt's font database and also parsing it as a QRawFont. The public methods
 * that need the font itself go through loaded(), which fills a process-wide registry on first
 * request. The database entry supplies the family name for drawing, while the raw font answers
 * whether a character has a glyph. A failure is stored like a success, so later requests get the
 * same reason without reading the file again.
 */
#include "reports/pdf/PdfFaces.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QResource>

#include <array>
#include <optional>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {

struct FaceFile {
    QLatin1StringView resource;
    QFont::Weight weight;
    QFont::Style style;
};

// Indexed by the numeric value of ReportFace, so the entries must stay in the order of its
// enumerators, and a new face needs an entry at its own position.
constexpr std::array<FaceFile, 9> FILES{{
    {QLatin1StringView{":/reportfonts/LiberationSans-Regular.ttf"}, QFont::Normal, QFont::StyleNormal},
    {QLatin1StringView{":/reportfonts/LiberationSerif-Regular.ttf"}, QFont::Normal, QFont::StyleNormal},
    {QLatin1StringView{":/reportfonts/LiberationSerif-Bold.ttf"}, QFont::Bold, QFont::StyleNormal},
    {QLatin1StringView{":/reportfonts/LiberationMono-Regular.ttf"}, QFont::Normal, QFont::StyleNormal},
    {QLatin1StringView{":/reportfonts/LiberationMono-Bold.ttf"}, QFont::Bold, QFont::StyleNormal},
    {QLatin1StringView{":/reportfonts/Carlito-Regular.ttf"}, QFont::Normal, QFont::StyleNormal},
    {QLatin1StringView{":/reportfonts/Carlito-Bold.ttf"}, QFont::Bold, QFont::StyleNormal},
    {QLatin1StringView{":/reportfonts/Carlito-Italic.ttf"}, QFont::Normal, QFont::StyleItalic},
    {QLatin1StringView{":/reportfonts/arunicode.ttf"}, QFont::Normal, QFont::StyleNormal},
}};

struct LoadedFace {
    QString family;
    QRawFont glyphs;
};

// Loaded faces by ReportFace; an engaged optional without family is a face that failed.
struct Registry {
    std::array<std::optional<LoadedFace>, FILES.size()> faces;
    std::array<QString, FILES.size()> errors;
};

Registry &registry()
{
    static Registry r;
    return r;
}

constexpr std::size_t indexOf(ReportFace face)
{
    return static_cast<std::size_t>(face);
}

// The face straight from the resource data: stored uncompressed, it is
// neither unpacked nor copied, for the font database and the glyph test alike.
LoadedFace load(const FaceFile &file, QString *error)
{
    const QResource resource{QString(file.resource)};
    if (!resource.isValid() || resource.size() == 0) {
        *error = u"the report face %1 is not in the application"_s.arg(file.resource);
        return {};
    }
    const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
        ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size())
        : resource.uncompressedData();
    // A failed registration gives an id with no families, so the emptiness test below covers it
    // without checking the id.
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    QRawFont glyphs(data, ReportFont::DEFAULT_SIZE, QFont::PreferNoHinting);
    if (families.isEmpty() || !glyphs.isValid()) {
        *error = u"the report face %1 does not load"_s.arg(file.resource);
        return {};
    }
    return {families.first(), glyphs};
}

// The pointer leads into the static registry, whose slots are never reset, so callers may keep it.
// Null means the face failed, and the stored reason is copied out only if asked for.
const LoadedFace *loaded(ReportFace face, QString *error)
{
    Registry &r = registry();
    const std::size_t i = indexOf(face);
    if (!r.faces[i])
        r.faces[i] = load(FILES[i], &r.errors[i]);
    if (r.faces[i]->family.isEmpty()) {
        if (error)
            *error = r.errors[i];
        return nullptr;
    }
    return &*r.faces[i];
}

} // namespace

// The Unicode face has a single regular upright file, so boldness or slant that came from the file
// must become a drawn effect. TimesBold, for example, becomes Unicode with drawnBold set, and
// effects already drawn are kept.
ReportFont ReportFont::fallback() const
{
    ReportFont f = *this;
    f.face = ReportFace::Unicode;
    f.drawnBold = drawnBold || face == ReportFace::TimesBold || face == ReportFace::CourierBold
        || face == ReportFace::CalibriBold;
    f.drawnItalic = drawnItalic || face == ReportFace::CalibriItalic;
    return f;
}

bool PdfFaces::ensureLoaded(ReportFace face, QString *error)
{
    return loaded(face, error) != nullptr;
}

bool PdfFaces::hasGlyph(ReportFace face, char32_t codePoint)
{
    const LoadedFace *f = loaded(face, nullptr);
    return f && f->glyphs.supportsCharacter(static_cast<uint>(codePoint));
}

// A face that failed still yields a QFont, with an empty family; ensureLoaded is the way to learn
// of the failure.
QFont PdfFaces::font(ReportFace face, qreal size)
{
    const LoadedFace *f = loaded(face, nullptr);
    const FaceFile &file = FILES[indexOf(face)];
    QFont font(f ? f->family : QString());
    // Regular and bold files can share one family name, so weight and style select the right one.
    font.setWeight(file.weight);
    font.setStyle(file.style);
    // Pixels equal points at 72 dpi. Sizes are rounded to whole pixels and kept at 1 or more: 10.4
    // becomes 10 and 0.3 becomes 1.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferNoShaping));
    return font;
}

QString PdfFaces::resourcePath(ReportFace face)
{
    return QString(FILES[indexOf(face)].resource);
}

} // namespace qtx
