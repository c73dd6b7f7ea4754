/*
 * Lays out and paints one summary row: a one-line title above a line of four labelled figures. New
 * data goes through dataChanged(), which keeps the full title and hands the figures to the value
 * line; place() then positions both children for the current width, and again on resize and show.
 * heightForWidth() repeats the spacing sums of place() without moving anything, so the two have to
 * change together.
 */
#include "review/widgets/RAInfoRenderer.h"

#include "perform/QuestionCounter.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"
#include "review/widgets/ReviewValueLine.h"

#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr QLatin1StringView TEXT_STYLE{"listLabel"};
} // namespace

RAInfoRenderer::RAInfoRenderer(QWidget *parent)
    : QTXListItemRenderer(parent)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    m_title = new QLabel(this);
    m_title->setObjectName(u"infoTitle"_s);
    m_title->setTextFormat(Qt::PlainText);
    styles.applyTextStyle(m_title, QString(TEXT_STYLE));
    // Copied after the text style is applied, so the label keeps the rest of its palette and just
    // the text colour is replaced.
    QPalette black = m_title->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    m_title->setPalette(black);
    m_values = new ReviewValueLine(
        {u"AuditReviewDataTableColumnNameTotal"_s, u"AuditReviewDataTableColumnNameAnswered"_s,
            u"AuditReviewDataTableColumnNameScore"_s, u"AuditReviewDataTableColumnNameGrade"_s},
        QString(TEXT_STYLE), m_spacing.outer, this);
    // Tells Qt not to clear the row before painting, so paintEvent() has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString RAInfoRenderer::titleText() const
{
    // The full title; the label itself may hold a shortened copy.
    return m_titleText;
}

QColor RAInfoRenderer::background() const
{
    // Indexes 0 and 2 are white, index 1 is grey.
    return itemIndex() % 2 == 0 ? QColor(0xFFFFFF) : QColor(0xF1F1F1);
}

void RAInfoRenderer::dataChanged()
{
    const QVariantMap row = data().toMap();
    m_titleText = row.value(QString(QuestionCounter::ROOT_SECTION)).toString();
    m_values->setValues({reviewFigureText(row.value(QString(QuestionCounter::QUESTIONS_TOTAL))),
        reviewFigureText(row.value(QString(QuestionCounter::QUESTIONS_COMPLETED))),
        reviewFigureText(row.value(QString(QuestionCounter::SECTION_SCORE))),
        reviewFigureText(row.value(QString(QuestionCounter::SECTION_GRADE)))});
    // A hidden row only measures; it is placed when it shows.
    if (isVisible()) {
        place();
        update();
    }
}

int RAInfoRenderer::heightForWidth(int width) const
{
    // The same text width as in place(); the floor of 1 keeps it positive on a very narrow row.
    const int textWidth = qMax(1, width - m_spacing.left - m_spacing.inner - m_spacing.outer);
    return m_title->fontMetrics().height() + m_values->heightForWidth(textWidth) + 5 * m_spacing.outer
        + m_spacing.inner;
}

QSize RAInfoRenderer::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void RAInfoRenderer::place()
{
    const int left = m_spacing.left + m_spacing.inner;
    const int textWidth = qMax(1, width() - left - m_spacing.outer);
    const int titleHeight = m_title->fontMetrics().height();
    // One line: a section name longer than the row ends in an ellipsis.
    m_title->setText(m_title->fontMetrics().elidedText(m_titleText, Qt::ElideRight, textWidth));
    Placement::setGeometry(m_title, left, 2 * m_spacing.outer, textWidth, titleHeight);
    // The title starts 2 * outer down and the values 2 * inner below it, which leaves 3 * outer -
    // inner of the height from heightForWidth() beneath them.
    const int valuesTop = 2 * m_spacing.outer + titleHeight + 2 * m_spacing.inner;
    Placement::setGeometry(m_values, left, valuesTop, textWidth, m_values->heightForWidth(textWidth));
}

void RAInfoRenderer::resizeEvent(QResizeEvent *event)
{
    QTXListItemRenderer::resizeEvent(event);
    place();
}

void RAInfoRenderer::showEvent(QShowEvent *event)
{
    QTXListItemRenderer::showEvent(event);
    place();
}

void RAInfoRenderer::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), background());
}

} // namespace qtx

#include "moc_RAInfoRenderer.cpp"
