/*
 * Lays out three pairs of caption and number in one row, centred by a stretch at either end. The
 * number labels start hidden; each count setter stores its value and hands it to show(), which
 * fills and reveals the label. The style setters treat the captions and the numbers as two groups.
 */
#include "perform/widgets/QTXSectionFooter.h"

#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace qtx {

QTXSectionFooter::QTXSectionFooter(QWidget *parent)
    : QTXAuditFooter(parent)
{
    const ResourceManager &texts = ResourceManager::instance();
    // Scaled and rounded to whole pixels: at a factor of 1.5 the gap is 7.5, so 8.
    const int gap = qRound(5 * StyleRegistry::instance().scaleFactor());
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(gap, 0, gap, 0);
    line->setSpacing(gap);
    line->addStretch(1);
    auto caption = [&](const QString &key) {
        auto *label = new QLabel(texts.getString(key), this);
        line->addWidget(label);
        return label;
    };
    // The spacing after the number stays in the line while the number is hidden, which keeps the
    // pairs apart.
    auto number = [&] {
        auto *label = new QLabel(this);
        label->hide();
        line->addWidget(label);
        line->addSpacing(gap * 2);
        return label;
    };
    m_totLabel = caption(u"AuditPerformGeneralPaneTextLabelTotals"_s);
    m_totValue = number();
    m_completedLabel = caption(u"AuditPerformGeneralPaneTextLabelCompleted"_s);
    m_completedValue = number();
    m_quesLabel = caption(u"AuditPerformGeneralPaneTextLabelQuestionsTotal"_s);
    m_quesValue = number();
    line->addStretch(1);
    // Both style setters walk over the label pointers, so they can run only once all six labels
    // exist.
    setLblStyleName(u"text14Bold"_s);
    setCountStyleName(u"text13NormalOrange"_s);
}

// This name hides QWidget::show() within the class, so showing the footer itself needs a qualified
// call or a base pointer.
void QTXSectionFooter::show(QLabel *label, const std::optional<int> &count)
{
    label->setText(count ? QString::number(*count) : QString());
    label->setVisible(count.has_value());
}

void QTXSectionFooter::setTotCount(int count)
{
    m_tot = count;
    show(m_totValue, m_tot);
}

void QTXSectionFooter::setCompletedCount(int count)
{
    m_completed = count;
    show(m_completedValue, m_completed);
}

void QTXSectionFooter::setQuesTotalCount(int count)
{
    m_quesTotal = count;
    show(m_quesValue, m_quesTotal);
}

void QTXSectionFooter::setLblStyleName(const QString &style)
{
    for (QLabel *label : {m_totLabel, m_completedLabel, m_quesLabel})
        StyleRegistry::instance().applyTextStyle(label, style);
}

void QTXSectionFooter::setCountStyleName(const QString &style)
{
    for (QLabel *label : {m_totValue, m_completedValue, m_quesValue})
        StyleRegistry::instance().applyTextStyle(label, style);
}

QString QTXSectionFooter::shownText() const
{
    QStringList parts;
    // Asks isHidden() and not isVisible(), because the labels of a footer that is not on screen
    // are not visible either. With only the total set, the text is the first caption, its number
    // and the two other captions.
    for (const QLabel *label :
        {m_totLabel, m_totValue, m_completedLabel, m_completedValue, m_quesLabel, m_quesValue})
        if (!label->isHidden())
            parts.append(label->text());
    return parts.join(u' ');
}

} // namespace qtx

#include "moc_QTXSectionFooter.cpp"
