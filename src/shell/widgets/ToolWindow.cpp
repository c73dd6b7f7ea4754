/*
 * Builds a framed window from a title strip with a close button and an empty body layout for the
 * subclass to fill, and paints the background and border itself. The strip and body margins are
 * scaled once, at construction.
 */
#include "shell/widgets/ToolWindow.h"

#include "controls/widgets/QTXIconBtn.h"
#include "platform/ui/StyleRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const QColor FRAME(0xD5D5D5);
const QColor STRIP(0xF1F1F1);
} // namespace

ToolWindow::ToolWindow(const QString &title, QWidget *parent)
    : QFrame(parent)
    , m_scale(StyleRegistry::instance().scaleFactor())
{
    const StyleRegistry &styles = StyleRegistry::instance();
    setWindowTitle(title);
    setAutoFillBackground(false);
    setFont(styles.font(u"text16HelveticaNormal"_s));

    auto *outer = new QVBoxLayout(this);
    // One pixel stays free on each side, so the children do not cover the frame drawn in
    // paintEvent().
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);

    m_strip = new QWidget(this);
    m_strip->setObjectName(u"titleStrip"_s);
    auto *stripRow = new QHBoxLayout(m_strip);
    const int margin = qRound(10 * m_scale);
    stripRow->setContentsMargins(margin, qRound(6 * m_scale), qRound(6 * m_scale), qRound(6 * m_scale));
    m_title = new QLabel(title, m_strip);
    // Plain text keeps a title that contains markup characters from being read as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(u"windowTitle"_s);
    m_title->setFont(styles.font(u"text16HelveticaBoldBlack"_s));
    m_title->setWordWrap(true);
    stripRow->addWidget(m_title, 1);
    m_close = new QTXIconBtn(m_strip);
    m_close->setObjectName(u"closeButton"_s);
    m_close->setShowIcon(true);
    m_close->setShowLabel(false);
    m_close->setStyleName(u"closeBtn"_s);
    m_close->validateNow();
    stripRow->addWidget(m_close, 0, Qt::AlignTop);
    outer->addWidget(m_strip);

    auto *bodyWidget = new QWidget(this);
    m_body = new QVBoxLayout(bodyWidget);
    m_body->setContentsMargins(margin, margin, margin, margin);
    m_body->setSpacing(margin);
    outer->addWidget(bodyWidget, 1);

    connect(m_close, &QTXIconBtn::tapped, this, &ToolWindow::finish);
}

void ToolWindow::finish()
{
    // Receivers run while the window still exists. Deletion is deferred because the tap that led
    // here may still be running inside the close button, a descendant of this window.
    Q_EMIT closed();
    close();
    deleteLater();
}

void ToolWindow::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // QRect::bottom() is the last row inside the strip, hence the + 1. A strip at y = 1 with
    // height 40 ends at row 40: rows 0 to 40 are filled and the line falls on row 41.
    painter.fillRect(QRect(0, 0, width(), m_strip->geometry().bottom() + 1), STRIP);
    painter.setPen(FRAME);
    painter.drawLine(0, m_strip->geometry().bottom() + 1, width(), m_strip->geometry().bottom() + 1);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace qtx

#include "moc_ToolWindow.cpp"
