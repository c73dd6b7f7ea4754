#pragma once

#include "reports/ReportMaker.h"
#include "scoring/ScoreGradeReportClient.h"
#include "submission/widgets/VisitTabBody.h"

namespace qtx {

class ZorvikMobileApp;
struct ScreenServices;

// The visit screens, the perform-visit and audit detail screens, registered
// under their names.
struct VisitScreens {
    struct Options {
        // The bodies of the perform-visit screen's Info, Contacts and Sign & Submit tabs; the screen's own
        // when unset.
        VisitTabBodyFactory tabBodies = {};
        // What the perform-visit screen's Report makes an audit's PDF with; unset, Report is not available.
        ScoreGradeReportClient::ReportBuilder auditReport = {};
        // What its NC Form makes an audit's non-conformity form with; unset, NC Form is not available.
        ReportMaker ncForm = {};
    };
    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services);
    static void registerScreens(ZorvikMobileApp &app, const ScreenServices &services, const Options &options);
};

} // namespace qtx
