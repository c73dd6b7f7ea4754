// A form of 200 captioned fields and 50 action buttons, created, committed
// and laid out, beside the same count of plain QLabel + QLineEdit +
// QPushButton, in one process, offscreen. Prints the time of each, their
// ratio and the longest turn of the event loop while the form builds.

#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/ZorvikUtils.h"
#include "platform/ui/ApplicationStyles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
constexpr int FIELDS = 200;
constexpr int BUTTONS = 50;
constexpr int RUNS = 7;

struct Figures {
    double totalMs = 0;
    double longestTurnMs = 0;
};

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// One screen's build: its constructor's turn (create and show), then the turns that follow
// until the deferred commits and the layout have settled.
Figures buildOnce(const std::function<void(QVBoxLayout *)> &fill)
{
    QWidget window;
    window.resize(1024, 768);
    auto *outer = new QVBoxLayout(&window);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    QElapsedTimer total;
    QElapsedTimer turn;
    total.start();
    turn.start();
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    fill(column);
    scroll->setWidget(page);
    window.show();
    Figures f;
    f.longestTurnMs = ms(turn);
    // Settled: three passes in a row find nothing to do.
    int quiet = 0;
    while (quiet < 3) {
        turn.restart();
        QCoreApplication::processEvents();
        const double took = ms(turn);
        f.longestTurnMs = std::max(f.longestTurnMs, took);
        quiet = took < 0.05 ? quiet + 1 : 0;
    }
    page->layout()->activate();
    f.totalMs = ms(total);
    return f;
}

void fillControls(QVBoxLayout *column)
{
    for (int i = 0; i < FIELDS; ++i) {
        auto *field = new QTXFormTiLabelled;
        field->setLblTxt(u"Contact field %1"_s.arg(i + 1));
        field->setPrompt(u"Value"_s);
        field->setRequired(i % 4 == 0);
        field->setText(i % 2 ? u"North Dock Warehouse"_s : QString());
        column->addWidget(field);
    }
    for (int i = 0; i < BUTTONS; ++i)
        column->addWidget(new QTXActionButton(u"Action %1"_s.arg(i + 1)));
}

void fillPlain(QVBoxLayout *column)
{
    for (int i = 0; i < FIELDS; ++i) {
        column->addWidget(new QLabel(u"Contact field %1"_s.arg(i + 1)));
        auto *edit = new QLineEdit;
        edit->setPlaceholderText(u"Value"_s);
        edit->setText(i % 2 ? u"North Dock Warehouse"_s : QString());
        column->addWidget(edit);
    }
    for (int i = 0; i < BUTTONS; ++i)
        column->addWidget(new QPushButton(u"Action %1"_s.arg(i + 1)));
}

Figures median(QList<Figures> runs)
{
    std::sort(
        runs.begin(), runs.end(), [](const Figures &a, const Figures &b) { return a.totalMs < b.totalMs; });
    Figures m = runs.at(runs.size() / 2);
    for (const Figures &r : runs)
        m.longestTurnMs = std::max(m.longestTurnMs, r.longestTurnMs);
    return m;
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplicationStyles::install(160);
    AuditConstants::setDeviceType(ZorvikUtils::DEVICE_IOS);
    // "controls" or "plain" builds only that form, for a profiler to count one side alone.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only == u"controls"_s || only == u"plain"_s) {
        const auto fill = only == u"controls"_s ? fillControls : fillPlain;
        QList<Figures> runs;
        for (int i = 0; i <= RUNS; ++i)
            runs.append(buildOnce(fill));
        runs.removeFirst();
        std::printf("  %s alone: %8.1f ms (median of %d)\n", argv[1], median(runs).totalMs, RUNS);
        return 0;
    }
    // Warm both paths once: fonts, styles and icons are loaded on first use.
    buildOnce(fillControls);
    buildOnce(fillPlain);
    QList<Figures> ours;
    QList<Figures> plain;
    for (int i = 0; i < RUNS; ++i) {
        ours.append(buildOnce(fillControls));
        plain.append(buildOnce(fillPlain));
    }
    const Figures o = median(ours);
    const Figures p = median(plain);
    std::printf(
        "form of %d captioned fields and %d action buttons, created, committed and laid out (median of %d)\n",
        FIELDS, BUTTONS, RUNS);
    std::printf(
        "  controls:           %8.1f ms   longest event-loop turn %7.1f ms\n", o.totalMs, o.longestTurnMs);
    std::printf("  QLabel+QLineEdit+QPushButton: %8.1f ms   longest event-loop turn %7.1f ms\n", p.totalMs,
        p.longestTurnMs);
    // Each run of ours sits beside a plain run made just after it, so a pair shares the load of the machine.
    QList<double> ratios;
    for (int i = 0; i < RUNS; ++i)
        ratios.append(ours.at(i).totalMs / plain.at(i).totalMs);
    std::sort(ratios.begin(), ratios.end());
    std::printf("  ratio controls / plain: %.2fx (pairs: median %.2fx, range %.2fx to %.2fx)\n",
        o.totalMs / p.totalMs, ratios.at(RUNS / 2), ratios.front(), ratios.back());
    return 0;
}
