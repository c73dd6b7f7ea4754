#pragma once

#include "support/LiveFixture.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace qtx::test {

// An audit for the in-audit searches' limits: thirty sections named "Zone n"
// and twenty-one questions of the section "Zone 2", twenty of them
// "Zone check n" and one "Zonal check": "Zone" finds 50 hits, "Zon" 51, and
// "check" only questions. The first section and the last question carry no
// display id. Further questions can be added before open().
class ZoneSearchDatabase : public LiveFixture
{
public:
    using S = FixtureBuilder::Sample;
    static constexpr int ZONE_SECTIONS = 30;
    static constexpr int FIRST_ZONE = 500;
    static constexpr int FIRST_QUESTION = 6000;
    static constexpr int FIRST_TQ = 7000;

    ZoneSearchDatabase()
        : LiveFixture(QDateTime(QDate(2026, 3, 2), QTime(10, 30), Qt::UTC))
    {
        using namespace Qt::StringLiterals;
        const QString audit = QString(S::AUDIT_1);
        FixtureBuilder &b = builder();
        b.addSampleTemplate().addSampleVisit();
        for (int i = 1; i <= ZONE_SECTIONS; ++i) {
            const QVariant id = i == 1 ? QVariant() : QVariant(QString::number(i));
            b.addSection(FIRST_ZONE + i, S::TEMPLATE, u"Zone %1"_s.arg(i), 10 + i, {{u"SEC_DSP_ID"_s, id}});
            b.addAuditSection(audit, FIRST_ZONE + i);
        }
        for (int i = 1; i <= 21; ++i) {
            const QString text = i == 21 ? u"Zonal check"_s : u"Zone check %1"_s.arg(i);
            const QVariant id = i == 21 ? QVariant() : QVariant(u"2.%1"_s.arg(i));
            b.addQuestion(FIRST_QUESTION + i, text, u"RADIO"_s);
            b.addTemplateQuestion(
                FIRST_TQ + i, FIRST_ZONE + 2, FIRST_QUESTION + i, i, {{u"QUES_DSP_ID"_s, id}});
            b.addAuditQuestion(audit, FIRST_ZONE + 2, FIRST_TQ + i);
        }
    }
};

} // namespace qtx::test
