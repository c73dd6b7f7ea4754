/*
 * Draws one question row from three wrapped labels and paints the status bar, the bottom line and
 * the arrow icon itself. New data passes through dataChanged(), which sets the texts, indent and
 * colours and then lays the labels out. heightForWidth() and place() add up the same label
 * heights, so a change to one must be made in the other or the texts no longer fit the row.
 */
#include "perform/widgets/PAQuestionRendererNew.h"

#include "perform/QuestionRow.h"
#include "perform/QuestionRows.h"
#include "perform/SectionUtil.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/EmbeddedIcons.h"
#include "platform/ui/Placement.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
int count(const QVariantMap &row, const QString &key)
{
    return row.value(key).toInt();
}

QLabel *wrapped(QWidget *parent, const QString &name, const QString &style)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(label, style);
    return label;
}
} // namespace

PAQuestionRendererNew::PAQuestionRendererNew(QWidget *parent)
    : QTXListItemRenderer(parent)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const double scale = styles.scaleFactor();
    // The bar follows the application's scale once that is known and the style scale before; the
    // padding follows the style scale in both cases.
    const double appScale
        = AuditConstants::APP_SCALE_FACTOR() > 0 ? AuditConstants::APP_SCALE_FACTOR() : scale;
    m_bar = qRound(10 * appScale);
    m_pad = qRound(10 * scale);
    m_header = wrapped(this, u"questionHeader"_s, u"text16HelveticaNormal"_s);
    m_answer = wrapped(this, u"questionAnswer"_s, u"text14Normal"_s);
    m_counts = wrapped(this, u"questionCounts"_s, u"text14Normal"_s);
    m_decorator = EmbeddedIcons::pixmap(styles.text(u"global"_s, u"nextgrayIcon"_s), styles.densityClass());
    // Qt no longer clears the background before painting, so paintEvent() has to cover the whole
    // row.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString PAQuestionRendererNew::headerText() const
{
    return m_header->text();
}

QString PAQuestionRendererNew::answerText() const
{
    return m_answer->text();
}

QString PAQuestionRendererNew::countsText() const
{
    return m_counts->text();
}

void PAQuestionRendererNew::dataChanged()
{
    const SharedQuestionRow shared = data().value<SharedQuestionRow>();
    // m_shown is a copy of the values, not the shared row itself. A row changed in place therefore
    // differs from it and is drawn again.
    if (!shared || shared->values == m_shown)
        return;
    m_shown = shared->values;
    ++m_redraws;
    const QVariantMap &row = m_shown;

    bool isLevel = false;
    const int level = row.value(QString(QuestionRows::NEST_LEVEL)).toInt(&isLevel);
    // With a bar 10 wide, level 2 indents by 20, and textLeft() becomes 20 + 10 + 10 = 40. A
    // missing, non-numeric or negative level gives no indent.
    m_indent = isLevel && level >= 0 ? level * m_bar : 0;

    const QString id = row.value(u"QUES_DSP_ID"_s).toString();
    const QString question = row.value(u"QUES_TEXT"_s).toString();
    QString header;
    if (row.value(u"CONTROL_QUES_FLG"_s).toString() == u"Y"_s)
        header = ResourceManager::instance().getString(u"AuditPerformQuestionRendererControlQuestion"_s)
            + u" - "_s + id + u": "_s + question;
    else if (!id.isEmpty() && !question.isEmpty())
        header = id + u": "_s + question;
    // Stays empty when an ordinary question lacks its id or its text; the header then takes no
    // height.
    m_header->setText(header.trimmed());

    const QString answer = row.value(u"ANSWER"_s).toString();
    m_answer->setText(u"Answer: "_s + answer);

    // A missing or non-numeric count reads as 0. Policies 2, attachments 0 and notes 3 give
    // "Policy: 2 Attachments: 0 | PN: 3"; with no policies the line starts at "Attachments".
    const int policies = count(row, u"POLICY_COUNT"_s);
    const int attachments = count(row, u"ATTACH_COUNT"_s);
    QString counts;
    if (policies > 0)
        // Without attachments no separator follows, only the gap between the texts.
        counts = u"Policy: "_s + QString::number(policies) + (attachments > 0 ? u" | "_s : u" "_s);
    counts += u"Attachments: "_s + QString::number(qMax(0, attachments)) + u" | "_s + u"PN: "_s
        + QString::number(qMax(0, count(row, u"PREDEF_COUNT"_s)));
    m_counts->setText(counts);

    m_colors = SectionUtil::getQuestionColors(row, true);
    // New texts can need other heights at the same row width, when no resize event would lay them
    // out.
    place();
    update();
}

