#include "shell/widgets/QtxActionBar.h"

#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// A title longer than the room between the icons ends in an ellipsis instead of being cut at both ends.
class TitleLabel : public QLabel
{
public:
    explicit TitleLabel(QWidget *parent)
        : QLabel(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    void setFullText(const QString &text)
    {
        m_full = text;
        elide();
    }
    [[nodiscard]] const QString &fullText() const { return m_full; }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(m_full), QLabel::sizeHint().height()};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            elide();
    }

private:
    void elide()
    {
        const QMargins m = contentsMargins();
        const int room = qMax(0, width() - m.left() - m.right());
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, room));
        setToolTip(text() == m_full ? QString() : m_full);
    }
    QString m_full;
};
} // namespace

QtxActionBar::QtxActionBar(QWidget *parent)
    : QWidget(parent)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    m_scaleFactor = styles.number(u"QtxActionBar"_s, u"scaleFactor"_s, 1);
    auto *row = new QHBoxLayout(this);
    const int pad = qRound(6 * m_scaleFactor);
    row->setContentsMargins(pad, 0, pad, 0);
    row->setSpacing(pad);
    m_navigationBox = new QWidget(this);
    m_actionBox = new QWidget(this);
    m_navigationGroup = new QHBoxLayout(m_navigationBox);
    m_actionGroup = new QHBoxLayout(m_actionBox);
    for (QHBoxLayout *group : {m_navigationGroup, m_actionGroup}) {
        group->setContentsMargins(0, 0, 0, 0);
        group->setSpacing(pad);
    }
    m_actionGroup->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_navigationGroup->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title = new TitleLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    styles.applyTextStyle(m_title, styles.text(u"QtxActionBar"_s, u"titleStyleName"_s, u"viewTitle"_s));
    row->addWidget(m_navigationBox);
    row->addWidget(m_title, 1);
    row->addWidget(m_actionBox);
    setFixedHeight(qRound(styles.number(u"QtxActionBar"_s, u"height"_s, 48) * m_scaleFactor));
}

void QtxActionBar::setTitle(const QString &title)
{
    static_cast<TitleLabel *>(m_title)->setFullText(title);
}

QString QtxActionBar::title() const
{
    return static_cast<TitleLabel *>(m_title)->fullText();
}

void QtxActionBar::fill(
    QHBoxLayout *group, QList<QPointer<QWidget>> &current, const QList<QWidget *> &content, QWidget *owner)
{
    for (const auto &w : std::as_const(current)) {
        if (w && !content.contains(w.data())) {
            group->removeWidget(w);
            w->hide();
        }
    }
    current.clear();
    for (QWidget *w : content) {
        if (!w)
            continue;
        if (w->parentWidget() != owner)
            w->setParent(owner);
        group->addWidget(w, 0, Qt::AlignVCenter);
        w->show();
        current.append(w);
    }
}

void QtxActionBar::setNavigationContent(const QList<QWidget *> &content)
{
    fill(m_navigationGroup, m_navigation, content, m_navigationBox);
    balanceSides();
}

void QtxActionBar::setActionContent(const QList<QWidget *> &content)
{
    fill(m_actionGroup, m_action, content, m_actionBox);
    balanceSides();
}

void QtxActionBar::balanceSides()
{
    // Both sides as wide as the wider one, so the title stays in the middle of the bar.
    const int wide = qMax(m_navigationGroup->sizeHint().width(), m_actionGroup->sizeHint().width());
    m_navigationBox->setFixedWidth(m_navigation.isEmpty() && m_action.isEmpty() ? 0 : wide);
    m_actionBox->setFixedWidth(m_navigation.isEmpty() && m_action.isEmpty() ? 0 : wide);
}

QList<QWidget *> QtxActionBar::navigationContent() const
{
    QList<QWidget *> result;
    for (const auto &w : m_navigation)
        if (w)
            result.append(w);
    return result;
}

QList<QWidget *> QtxActionBar::actionContent() const
{
    QList<QWidget *> result;
    for (const auto &w : m_action)
        if (w)
            result.append(w);
    return result;
}

void QtxActionBar::setScleFactor(double factor)
{
    if (qFuzzyCompare(factor, m_scaleFactor))
        return;
    m_scaleFactor = factor;
    EventTarget::announceChange(this, u"scleFactor"_s);
}

void QtxActionBar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(
        rect(), StyleRegistry::instance().color(u"QtxActionBar"_s, u"bgColor"_s, QColor(0x1F2A36)));
}

} // namespace qtx
