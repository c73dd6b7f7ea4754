#include "visit/widgets/QTXViewVisitAuditIem.h"

#include "controls/widgets/LabelledLabel.h"
#include "platform/i18n/ResourceManager.h"
#include "state/ProfileLabelProcessor.h"

#include <QGridLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QString caption(const QString &text)
{
    return text + u": "_s;
}
} // namespace

QTXViewVisitAuditIem::QTXViewVisitAuditIem(QWidget *parent)
    : QWidget(parent)
{
    new QGridLayout(this);
}

LabelledLabel *QTXViewVisitAuditIem::addRow(const QString &captionText, const QString &value)
{
    auto *row = new LabelledLabel(this);
    row->setLblTxt(caption(captionText));
    row->setFieldTxt(value);
    row->validateNow();
    m_rows.append(row);
    return row;
}

void QTXViewVisitAuditIem::setAuditData(const QVariantMap &audit, int auditIndex)
{
    m_index = auditIndex;
    qDeleteAll(m_rows);
    m_rows.clear();
    auto *grid = static_cast<QGridLayout *>(layout());
    const ResourceManager &texts = ResourceManager::instance();
    const QString bundle(ResourceManager::DEFAULT_BUNDLE);
    const auto flag = [&audit](const QString &column) { return audit.value(column).toString(); };

    const int half = 2;
    grid->addWidget(
        addRow(ProfileLabelProcessor::getString(bundle, u"VisitGridAuditNo"_s), flag(u"AUDIT_NO"_s)), 0, 0, 1,
        half);
    grid->addWidget(
        addRow(ProfileLabelProcessor::getString(bundle, u"VisitGridAuditType"_s), flag(u"AUDIT_TYPE"_s)), 0,
        half, 1, half);
    grid->addWidget(addRow(texts.getString(u"VisitGridDuration"_s), flag(u"DURATION"_s)), 1, 0, 1, 4);
    // Four flags side by side where they fit, two by two where they do not.
    const int span = 4 / m_flagsPerLine;
    int line = 2;
    int column = 0;
    for (const auto &[key, name] : {std::pair{u"VisitGridAnnounced"_s, u"ANNOUNCED_FLG"_s},
             std::pair{u"VisitGridScheduleLocked"_s, u"SCHEDULE_LOCK_FLG"_s},
             std::pair{u"VisitGridRush"_s, u"RUSH_FLG"_s}, std::pair{u"VisitGridOnsite"_s, u"NV_FLG1"_s}}) {
        grid->addWidget(addRow(texts.getString(key), flag(name)), line, column, 1, span);
        column += span;
        if (column >= 4) {
            column = 0;
            ++line;
        }
    }
    if (audit.contains(u"SPL_INSTRUCTIONS"_s))
        grid->addWidget(
            addRow(texts.getString(u"alertLegendSpecialInstructions"_s), flag(u"SPL_INSTRUCTIONS"_s)), line,
            0, 1, 4);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    update();
}

QColor QTXViewVisitAuditIem::background() const
{
    return m_index % 2 == 0 ? QColor(0xFFFFFF) : QColor(0xF1F1F1);
}

void QTXViewVisitAuditIem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), background());
}

} // namespace qtx

#include "moc_QTXViewVisitAuditIem.cpp"