int PAQuestionRendererNew::textWidth(int width) const
{
    // What is left between the text's start and the icon with a pad on either side: a row 320
    // wide, without indent, with bar and pads of 10 and an icon of 16 leaves 320 - 20 - 10 - 16 -
    // 10 = 264. The lower limit of 1 keeps the width valid in a very narrow row.
    return qMax(1, width - textLeft() - m_pad - m_decorator.deviceIndependentSize().toSize().width() - m_pad);
}

int PAQuestionRendererNew::heightForWidth(int width) const
{
    const int w = textWidth(width);
    const int header = m_header->text().isEmpty() ? 0 : m_header->heightForWidth(w);
    return m_pad + header + m_answer->heightForWidth(w) + m_counts->heightForWidth(w) + m_pad;
}

QSize PAQuestionRendererNew::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void PAQuestionRendererNew::place()
{
    const int w = textWidth(width());
    int y = m_pad;
    const int header = m_header->text().isEmpty() ? 0 : m_header->heightForWidth(w);
    Placement::setGeometry(m_header, textLeft(), y, w, header);
    y += header;
    const int answer = m_answer->heightForWidth(w);
    Placement::setGeometry(m_answer, textLeft(), y, w, answer);
    y += answer;
    Placement::setGeometry(m_counts, textLeft(), y, w, m_counts->heightForWidth(w));
}

void PAQuestionRendererNew::resizeEvent(QResizeEvent *event)
{
    QTXListItemRenderer::resizeEvent(event);
    place();
}

void PAQuestionRendererNew::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xCACACA));
    // Without exactly two colours no bar is drawn, but textLeft() still counts its width, so
    // answered and unanswered rows line up.
    if (m_colors.size() == 2) {
        // Mixed over the whole height.
        QLinearGradient bar(0, 0, 0, height());
        bar.setColorAt(0, QColor::fromRgb(m_colors.at(0)));
        bar.setColorAt(1, QColor::fromRgb(m_colors.at(1)));
        p.fillRect(Placement::mirrored(this, QRect(m_indent, 0, m_bar, height())), bar);
    }
    if (!m_decorator.isNull()) {
        // Centred by height: an icon of 16 in a row of 60 starts at 22. The rectangle and the
        // picture are both turned for right-to-left layouts.
        const QSize size = m_decorator.deviceIndependentSize().toSize();
        const QRect at = Placement::mirrored(
            this, QRect(QPoint(width() - m_pad - size.width(), (height() - size.height()) / 2), size));
        const QString name = StyleRegistry::instance().text(u"global"_s, u"nextgrayIcon"_s);
        p.drawPixmap(at.topLeft(), EmbeddedIcons::forDirection(m_decorator, name, layoutDirection()));
    }
}

void PAQuestionRendererNew::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this row receive the release too, instead of the press going on to
    // its parent.
    event->accept();
}

void PAQuestionRendererNew::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap counts only if the left button is let go inside the row; dragging out of it before the
    // release cancels the tap.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    Event clicked(QString(ITEM_CLICKED), true);
    EventTarget::dispatchEvent(this, clicked);
}

} // namespace qtx

#include "moc_PAQuestionRendererNew.cpp"
