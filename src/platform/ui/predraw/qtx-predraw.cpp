// Draws the application's SVG pictures ahead into PNG files kept beside them
// in the sources: each icon at the size of every density class, the
// application icon at each side a platform asks for. The first screens then
// show their pictures without loading the SVG library into the process. Run
// on the build machine by the draw-icons target after an SVG changes; the
// build itself only embeds the files, so a cross build needs no program of
// its own target to run.
//
//   qtx-predraw --out DIR --densities 160,240,... FILE.svg...
//   qtx-predraw --out DIR --sides 16,24,... FILE.svg...
//
// Writes DIR/NAME@N.png for every file and number N; exits 1 naming the
// file that could not be drawn or written.

#include "platform/ui/SvgPicture.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
QList<int> numbers(const QString &list, bool *ok)
{
    QList<int> result;
    *ok = !list.isEmpty();
    for (const QString &part : list.split(u',')) {
        bool good = false;
        const int n = part.toInt(&good);
        *ok = *ok && good && n > 0;
        result.append(n);
    }
    return result;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QCommandLineParser options;
    const QCommandLineOption out(u"out"_s, u"Folder the pictures go to."_s, u"dir"_s);
    const QCommandLineOption densities(u"densities"_s, u"Density classes to draw icons for."_s, u"list"_s);
    const QCommandLineOption sides(u"sides"_s, u"Square sides to draw the picture at."_s, u"list"_s);
    options.addOptions({out, densities, sides});
    options.addPositionalArgument(u"files"_s, u"SVG files."_s);
    options.process(application);

    bool ok = false;
    const bool byDensity = options.isSet(densities);
    const QList<int> keys = numbers(options.value(byDensity ? densities : sides), &ok);
    if (!options.isSet(out) || byDensity == options.isSet(sides) || !ok
        || options.positionalArguments().isEmpty()) {
        std::fprintf(stderr,
            "qtx-predraw: --out DIR and one of --densities or --sides with numbers above 0, then SVG "
            "files\n");
        return 2;
    }
    const QDir dir(options.value(out));
    if (!dir.mkpath(u"."_s)) {
        std::fprintf(stderr, "qtx-predraw: cannot make %s\n", qPrintable(dir.path()));
        return 1;
    }
    for (const QString &file : options.positionalArguments()) {
        QString problem;
        const QSize design = qtx::SvgPicture::defaultSize(file, &problem);
        if (design.isEmpty()) {
            std::fprintf(stderr, "qtx-predraw: %s: %s\n", qPrintable(file), qPrintable(problem));
            return 1;
        }
        for (const int key : keys) {
            const QSize size = byDensity ? qtx::SvgPicture::sizeForDensity(design, key) : QSize(key, key);
            const QImage picture = qtx::SvgPicture::draw(file, size, &problem);
            const QString target = dir.filePath(qtx::SvgPicture::drawnAheadName(file, key));
            QSaveFile saved(target);
            // The smallest file: these are kept in the repository and in every package.
            if (picture.isNull() || !saved.open(QIODevice::WriteOnly) || !picture.save(&saved, "png", 0)
                || !saved.commit()) {
                std::fprintf(stderr, "qtx-predraw: %s at %d: %s\n", qPrintable(file), key,
                    qPrintable(picture.isNull() ? problem : u"cannot write "_s + target));
                return 1;
            }
        }
    }
    return 0;
}
