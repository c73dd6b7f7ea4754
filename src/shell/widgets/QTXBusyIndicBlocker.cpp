/*
 * Covers a host with a dark surround, a spinner and a short message. The setters only record a
 * changed value and invalidate the commit; commitProperties() later moves both values into the
 * widgets, so several changes can share one update. The spinner's timer follows its visibility.
 */
#include "shell/widgets/QTXBusyIndicBlocker.h"

#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// Twelve spokes whose brightness walks round, as the toolkit's busy indicator does.
class Spinner : public QWidget
{
public:
    explicit Spinner(double scale, QWidget *parent)
        : QWidget(parent)
        , m_timer(new QTimer(this))
    {
        setFixedSize(qRound(40 * scale), qRound(40 * scale));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_timer->setInterval(80);
        connect(m_timer, &QTimer::timeout, this, [this] {
            // Twelve steps of 80 ms make one turn in 960 ms.
            m_step = (m_step + 1) % 12;
            update();
        });
    }

protected:
    void showEvent(QShowEvent *) override { m_timer->start(); }
    void hideEvent(QHideEvent *) override { m_timer->stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        const double r = width() / 2.0;
        for (int i = 0; i < 12; ++i) {
            QColor c(Qt::white);
            // Opacity runs from 0.25 to 1 around the ring. At step 3, spoke 2 gives (2 + 12 - 3) %
            // 12 = 11 and is fully opaque, while spoke 3 gives 0 and is the faintest. Adding 12
            // keeps the remainder from going negative.
            c.setAlphaF(static_cast<float>(0.25 + 0.75 * ((i + 12 - m_step) % 12) / 11.0));
            p.setPen(QPen(c, qMax(2.0, r / 6), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, -r * 0.45), QPointF(0, -r * 0.9));
            p.rotate(30);
        }
    }

private:
    QTimer *m_timer;
    int m_step = 0;
};
} // namespace

QTXBusyIndicBlocker::QTXBusyIndicBlocker(QWidget *parent)
    : PopUpLayer(nullptr)
    , m_commit(this, [this] { commitProperties(); })
{
    setSurround(Qt::black, 0.75);
    const StyleRegistry &styles = StyleRegistry::instance();
    const double scale = styles.scaleFactor();
    auto *column = new QVBoxLayout(this);
    column->setSpacing(qRound(12 * scale));
    column->setContentsMargins(qRound(20 * scale), 0, qRound(20 * scale), 0);
    column->addStretch(1);
    m_indicator = new Spinner(scale, this);
    column->addWidget(m_indicator, 0, Qt::AlignHCenter);
    m_label = new QLabel(this);
    // Held to three whole lines from the top, so a message that wraps further loses its end, not its start.
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    styles.applyTextStyle(m_label, u"text20HelveticaNormalWhite"_s);
    m_label->setMaximumHeight(m_label->fontMetrics().lineSpacing() * MAX_LINES);
    column->addWidget(m_label);
    column->addStretch(1);
    turnOff();
    if (parent)
        attach(parent);
}

// Counts line breaks in the text only, so four lines lose the fourth; lines made by word wrap are
// limited by the label's maximum height instead. Fewer lines come back unchanged.
QString QTXBusyIndicBlocker::firstLines(const QString &text, int lines)
{
    return text.split(u'\n').mid(0, lines).join(u'\n');
}

void QTXBusyIndicBlocker::setMsgTxt(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_msgTxt, text, u"msgTxt"_s))
        return;
    m_commit.invalidate();
}

void QTXBusyIndicBlocker::setIsOn(bool on)
{
    if (!EventTarget::changeProperty(this, m_isOn, on, u"isOn"_s))
        return;
    m_commit.invalidate();
}

// Shows the children without touching m_isOn, so after a direct call the next commit, even one for
// a new message, puts back the state that m_isOn holds.
void QTXBusyIndicBlocker::turnOn()
{
    m_indicator->show();
    m_label->show();
}

void QTXBusyIndicBlocker::turnOff()
{
    m_indicator->hide();
    m_label->hide();
}

void QTXBusyIndicBlocker::commitProperties()
{
    if (!m_msgTxt.isEmpty())
        m_label->setText(firstLines(m_msgTxt));
    if (m_isOn)
        turnOn();
    else
        turnOff();
}

} // namespace qtx

#include "moc_QTXBusyIndicBlocker.cpp"
