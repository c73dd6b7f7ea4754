#include "legacy/widgets/QtxDropDownList.h"

#include "platform/ui/SpinnerWheel.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QtxDropDownList::QtxDropDownList(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_grpLabel = new QWidget(this);
    m_grpLabel->setObjectName(u"grpLabel"_s);
    auto *caption = new QHBoxLayout(m_grpLabel);
    caption->setContentsMargins(0, 0, 0, 0);
    caption->setSpacing(0);
    m_labelLab = new QLabel(m_grpLabel);
    m_labelLab->setObjectName(u"labelLab"_s);
    m_labelColon = new QLabel(u":"_s, m_grpLabel);
    m_labelColon->setObjectName(u"labelColon"_s);
    m_labelRequired = new QLabel(u"*"_s, m_grpLabel);
    m_labelRequired->setObjectName(u"labelRequired"_s);
    caption->addWidget(m_labelLab);
    caption->addWidget(m_labelColon);
    caption->addWidget(m_labelRequired);
    caption->addStretch(1);
    m_labelColon->hide();
    m_labelRequired->hide();
    m_labelDisplay = new QLabel(this);
    m_labelDisplay->setObjectName(u"labelDisplay"_s);
    m_openButton = new QPushButton(QString(QChar(0x25BE)), this);
    m_openButton->setObjectName(u"openButton"_s);
    row->addWidget(m_grpLabel);
    row->addWidget(m_labelDisplay, 1);
    row->addWidget(m_openButton);
    connect(m_openButton, &QPushButton::clicked, this, &QtxDropDownList::open);
}

QtxDropDownList::~QtxDropDownList()
{
    delete m_popUp;
}

void QtxDropDownList::setDataProvider(const QVariantList &items)
{
    m_items = items;
    if (m_selectedIndex >= m_items.size())
        m_selectedIndex = -1;
    showSelection();
}

QVariant QtxDropDownList::selectedItem() const
{
    return m_selectedIndex >= 0 && m_selectedIndex < m_items.size() ? m_items.at(m_selectedIndex)
                                                                    : QVariant();
}

void QtxDropDownList::setSelectedItem(const QVariant &item)
{
    const QString text = item.typeId() == QMetaType::QVariantMap ? QString() : item.toString();
    if (!m_items.isEmpty() && !text.isEmpty()) {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            const QString value = m_items.at(i).toMap().value(u"value"_s).toString();
            // An empty or zero value stands for no value and is never matched by text.
            if (!value.isEmpty() && value != u"0"_s && value == text) {
                setSelectedIndex(int(i));
                return;
            }
        }
    }
    setSelectedIndex(int(m_items.indexOf(item)));
}

void QtxDropDownList::setSelectedIndex(int index)
{
    m_selectedIndex = index >= 0 && index < m_items.size() ? index : -1;
    showSelection();
}

void QtxDropDownList::setLabel(const QString &label)
{
    m_labelLab->setText(label);
}

void QtxDropDownList::setRequired(bool required)
{
    m_labelRequired->setVisible(required);
}

void QtxDropDownList::setColon(bool colon)
{
    m_labelColon->setVisible(colon);
}

void QtxDropDownList::setAlignWidth(double width)
{
    // Lines up the captions of several lists.
    m_grpLabel->setFixedWidth(qRound(width));
}

bool QtxDropDownList::isOpen() const
{
    return m_popUp != nullptr;
}

SpinnerWheel *QtxDropDownList::spinner() const
{
    return m_spinner;
}

QPushButton *QtxDropDownList::closeButton() const
{
    return m_btnClose;
}

void QtxDropDownList::open()
{
    if (m_popUp)
        return;
    m_popUp = new QFrame(this, Qt::Popup);
    m_popUp->setObjectName(u"dropDown"_s);
    m_popUp->setFrameShape(QFrame::Box);
    auto *column = new QVBoxLayout(m_popUp);
    m_spinner = new SpinnerWheel(m_popUp);
    m_spinner->setObjectName(u"spinner"_s);
    QStringList labels;
    for (const QVariant &item : std::as_const(m_items))
        labels.append(labelOf(item));
    m_spinner->setItems(labels);
    // The wheel starts at the current choice.
    m_spinner->setSelectedIndex(qMax(0, m_selectedIndex));
    m_btnClose = new QPushButton(tr("Done"), m_popUp);
    m_btnClose->setObjectName(u"btnClose"_s);
    column->addWidget(m_spinner, 1);
    column->addWidget(m_btnClose);
    connect(m_btnClose, &QPushButton::clicked, this, &QtxDropDownList::takeChoice);
    // Closed by the toolkit (a tap outside): nothing is chosen.
    m_popUp->setAttribute(Qt::WA_DeleteOnClose);
    const int width = qMax(this->width(), m_spinner->sizeHint().width() + 20);
    m_popUp->resize(width, m_popUp->sizeHint().height());
    m_popUp->move(mapToGlobal(QPoint(0, height())));
    m_popUp->show();
}

void QtxDropDownList::takeChoice()
{
    if (!m_spinner)
        return;
    const int chosen = m_spinner->selectedIndex();
    if (chosen < 0 || chosen >= m_items.size()) {
        closePopUp();
        return;
    }
    const int oldIndex = m_selectedIndex;
    closePopUp();
    m_selectedIndex = chosen;
    showSelection();
    Q_EMIT indexChanged(oldIndex, chosen);
}

void QtxDropDownList::closePopUp()
{
    if (!m_popUp)
        return;
    QFrame *popUp = m_popUp;
    m_popUp = nullptr;
    popUp->hide();
    popUp->deleteLater();
}

void QtxDropDownList::showSelection()
{
    m_labelDisplay->setText(labelOf(selectedItem()));
}

QString QtxDropDownList::labelOf(const QVariant &item)
{
    if (item.typeId() == QMetaType::QVariantMap)
        return item.toMap().value(u"label"_s).toString();
    return item.toString();
}

void QtxDropDownList::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (isEnabled()) {
        setGraphicsEffect(nullptr);
    } else {
        auto *dimmed = new QGraphicsOpacityEffect(this);
        dimmed->setOpacity(0.5);
        setGraphicsEffect(dimmed);
    }
}

} // namespace qtx

#include "moc_QtxDropDownList.cpp"
