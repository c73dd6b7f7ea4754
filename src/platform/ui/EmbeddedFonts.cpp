#include "platform/ui/EmbeddedFonts.h"

#include <QDir>
#include <QFontDatabase>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
QString &family()
{
    static QString f;
    return f;
}
} // namespace

bool EmbeddedFonts::registerFonts()
{
    if (!family().isEmpty())
        return true;
    const QDir dir(u":/fonts"_s);
    const QStringList files = dir.entryList({u"*.ttf"_s}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(name));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty() && family().isEmpty())
            family() = families.first();
    }
    return !family().isEmpty();
}

QFont EmbeddedFonts::font(const QString &styleFamily)
{
    registerFonts();
    QFont f(family().isEmpty() ? u"Sans Serif"_s : family());
    const QString name = styleFamily.toLower();
    f.setBold(name.contains(u"bold"_s));
    f.setItalic(name.contains(u"italic"_s));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QString EmbeddedFonts::bundledFamily()
{
    registerFonts();
    return family();
}

} // namespace qtx
