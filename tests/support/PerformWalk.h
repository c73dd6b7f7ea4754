/*
 * Walks the widgets by taps, one screen at a time: each step polls until the next view is there
 * with something to tap, then taps it. The deeper walk builds on the shallower one, so both begin
 * at the first view wherever the device was. A step that does not arrive in time ends the walk
 * with nullptr.
 */
#pragma once

#include "controls/widgets/ZVAlertDetailRenderer.h"
#include "home/widgets/QTXHomeAlertRenderer.h"
#include "home/widgets/QTXHomeView.h"
#include "home/widgets/ZVAlertDetailView.h"
#include "perform/PerformAuditPackage.h"
#include "perform/Section.h"
#include "perform/widgets/PAQuestionViewNew.h"
#include "perform/widgets/PASectionRenderer.h"
#include "perform/widgets/PASectionView.h"
#include "perform/widgets/VisitAuditsStandIn.h"
#include "support/EnrolmentDevice.h"

// The way from home to an audit's sections and questions on an enrolled
// device, through the screens' widgets: the first alert row, its first
// visit, the audit's Perform.
namespace qtx::test {

inline PASectionView *openSections(EnrolmentDevice &device, const QString &auditNumber)
{
    device.nav()->popToFirstView();
    auto *home = device.view<QTXHomeView>();
    // The view is looked up again at every poll, so the row tapped below belongs to the view that
    // passed the check.
    if (!QTest::qWaitFor([&] { return (home = device.view<QTXHomeView>()) && !home->alertRows().isEmpty(); }))
        return nullptr;
    tap(home->alertRows().first());
    ZVAlertDetailView *detail = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (detail = device.view<ZVAlertDetailView>()) && !detail->rows().isEmpty(); }))
        return nullptr;
    tap(detail->rows().first());
    VisitAuditsStandIn *visit = nullptr;
    if (!QTest::qWaitFor([&] { return (visit = device.view<VisitAuditsStandIn>()) != nullptr; }))
        return nullptr;
    auto *perform = visit->findChild<QTXActionButton *>(QStringLiteral("perform-") + auditNumber);
    if (!perform)
        return nullptr;
    tap(perform);
    PASectionView *sections = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (sections = device.view<PASectionView>()) && !sections->rows().isEmpty(); }, 10000))
        return nullptr;
    return sections;
}

inline PAQuestionViewNew *openSection(
    EnrolmentDevice &device, const QString &auditNumber, const QString &name)
{
    PASectionView *sections = openSections(device, auditNumber);
    if (!sections)
        return nullptr;
    // Leaving the loop after the tap keeps it off rows the tap may have replaced. When no row has
    // the name, nothing is tapped.
    for (PASectionRenderer *row : sections->rows())
        if (row->section()->name == name) {
            tap(row);
            break;
        }
    PAQuestionViewNew *view = nullptr;
    // A filled list is not enough: the caller gets the view once the busy indicator is gone too.
    if (!QTest::qWaitFor([&] {
            return (view = device.view<PAQuestionViewNew>()) && view->isListPopulated()
                && !BusyIndicatorManager::isVisibleOnScreen();
        }))
        return nullptr;
    return view;
}

} // namespace qtx::test
