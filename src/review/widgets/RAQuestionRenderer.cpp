/*
 * Draws a list row that is either a section band or a question with its values and an edit icon,
 * and turns a tap on it into a bubbling event. dataChanged() decides which kind the row is and
 * sets the style, texts and icon flag that measuring, placing and painting then rely on. Title
 * height is cached for one width, and both heightForWidth() and place() take it from that cache. A
 * row may be measured while hidden, so measuring uses the stored font and text, not the label's
 * geometry.
 */
#include "review/widgets/RAQuestionRenderer.h"

#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"
#include "review/widgets/ReviewValueLine.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr QLatin1StringView TITLE_STYLE{"listLabel"};
constexpr QLatin1StringView BAND_STYLE{"text16HelveticaNormalWhite"};
constexpr QLatin1StringView VALUE_STYLE{"text14NormalNonCFF"};

// Joins id and text: " 1.2 " and "Is it clean?" give "1.2: Is it clean?". Without an id the text
// stands alone, and an id without text becomes "1.2:", as the final trim drops the space.
QString questionTitle(const QVariantMap &question)
{
    const QString id = question.value(u"QUES_DSP_ID"_s).toString().trimmed();
    const QString text = question.value(u"QUES_TEXT"_s).toString();
    return (id.isEmpty() ? text : id + u": "_s + text).trimmed();
}
} // namespace

RAQuestionRenderer::RAQuestionRenderer(QWidget *parent)
    : QTXListItemRenderer(parent)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    m_title = new QLabel(this);
    m_title->setObjectName(u"questionTitle"_s);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    styles.applyTextStyle(m_title, QString(TITLE_STYLE));
    // Kept for titleHeight(), which measures with this font; it must be refreshed whenever the
    // title's style changes.
    m_titleFont = m_title->font();
    m_values = new ReviewValueLine(
        {u"AuditReviewDataTableColumnNameAnswered"_s, u"ReviewSectionDataTableFieldCAFlag"_s,
            u"AuditReviewDataTableColumnNameScore"_s},
        QString(VALUE_STYLE), m_spacing.outer, this);
    m_icon = EmbeddedIcons::pixmap(styles.text({}, u"raEditIcon"_s));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString RAQuestionRenderer::titleText() const
{
    return m_titleText;
}

QColor RAQuestionRenderer::background() const
{
    // A band keeps its colour at any index; just the questions alternate.
    if (m_band)
        return QColor(BAND_COLOR);
    return itemIndex() % 2 == 0 ? QColor(0xFFFFFF) : QColor(0xF1F1F1);
}

void RAQuestionRenderer::dataChanged()
{
    const ReviewSectionVO vo = row();
    const bool band = vo.inType == ReviewSectionVO::DATA_TYPE_SECTION;
    // Rows are reused across bands and questions as the list scrolls.
    if (band != m_band) {
        // Restyled only when the kind changes. m_band starts false, which matches the title style
        // set in the constructor.
        StyleRegistry::instance().applyTextStyle(m_title, QString(band ? BAND_STYLE : TITLE_STYLE));
        m_titleFont = m_title->font();
    }
    m_band = band;
    // Upper-cased before comparing, whereas the band test above is an exact match.
    m_showIcon = vo.inType.toUpper() == AuditConstants::REVIEW_ITEM_TYPE_QUESTION;
    if (m_band) {
        m_titleText = vo.sectionText.isEmpty() ? QString() : vo.sectionText + u": "_s;
        m_values->hide();
    } else {
        // A row without section data is treated as an empty map, giving an empty title and empty
        // values.
        const QVariantMap question = vo.sectionData.value_or(QVariantMap());
        m_titleText = questionTitle(question);
        m_values->setValues({question.value(u"ANSWER"_s).toString(), question.value(u"CA_FLG"_s).toString(),
            question.value(u"SCORE"_s).toString()});
        m_values->show();
    }
    // The cached height is keyed by width alone, so new text at the same width would otherwise get
    // the old row's height.
    m_measuredWidth = -1;
    // A hidden row only measures; it is placed when it shows.
    if (isVisible()) {
        place();
        update();
    }
}

