/*
 * Holds one note row whose label and additional text are set as properties, marked dirty and
 * written to the child widgets together in commitProperties. All geometry comes from measure,
 * which heightForWidth and place share, so the height reported and the layout applied agree. User
 * input sets m_changed through touched, and getSQLStatement gives nothing until then. After
 * destroy the children are gone, and m_destroyed turns later layout, painting and commits into
 * no-ops.
 */
#include "legacy/perform/BottomGraphicsVGroup.h"

#include "controls/widgets/FormTextItem.h"
#include "controls/widgets/MaterialCheckBox.h"
#include "controls/widgets/QTXTAFormItem.h"
#include "controls/widgets/QTXTextArea.h"
#include "perform/PredefinedNoteStatements.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

BottomGraphicsVGroup::BottomGraphicsVGroup(const PredefinedNoteStatements &statements, QWidget *parent)
    : QWidget(parent)
    , m_statements(statements)
    , m_commit(this, [this] { commitProperties(); })
{
    // A scale of zero or less would collapse the padding, so 1 stands in for it.
    const double styled = StyleRegistry::instance().scaleFactor();
    m_scale = styled > 0 ? styled : 1;
    m_checkBox = new MaterialCheckBox(this);
    m_checkBox->setObjectName(u"pnCheckBox"_s);
    m_noteLabel = new QLabel(this);
    m_noteLabel->setObjectName(u"pnLabel"_s);
    m_noteLabel->setWordWrap(true);
    m_noteLabel->setTextFormat(Qt::PlainText);
    StyleRegistry::instance().applyTextStyle(m_noteLabel, u"text14BoldBlue"_s);
    m_addlNotes = new QTXTAFormItem(this);
    m_addlNotes->setObjectName(u"pnAddlNotes"_s);
    m_addlNotes->setRequired(false);
    m_addlNotes->setPrompt(QString());

    EventTarget::addEventListener(
        m_checkBox, QString(MaterialCheckBox::CHECK_STATE_CHANGED), this, [this](Event &) { touched(); }, 1);
    // Entering the text area is enough to mark the row as changed, even if nothing is typed.
    connect(m_addlNotes->textArea(), &QTXTextArea::focusEntered, this, &BottomGraphicsVGroup::touched);
    // Input can alter the height the row needs, so the parent layout is told and the children are
    // placed again.
    EventTarget::addEventListener(this, QString(FormTextItem::INPUT_CHANGE), this, [this](Event &) {
        updateGeometry();
        place();
        update();
    });
}

void BottomGraphicsVGroup::startChecked(bool flag)
{
    m_startChecked = flag;
    if (m_checkBox)
        m_checkBox->setChecked(flag);
}

void BottomGraphicsVGroup::setPnLabelTxt(const QString &text)
{
    // A false result ends the call before a pass is scheduled. The dirty flag handed over here is
    // what commitProperties checks.
    if (!EventTarget::changeProperty(this, m_pnLabelTxt, text, u"pnLabelTxt"_s, m_labelDirty))
        return;
    m_commit.invalidate();
}

void BottomGraphicsVGroup::setPnAddlNotes(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_pnAddlNotes, text, u"pnAddlNotes"_s, m_addlDirty))
        return;
    m_commit.invalidate();
}

void BottomGraphicsVGroup::touched()
{
    m_changed = true;
}

// Reads the box and the text area as they stand now, not m_startChecked or m_pnAddlNotes, which
// keep the values set by program. The codes and the question sequence must have been set
// beforehand. A destroyed row gives an empty list, as its child pointers are null.
QList<SqlStatement> BottomGraphicsVGroup::getSQLStatement() const
{
    if (!m_changed || !m_checkBox || !m_addlNotes)
        return {};
    const QVariantMap shown{{u"BU_CODE"_s, m_buCode}, {u"CODE"_s, m_pnCode},
        {QString(PredefinedNoteStatements::IS_SELECTED), m_checkBox->isChecked()},
        {u"ADDL_NOTES"_s, m_addlNotes->textArea()->text()}};
    return m_statements.getSQLStatement(m_secQuestionSeq, shown);
}

