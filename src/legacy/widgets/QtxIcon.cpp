/*
 * Builds a flat button out of child labels, the image above the name, with a count badge floating
 * over the top right corner. The setters keep their value where there is a getter for it and
 * update the matching label. The badge belongs to no layout of the button, so setCount and
 * resizeEvent both call placeBadge to keep it in its corner.
 */
#include "legacy/widgets/QtxIcon.h"

#include "platform/ui/EmbeddedIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QtxIcon::QtxIcon(QWidget *parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    auto *column = new QVBoxLayout(this);
    m_iconImage = new QLabel(this);
    m_iconImage->setObjectName(u"iconImage"_s);
    m_iconImage->setAlignment(Qt::AlignCenter);
    // Stays hidden, and takes no room in the column, until setImageClass gets a name that is not
    // empty.
    m_iconImage->hide();
    m_lblName = new QLabel(this);
    m_lblName->setObjectName(u"lblName"_s);
    m_lblName->setAlignment(Qt::AlignCenter);
    // The labels leave taps to the button.
    m_iconImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lblName->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_iconImage);
    column->addWidget(m_lblName);

    m_counterGroup = new QFrame(this);
    m_counterGroup->setObjectName(u"counterGroup"_s);
    m_counterGroup->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The selector matches the object name set above and keeps the background off the label
    // inside.
    m_counterGroup->setStyleSheet(u"#counterGroup { background: #F30129; border-radius: 9px; }"_s);
    auto *badge = new QHBoxLayout(m_counterGroup);
    badge->setContentsMargins(6, 1, 6, 1);
    m_counter = new QLabel(m_counterGroup);
    m_counter->setObjectName(u"counter"_s);
    m_counter->setStyleSheet(u"color: white;"_s);
    badge->addWidget(m_counter);
    m_counterGroup->hide();
}

void QtxIcon::setImageClass(const QString &imageClass)
{
    m_imageClass = imageClass;
    m_iconImage->setPixmap(EmbeddedIcons::pixmap(imageClass));
    m_iconImage->setVisible(!imageClass.isEmpty());
}

void QtxIcon::setIconText(const QString &text)
{
    m_iconText = text;
    m_lblName->setText(text);
}

// Zero and negative counts hide the badge and leave its old text. A new text can change the width,
// as from 9 to 10, so the badge is placed again.
void QtxIcon::setCount(int count)
{
    m_counterGroup->setVisible(count > 0);
    if (count > 0) {
        m_counter->setText(QString::number(count));
        placeBadge();
    }
}

void QtxIcon::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    placeBadge();
}

void QtxIcon::placeBadge()
{
    // Over the top right corner, wherever the button's size settles.
    m_counterGroup->adjustSize();
    // Uses the width adjustSize has just settled: a badge 20 wide on a button 80 wide goes to x
    // 60.
    m_counterGroup->move(width() - m_counterGroup->width(), 0);
    m_counterGroup->raise();
}

// QPushButton would measure its own text and icon, but the content here is in the child labels,
// which only the layout measures.
QSize QtxIcon::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QPushButton::sizeHint();
}

} // namespace qtx

#include "moc_QtxIcon.cpp"
