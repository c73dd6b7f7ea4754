#include "controls/widgets/QTXFormTiLabelled.h"

#include "controls/SearchCondition.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>

namespace qtx {

using namespace Qt::StringLiterals;

QTXFormTiLabelled::QTXFormTiLabelled(QWidget *parent)
    : QTXTiFormItem(parent)
{
    const double s = StyleRegistry::instance().number(styleName(), u"scaleFactor"_s, 0);
    m_captionScale = s != 0 ? s : 1;
}

void QTXFormTiLabelled::setLblTxt(const QString &text)
{
    if (!EventTarget::changeProperty(this, m_lblTxt, text, u"lblTxt"_s, m_lblTxtDirty))
        return;
    invalidateProperties();
}

void QTXFormTiLabelled::setTypeComp(const QString &tag)
{
    EventTarget::changeProperty(this, m_typeComp, tag, u"typeComp"_s);
}

QLabel *QTXFormTiLabelled::captionLabel()
{
    createChildren();
    return m_caption;
}

void QTXFormTiLabelled::createChildren()
{
    if (childrenCreated())
        return;
    QTXTiFormItem::createChildren();
    m_caption = new QLabel(this);
    m_caption->setTextFormat(Qt::PlainText);
    // Black, in the field's own text style, so a screen's style name reaches the caption.
    const StyleRegistry &styles = StyleRegistry::instance();
    m_caption->setFont(styles.font(styles.text(styleName(), u"lblStyleName"_s, styleName())));
    QPalette p = m_caption->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    m_caption->setPalette(p);
    // Its text from the start, so the first measurement is of the text it will show.
    m_caption->setText(captionText());
    m_caption->show();
    setTextTop(32 * AuditConstants::APP_SCALE_FACTOR());
}

void QTXFormTiLabelled::commitProperties()
{
    QTXTiFormItem::commitProperties();
    if (std::exchange(m_lblTxtDirty, false)) {
        // The marker is decided here: a later change of required leaves the caption as it is.
        const QString shown = captionText();
        if (shown != m_caption->text()) {
            m_caption->setText(shown);
            hintChanged();
        }
    }
    nativeInput()->setEchoMode(isPassword() ? QLineEdit::Password : QLineEdit::Normal);
}

QString QTXFormTiLabelled::captionText() const
{
    return required() ? m_lblTxt + u'*' : m_lblTxt;
}

int QTXFormTiLabelled::captionHeight() const
{
    return m_caption ? m_caption->sizeHint().height() : 0;
}

int QTXFormTiLabelled::fieldTop() const
{
    return captionHeight() + qRound(5 * m_captionScale);
}

int QTXFormTiLabelled::measuredFieldHeight() const
{
    const int group = QTXTiFormItem::measuredFieldHeight();
    if (isAndroid())
        return group;
    // Never less than the error line and the input need, whatever the caption's font.
    return qMax(2 * captionHeight() + inputHeight(), group);
}

void QTXFormTiLabelled::placeChildren()
{
    QTXTiFormItem::placeChildren();
    if (m_caption)
        m_caption->setGeometry(0, 0, width(), captionHeight());
}

QString QTXFormTiLabelled::getSqlClause() const
{
    return SearchCondition::forText(table(), field(), text(), matchExact).clause();
}

QList<SearchParameter> QTXFormTiLabelled::getSearchParameters() const
{
    return SearchCondition::forText(table(), field(), text(), matchExact).parameters();
}

} // namespace qtx

#include "moc_QTXFormTiLabelled.cpp"