void BottomGraphicsVGroup::commitProperties()
{
    if (m_destroyed)
        return;
    if (m_labelDirty) {
        m_labelDirty = false;
        m_noteLabel->setText(m_pnLabelTxt);
    }
    if (m_addlDirty) {
        m_addlDirty = false;
        m_addlNotes->setText(m_pnAddlNotes);
        m_addlNotes->validateNow();
    }
    updateGeometry();
    place();
    update();
}

// Example at scale 1 with width 320, a 24 by 24 box, a note 16 high and a field 60 high: the box
// sits at 8,8, the note at 40,12 with width 272, the field at 8,40 with width 304, and the total
// height is 108.
BottomGraphicsVGroup::Layout BottomGraphicsVGroup::measure(int width) const
{
    Layout layout;
    if (m_destroyed)
        return layout;
    const int pad = qRound(8 * m_scale);
    const QSize box = m_checkBox->sizeHint();
    layout.checkBox = QRect(pad, pad, box.width(), box.height());
    // QRect::right() and bottom() give the last pixel inside the rectangle, hence the + 1 here and
    // below.
    const int noteLeft = layout.checkBox.right() + 1 + pad;
    const int noteWidth = qMax(1, width - noteLeft - pad);
    // A note lower than the box is centred against it; a taller one starts at the top padding,
    // because the offset never goes below 0.
    layout.note = QRect(noteLeft, pad + qMax(0, (box.height() - m_noteLabel->sizeHint().height()) / 2),
        noteWidth, m_noteLabel->heightForWidth(noteWidth));
    // Below whichever of the two is taller.
    const int below = qMax(layout.checkBox.bottom(), layout.note.bottom()) + 1 + pad;
    layout.addl = QRect(pad, below, qMax(1, width - 2 * pad), m_addlNotes->sizeHint().height());
    layout.height = layout.addl.bottom() + 1 + pad;
    return layout;
}

int BottomGraphicsVGroup::heightForWidth(int width) const
{
    return measure(width).height;
}

QSize BottomGraphicsVGroup::sizeHint() const
{
    // Before the row has a width, 320 serves as the basis for its height.
    const int w = width() > 0 ? width() : 320;
    return {w, heightForWidth(w)};
}

void BottomGraphicsVGroup::place()
{
    if (m_destroyed)
        return;
    const Layout layout = measure(width());
    m_checkBox->setGeometry(layout.checkBox);
    m_noteLabel->setGeometry(layout.note);
    m_addlNotes->setGeometry(layout.addl);
}

void BottomGraphicsVGroup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void BottomGraphicsVGroup::paintEvent(QPaintEvent *)
{
    if (m_destroyed)
        return;
    QPainter painter(this);
    // Index 0 gets EVEN_COLOR and index 1 ODD_COLOR. The initial -1 also gets ODD_COLOR, since -1
    // % 2 is -1 in C++.
    painter.fillRect(rect(), QColor::fromRgb(itemIndex % 2 == 0 ? EVEN_COLOR : ODD_COLOR));
}

void BottomGraphicsVGroup::destroy()
{
    // Set first, so that a commit still scheduled or a resize arriving later returns before it
    // touches a null child.
    m_destroyed = true;
    if (m_checkBox)
        EventTarget::removeEventListeners(m_checkBox, QString(MaterialCheckBox::CHECK_STATE_CHANGED), this);
    EventTarget::removeEventListeners(this, QString(FormTextItem::INPUT_CHANGE), this);
    for (QWidget *child : {static_cast<QWidget *>(m_checkBox.data()),
             static_cast<QWidget *>(m_noteLabel.data()), static_cast<QWidget *>(m_addlNotes.data())})
        if (child) {
            // deleteLater waits for the event loop, so hiding takes the child off the screen at
            // once.
            child->hide();
            child->deleteLater();
        }
    m_checkBox = nullptr;
    m_noteLabel = nullptr;
    m_addlNotes = nullptr;
    update();
}

} // namespace qtx

#include "moc_BottomGraphicsVGroup.cpp"
