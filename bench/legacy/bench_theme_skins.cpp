// 200 buttons of the style ".viewButton" drawn with the theme's skin, painted
// 100 times, beside 200 plain QPushButtons painted as often, in one process,
// offscreen, taking turns five times. Prints the median time of each and
// their ratio.

#include "legacy/widgets/QtxSkinnableButton.h"
#include "platform/ui/ApplicationStyles.h"
#include "platform/ui/StyleRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
constexpr int BUTTONS = 200;
constexpr int PAINTS = 100;
constexpr int ROUNDS = 5;

// The grid of buttons painted into one image as often as asked; the time of the painting alone.
double paintMs(const std::function<QAbstractButton *(int)> &make)
{
    QWidget window;
    auto *grid = new QGridLayout(&window);
    for (int i = 0; i < BUTTONS; ++i)
        grid->addWidget(make(i), i / 10, i % 10);
    window.resize(1200, 1000);
    window.show();
    QCoreApplication::processEvents();
    QImage target(window.size(), QImage::Format_ARGB32_Premultiplied);
    // One paint first, so caches of glyphs and shapes are warm for both.
    window.render(&target);
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < PAINTS; ++n)
        window.render(&target);
    return double(timer.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplicationStyles::install(160);
    StyleRegistry::instance().setDensityClass(160);
    StyleRegistry::instance().setSkinClass(u".viewButton"_s, u"MobileViewButton"_s);

    QList<double> plains;
    QList<double> skins;
    for (int round = 0; round < ROUNDS; ++round) {
        plains.append(paintMs([](int i) { return new QPushButton(u"Save %1"_s.arg(i)); }));
        skins.append(
            paintMs([](int i) { return new QtxSkinnableButton(u"Save %1"_s.arg(i), u".viewButton"_s); }));
    }
    std::sort(plains.begin(), plains.end());
    std::sort(skins.begin(), skins.end());
    const double plain = plains.at(ROUNDS / 2);
    const double skinned = skins.at(ROUNDS / 2);
    std::printf("%d buttons painted %d times, median of %d rounds\n", BUTTONS, PAINTS, ROUNDS);
    std::printf("QPushButton:                     %8.1f ms\n", plain);
    std::printf("QtxSkinnableButton (.viewButton): %8.1f ms\n", skinned);
    std::printf("ratio skinned / plain:            %8.2f\n", skinned / plain);
    return 0;
}