// Width left for the text beside the icon. With left 10, inner 5, outer 8 and an icon 24 wide, a
// row of 320 leaves 320 - 10 - 5 - 16 - 24 = 265. The text then ends at 280 and the icon starts at
// 288, one outer gap apart.
int RAQuestionRenderer::titleWidth(int width) const
{
    const int iconWidth = m_showIcon ? qCeil(m_icon.deviceIndependentSize().width()) : 0;
    return qMax(1, width - m_spacing.left - m_spacing.inner - 2 * m_spacing.outer - iconWidth);
}

// Wrapping text is costly to measure, so the result is reused until the width or the data changes.
int RAQuestionRenderer::titleHeight(int width) const
{
    if (width != m_measuredWidth) {
        m_titleHeight = reviewWrappedHeight(m_titleFont, m_titleText, titleWidth(width));
        m_measuredWidth = width;
    }
    return m_titleHeight;
}

int RAQuestionRenderer::heightForWidth(int width) const
{
    const int title = titleHeight(width);
    if (m_band)
        return title + 2 * m_spacing.outer;
    // These sums must agree with the offsets in place(). A title of 40 and values of 20, with
    // outer 8 and inner 5, give 105, while the values end at 16 + 40 + 10 + 20 = 86.
    return title + m_values->heightForWidth(titleWidth(width)) + 5 * m_spacing.outer + m_spacing.inner;
}

QSize RAQuestionRenderer::sizeHint() const
{
    return {320, heightForWidth(320)};
}

// An empty rectangle means there is no icon to draw, and paintEvent() tests for that.
QRect RAQuestionRenderer::editIconRect() const
{
    if (!m_showIcon || m_icon.isNull())
        return {};
    const QSize size = m_icon.deviceIndependentSize().toSize();
    return Placement::mirrored(this,
        {width() - m_spacing.outer - size.width(), (height() - size.height()) / 2, size.width(),
            size.height()});
}

void RAQuestionRenderer::place()
{
    const int left = m_spacing.left + m_spacing.inner;
    const int textWidth = titleWidth(width());
    const int title = titleHeight(width());
    // Setting unchanged text is skipped to spare the label needless work on repeated placing.
    if (m_title->text() != m_titleText)
        m_title->setText(m_titleText);
    Placement::setGeometry(m_title, left, m_band ? m_spacing.outer : 2 * m_spacing.outer, textWidth, title);
    if (!m_band) {
        const int valuesTop = 2 * m_spacing.outer + title + 2 * m_spacing.inner;
        Placement::setGeometry(m_values, left, valuesTop, textWidth, m_values->heightForWidth(textWidth));
    }
}

void RAQuestionRenderer::resizeEvent(QResizeEvent *event)
{
    QTXListItemRenderer::resizeEvent(event);
    place();
}

void RAQuestionRenderer::showEvent(QShowEvent *event)
{
    QTXListItemRenderer::showEvent(event);
    place();
}

void RAQuestionRenderer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), background());
    if (const QRect icon = editIconRect(); !icon.isEmpty())
        painter.drawPixmap(icon, m_icon);
}

void RAQuestionRenderer::mousePressEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that accepted the press; a plain QWidget ignores the
    // press, and it would go on to the parent.
    event->accept();
}

void RAQuestionRenderer::mouseReleaseEvent(QMouseEvent *event)
{
    QTXListItemRenderer::mouseReleaseEvent(event);
    // A press that is dragged off the row and released outside does not count as a tap, nor does
    // another mouse button.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    Event open(QString(OPEN_QUESTION_FROM_REVIEW), true);
    EventTarget::dispatchEvent(this, open);
}

} // namespace qtx

#include "moc_RAQuestionRenderer.cpp"
