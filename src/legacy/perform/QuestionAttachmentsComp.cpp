/*
 * Shows attachment names as a column of labels under a fixed header. New data replaces the stored
 * list, is announced and then leads to a full rebuild of the lines, while the header is made on
 * the first rebuild and kept. The question's sequence is only stored and announced; it has no
 * effect on what is drawn.
 */
#include "legacy/perform/QuestionAttachmentsComp.h"

#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QuestionAttachmentsComp::QuestionAttachmentsComp(QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    const double styled = StyleRegistry::instance().scaleFactor();
    // A scale factor of zero or less counts as 1, so the gap is 4 pixels then and 6 at a factor of
    // 1.5.
    m_column->setSpacing(qRound(4 * (styled > 0 ? styled : 1)));
    rebuild();
}

void QuestionAttachmentsComp::setAttachmentsData(const QList<AttachmentVO> &items)
{
    m_attachmentsData = items;
    EventTarget::announceChange(this, u"attachmentsData"_s);
    rebuild();
}

void QuestionAttachmentsComp::setQuestionSeq(const QString &seq)
{
    // An empty sequence keeps the earlier one and announces nothing.
    if (seq.isEmpty())
        return;
    m_questionSeq = seq;
    EventTarget::announceChange(this, u"questionSeq"_s);
}

void QuestionAttachmentsComp::rebuild()
{
    for (QLabel *line : std::as_const(m_lines)) {
        // deleteLater() leaves the label alive until control returns to the event loop, so it must
        // leave the layout and be hidden now, or old and new lines would show together.
        m_column->removeWidget(line);
        line->hide();
        line->deleteLater();
    }
    m_lines.clear();
    if (!m_header) {
        m_header = new QLabel(QString(HEADER_TEXT), this);
        m_header->setObjectName(u"attachmentsHeader"_s);
        StyleRegistry::instance().applyTextStyle(m_header, u"txt14Normal"_s);
        m_column->addWidget(m_header);
    }
    for (const AttachmentVO &item : std::as_const(m_attachmentsData)) {
        auto *line = new QLabel(this);
        line->setObjectName(u"attachmentLine"_s);
        line->setTextFormat(Qt::PlainText);
        line->setText(item.attachmentName);
        line->setCursor(Qt::PointingHandCursor);
        StyleRegistry::instance().applyTextStyle(line, u"text14Normal"_s);
        m_column->addWidget(line);
        line->show();
        m_lines.append(line);
    }
    updateGeometry();
}

} // namespace qtx

#include "moc_QuestionAttachmentsComp.cpp"
