/*
 * Lays the title bar out as one row, with navigation at the left, the title stretched between and
 * actions at the right, over a filled background. The title label keeps the full text apart from
 * the shortened text it displays, so titleText() returns what was set even when less is shown. The
 * state name is checked and stored, but painting does not read it.
 */
#include "shell/widgets/QTXActionBarSkinBlack.h"

#include "platform/ui/StyleRegistry.h"
#include "shell/widgets/QtxActionBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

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
        // Ignoring the width hint lets the layout give the label whatever is left, so a long title
        // cannot push the icon groups aside.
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
        // Measured from the full title: the text on display may already be shortened, and a hint
        // based on it would change with every cut.
        return {fontMetrics().horizontalAdvance(m_full), QLabel::sizeHint().height()};
    }
    // A minimum width of 0 lets the bar become narrower than its title.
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
        // Another font changes the text's width, so the cut has to be worked out again.
        if (event->type() == QEvent::FontChange)
            elide();
    }

private:
    void elide()
    {
        const QMargins m = contentsMargins();
        const int room = qMax(0, width() - m.left() - m.right());
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, room));
        // A title 300 pixels wide in a room of 200 ends in an ellipsis and offers the full text as
        // a tooltip; one that fits clears the tooltip.
        setToolTip(text() == m_full ? QString() : m_full);
    }
    QString m_full;
};

QHBoxLayout *groupRow(QWidget *group, int gap)
{
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    return row;
}
} // namespace

QTXActionBarSkinBlack::QTXActionBarSkinBlack(QtxActionBar *host)
    : QWidget(host)
    , m_host(host)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const int pad = qRound(6 * host->scaleFactor());
    auto *group = new QHBoxLayout(this);
    group->setContentsMargins(pad, 0, pad, 0);
    group->setSpacing(pad);
    m_navigationGroup = new QWidget(this);
    m_titleGroup = new QWidget(this);
    m_actionGroup = new QWidget(this);
    groupRow(m_navigationGroup, pad)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    groupRow(m_actionGroup, pad)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    groupRow(m_titleGroup, pad);
    // The group for title content stays out of the row: the bar shows a title text in the display.
    m_titleGroup->hide();
    auto *title = new TitleLabel(this);
    title->setAlignment(Qt::AlignCenter);
    title->setTextFormat(Qt::PlainText);
    styles.applyTextStyle(title, styles.text(u"QtxActionBar"_s, u"titleStyleName"_s, u"viewTitle"_s));
    m_titleDisplay = title;
    group->addWidget(m_navigationGroup);
    group->addWidget(m_titleGroup);
    // The stretch factor gives the title the spare width. It is therefore centred between the two
    // groups, not in the whole bar, when their widths differ.
    group->addWidget(m_titleDisplay, 1);
    group->addWidget(m_actionGroup);
}

void QTXActionBarSkinBlack::setTitleText(const QString &text)
{
    // The cast holds because the constructor stores a TitleLabel here; the member is a plain
    // QLabel since that class is known only in this source.
    static_cast<TitleLabel *>(m_titleDisplay)->setFullText(text);
}

QString QTXActionBarSkinBlack::titleText() const
{
    return static_cast<TitleLabel *>(m_titleDisplay)->fullText();
}

bool QTXActionBarSkinBlack::setCurrentState(const QString &state)
{
    // The comparison is exact, including upper and lower case.
    if (std::find(STATES.begin(), STATES.end(), state) == STATES.end())
        return false;
    m_state = state;
    return true;
}

QString QTXActionBarSkinBlack::stateFor(bool titleContent, bool action, bool navigation)
{
    // The order of STATES: title content first, then within each half both, navigation, action, none.
    const int side = action && navigation ? 0 : navigation ? 1 : action ? 2 : 3;
    // With a title text and navigation only, side is 1 and the index 4 + 1 = 5,
    // "titleWithNavigation". Reordering STATES would break this sum.
    return QString(STATES.at((titleContent ? 0 : 4) + side));
}

void QTXActionBarSkinBlack::paintEvent(QPaintEvent *)
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const QColor bar = styles.color(u"QtxActionBar"_s, u"bgColor"_s, QColor(0x1F2A36));
    // A host with a style name can bring its own background; the bar's general colour is passed
    // along as the fallback.
    const QString styleName = m_host ? m_host->styleName() : QString();
    QPainter(this).fillRect(rect(),
        styleName.isEmpty() ? bar : StyleRegistry::parseColor(styles.ownValue(styleName, u"bgColor"_s), bar));
}

} // namespace qtx

#include "moc_QTXActionBarSkinBlack.cpp"
