/*
 * Shows one audit's values as a column of captioned labels. The constructor builds the labels from
 * a fixed table of caption keys and column names; setAuditData stores a changed map and schedules
 * a commit, and commitProperties then copies the values into the labels. The dirty flag links the
 * two steps, so a commit without new data leaves the labels alone.
 */
#include "visit/widgets/QTXAuditDetailsComponent.h"

#include "controls/widgets/LabelledLabel.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "state/ProfileLabelProcessor.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// The order here is the order on screen and the order of fields().
const struct {
    const char *caption;
    const char *column;
} FIELDS[] = {
    {"VisitPerformAuditPaneAuditNumberFormLabel", "AUDIT_NO"},
    {"VisitPerformAuditPaneAuditTypeFormLabel", "AUDIT_TYPE"},
    {"VisitPerformAuditPaneAuditCompletedFormLabel", "COMPLETED_FLG"},
    {"VisitPerformAuditPaneAuditSpecialInstructionsFormLabel", "SPL_INSTRUCTIONS"},
};
} // namespace

QTXAuditDetailsComponent::QTXAuditDetailsComponent(QWidget *parent)
    : QWidget(parent)
    , m_commit(this, [this] { commitProperties(); })
{
    const int pad = qRound(20 * AuditConstants::APP_SCALE_FACTOR());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(pad / 2);
    for (const auto &field : FIELDS) {
        auto *row = new LabelledLabel(this);
        row->setObjectName(QString::fromLatin1(field.column));
        row->setStyleName(u"blackBlueLabelledLabel"_s);
        row->setLblTxt(
            ProfileLabelProcessor::getString(u"LocalizedStrings"_s, QString::fromLatin1(field.caption)));
        column->addWidget(row);
        m_fields.append(row);
    }
    column->addStretch(1);
}

void QTXAuditDetailsComponent::setAuditData(const QVariantMap &auditData)
{
    if (!EventTarget::changeProperty(this, m_auditData, auditData, u"auditData"_s, m_dirty))
        return;
    m_commit.invalidate();
}

void QTXAuditDetailsComponent::commitProperties()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    // The constructor appended one label per FIELDS entry, so index i means the same column in
    // both lists and neither may be reordered alone.
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        m_fields.at(i)->setFieldTxt(m_auditData.value(QString::fromLatin1(FIELDS[i].column)).toString());
}

} // namespace qtx

#include "moc_QTXAuditDetailsComponent.cpp"
