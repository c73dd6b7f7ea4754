/*
 * Lays out one audit as captioned values on a four-column grid, fitting as many side by side as
 * the given width allows. setAuditData deletes the old labels, creates new ones with addRow and
 * passes them in groups to addLines, which returns the next free grid line for the following
 * group. The flag count and line width are read during that pass, so setting them later changes
 * nothing until data is set again.
 */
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
    // Committed at once, because addLines asks the label for its size hint soon after.
    row->validateNow();
    m_rows.append(row);
    return row;
}

int QTXViewVisitAuditIem::addLines(const QList<LabelledLabel *> &rows, int wanted, int line)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    const QMargins margins = grid->contentsMargins();
    // Tests each line of perLine rows: margins, size hints and the gaps between them must not
    // exceed m_lineWidth. Four labels of 150 with gaps of 10 and side margins of 10 need 650; two
    // need 330.
    const auto fits = [&](int perLine) {
        for (qsizetype first = 0; first < rows.size(); first += perLine) {
            int width = margins.left() + margins.right();
            for (qsizetype i = first; i < qMin(rows.size(), first + perLine); ++i)
                width += rows.at(i)->sizeHint().width() + (i > first ? grid->horizontalSpacing() : 0);
            if (width > m_lineWidth)
                return false;
        }
        return true;
    };
    // The grid has four columns, hence the limits. Halving takes 4 to 2 to 1, and 3 straight to 1;
    // a single row per line is accepted even if too wide. A line width of 0 turns the check off.
    int perLine = qBound(1, wanted, 4);
    // Captions in some languages are twice as long as in English: side by
    // side they would push the block past the screen's edge.
    while (m_lineWidth > 0 && perLine > 1 && !fits(perLine))
        perLine /= 2;
    // Rows share the four columns: two per line span 2 each and start at columns 0 and 2.
    const int span = 4 / perLine;
    for (qsizetype i = 0; i < rows.size(); ++i)
        grid->addWidget(rows.at(i), line + int(i / perLine), int(i % perLine) * span, 1, span);
    // Rounds up so a partly filled line counts: four rows at three per line take (4 + 2) / 3 = 2
    // lines.
    return line + int((rows.size() + perLine - 1) / perLine);
}

void QTXViewVisitAuditIem::setAuditData(const QVariantMap &audit, int auditIndex)
{
    m_index = auditIndex;
    // Deleting a widget also takes it out of its layout, so the grid is empty again before the new
    // rows go in.
    qDeleteAll(m_rows);
    m_rows.clear();
    auto *grid = static_cast<QGridLayout *>(layout());
    const ResourceManager &texts = ResourceManager::instance();
    const QString bundle(ResourceManager::DEFAULT_BUNDLE);
    const auto flag = [&audit](const QString &column) { return audit.value(column).toString(); };

    int line = addLines(
        {addRow(ProfileLabelProcessor::getString(bundle, u"VisitGridAuditNo"_s), flag(u"AUDIT_NO"_s)),
            addRow(ProfileLabelProcessor::getString(bundle, u"VisitGridAuditType"_s), flag(u"AUDIT_TYPE"_s))},
        2, 0);
    line = addLines({addRow(texts.getString(u"VisitGridDuration"_s), flag(u"DURATION"_s))}, 1, line);
    // Four flags side by side where they fit, two by two where they do not.
    QList<LabelledLabel *> flags;
    for (const auto &[key, name] : {std::pair{u"VisitGridAnnounced"_s, u"ANNOUNCED_FLG"_s},
             std::pair{u"VisitGridScheduleLocked"_s, u"SCHEDULE_LOCK_FLG"_s},
             std::pair{u"VisitGridRush"_s, u"RUSH_FLG"_s}, std::pair{u"VisitGridOnsite"_s, u"NV_FLG1"_s}})
        flags.append(addRow(texts.getString(key), flag(name)));
    line = addLines(flags, m_flagsPerLine, line);
    if (audit.contains(u"SPL_INSTRUCTIONS"_s))
        addLines({addRow(texts.getString(u"alertLegendSpecialInstructions"_s), flag(u"SPL_INSTRUCTIONS"_s))},
            1, line);
    // Equal stretch keeps the columns aligned between lines with different spans.
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    // A new index may change the background colour, so a repaint is requested.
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
