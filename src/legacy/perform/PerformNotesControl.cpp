/*
 * Lays out a caption column and a text area beside it, with the area's height following its text
 * up to a limit. Setters store a value, raise a dirty flag and schedule commitProperties, which
 * updates the children and then places them. areaLeft and areaHeight serve both heightForWidth and
 * place, so the reported height and the layout follow the same rules. After destroy the child
 * pointers are null, which the layout, paint and commit methods check before doing anything.
 */
#include "legacy/perform/PerformNotesControl.h"

#include "controls/widgets/QTXTextArea.h"
#include "legacy/perform/TextAreaFit.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
constexpr int AREA_GAP = 10;
constexpr int AREA_PADDING = 6;
constexpr int AREA_MAX_LINES = 6;
// Left inset 6, the other sides 1. The same margins go to the text area and to fittedTextHeight,
// so that the measured height matches the area shown.
constexpr QMargins AREA_INSETS{AREA_PADDING, 1, 1, 1};
} // namespace

PerformNotesControl::PerformNotesControl(QWidget *parent)
    : QWidget(parent)
    , m_notesLblTxt(ResourceManager::instance().getString(QString(CAPTION_KEY)))
    , m_captionDirty(true)
    , m_commit(this, [this] { commitProperties(); })
{
    const double styled = StyleRegistry::instance().scaleFactor();
    m_scale = styled > 0 ? styled : 1;
    m_notesLbl = new QLabel(this);
    m_notesLbl->setObjectName(u"notesLbl"_s);
    m_notesLbl->setTextFormat(Qt::PlainText);
    StyleRegistry::instance().applyTextStyle(m_notesLbl, u"txt14Normal"_s);
    m_notesArea = new QTXTextArea(this);
    m_notesArea->setObjectName(u"notesArea"_s);
    m_notesArea->setInsets(AREA_INSETS);
    m_notesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StyleRegistry::instance().applyTextStyle(m_notesArea, u"text14Normal"_s);
    // The caption loaded in the initialiser list is already marked dirty, so this schedules the
    // pass that puts it in the label without a setter call.
    m_commit.invalidate();
}

// The new text is not compared with the old, so setting the same note again writes it over
// whatever the area holds.
void PerformNotesControl::setNotesText(const QString &text)
{
    if (text.isEmpty())
        return;
    m_notesText = text;
    m_notesDirty = true;
    EventTarget::announceChange(this, u"notesText"_s);
    m_commit.invalidate();
}

void PerformNotesControl::setNotesLblTxt(const QString &text)
{
    if (text.isEmpty())
        return;
    m_notesLblTxt = text;
    m_captionDirty = true;
    EventTarget::announceChange(this, u"notesLblTxt"_s);
    m_commit.invalidate();
}

void PerformNotesControl::setLblWidth(double width)
{
    if (!EventTarget::changeProperty(this, m_lblWidth, width, u"lblWidth"_s, m_widthDirty))
        return;
    m_commit.invalidate();
}

// Measures the text already in the label, so a caption still waiting for the properties pass does
// not count. Without a caption the width is 0.
int PerformNotesControl::captionWidth() const
{
    if (!m_notesLbl || m_notesLbl->text().isEmpty())
        return 0;
    return m_notesLbl->fontMetrics().horizontalAdvance(m_notesLbl->text()) + 2;
}

void PerformNotesControl::commitProperties()
{
    if (!m_notesLbl || !m_notesArea)
        return;
    if (m_notesDirty) {
        m_notesDirty = false;
        m_notesArea->setTextByProgram(m_notesText);
    }
    // The label must get its text before captionWidth measures it. A text 78 pixels wide gives a
    // column of 80 in place of the initial 50. A width set while the caption is still dirty is
    // replaced here, so a host's own width has to come after this pass.
    if (m_captionDirty) {
        m_captionDirty = false;
        m_notesLbl->setText(m_notesLblTxt);
        // The caption sets the column until the host hands a wider one.
        setLblWidth(captionWidth());
    }
    // Cleared after the caption step, because setLblWidth may have raised it; place below already
    // uses the new width.
    m_widthDirty = false;
    updateGeometry();
    place();
}

// Only the gap is scaled, not the column. A column of 80 at scale 1.5 puts the area at 95; without
// a caption it starts at 15.
int PerformNotesControl::areaLeft() const
{
    const bool hasCaption = m_notesLbl && !m_notesLbl->text().isEmpty();
    return (hasCaption ? qRound(m_lblWidth) : 0) + qRound(AREA_GAP * m_scale);
}

int PerformNotesControl::areaHeight(int areaWidth) const
{
    if (!m_notesArea)
        return 0;
    // The whole note shows, up to a few lines; a longer one scrolls.
    const int most = AREA_MAX_LINES * m_notesArea->fontMetrics().lineSpacing();
    return qMin(fittedTextHeight(*m_notesArea, areaWidth, AREA_INSETS), most);
}

int PerformNotesControl::heightForWidth(int width) const
{
    if (!m_notesArea)
        return 0;
    const int captionHeight = m_notesLbl ? m_notesLbl->sizeHint().height() : 0;
    // The taller of caption and area decides, so a short note never cuts off the caption.
    return qMax(captionHeight, areaHeight(width - areaLeft()));
}

QSize PerformNotesControl::sizeHint() const
{
    const int w = width() > 0 ? width() : 320;
    return {w, heightForWidth(w)};
}

void PerformNotesControl::place()
{
    if (!m_notesLbl || !m_notesArea)
        return;
    const int left = areaLeft();
    const int areaWidth = qMax(1, width() - left);
    const int h = areaHeight(areaWidth);
    // The label is at least as wide as its caption, even when the host sets a narrower column.
    m_notesLbl->setGeometry(0, 0, qMax(qRound(m_lblWidth), captionWidth()), m_notesLbl->sizeHint().height());
    m_notesArea->setGeometry(left, 0, areaWidth, h);
    // The height falls short of the fitted one only when the line limit applied, so a note that
    // fits shows no scroll bar.
    m_notesArea->setVerticalScrollBarPolicy(h < fittedTextHeight(*m_notesArea, areaWidth, AREA_INSETS)
            ? Qt::ScrollBarAsNeeded
            : Qt::ScrollBarAlwaysOff);
}

void PerformNotesControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void PerformNotesControl::paintEvent(QPaintEvent *)
{
    if (!m_notesArea)
        return;
    // The area is transparent: its frame and ground are drawn here.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xB5B5B5));
    painter.setBrush(QColor(0xFFFFFF));
    // Moving each edge in by half a pixel keeps the one-pixel outline within the area's rectangle.
    painter.drawRoundedRect(QRectF(m_notesArea->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void PerformNotesControl::destroy()
{
    m_notesText.clear();
    m_notesLblTxt.clear();
    for (QWidget *child :
        {static_cast<QWidget *>(m_notesLbl.data()), static_cast<QWidget *>(m_notesArea.data())})
        if (child) {
            // Hidden at once, since deleteLater removes the child only when control is back in the
            // event loop.
            child->hide();
            child->deleteLater();
        }
    m_notesLbl = nullptr;
    m_notesArea = nullptr;
    // With the area gone heightForWidth gives 0, so the parent layout is asked to measure again.
    updateGeometry();
    update();
}

} // namespace qtx

#include "moc_PerformNotesControl.cpp"
