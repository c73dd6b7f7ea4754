/*
 * Lays out and paints the caption and field of a SearchTextInput. stylesChanged reads colours,
 * border and paddings from the StyleRegistry, while updateState derives the state from the owner's
 * prompt, text and enabled flag, and creates or deletes the prompt label to match. Both end up in
 * layoutField, which places text and prompt on the same rectangle. The field is a plain QWidget
 * whose resize and paint events are handled through an event filter.
 */
#include "controls/widgets/SearchTextInputSkin.h"

#include "controls/widgets/SearchTextInput.h"
#include "platform/ui/StyleRegistry.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace qtx {

using namespace Qt::StringLiterals;

SearchTextInputSkin::SearchTextInputSkin(SearchTextInput *owner)
    : QWidget(owner)
    , m_owner(owner)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(u"labelDisplay"_s);
    m_label->setTextFormat(Qt::PlainText);
    row->addWidget(m_label);
    m_field = new QWidget(this);
    m_field->setObjectName(u"field"_s);
    m_field->setMinimumHeight(28);
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    m_text = new QLineEdit(m_field);
    m_text->setObjectName(u"textDisplay"_s);
    m_text->setFrame(false);
    // The field's own background shows through.
    QPalette p = m_text->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    m_text->setPalette(p);
    // This needs the field and line edit built above. The owner is still in its constructor here:
    // its style name is already initialised, but its pointer to this skin is not yet set.
    stylesChanged();
}

void SearchTextInputSkin::stylesChanged()
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const QString style = m_owner->styleName().isEmpty() ? u"SearchTextInput"_s : m_owner->styleName();
    const QVariant visible = styles.value(style, u"borderVisible"_s);
    // A style that does not mention borderVisible gets a border; just an explicit false value
    // hides it.
    m_borderVisible = !visible.isValid() || visible.toBool();
    m_borderColor = styles.color(style, u"borderColor"_s, QColor(0xB7BABC));
    m_borderColor.setAlphaF(float(styles.number(style, u"borderAlpha"_s, 1)));
    m_background = styles.color(style, u"contentBackgroundColor"_s, Qt::white);
    const QMargins padding(int(styles.number(style, u"paddingLeft"_s, 3)),
        int(styles.number(style, u"paddingTop"_s, 2)), int(styles.number(style, u"paddingRight"_s, 3)),
        int(styles.number(style, u"paddingBottom"_s, 2)));
    if (m_text->textMargins() != padding)
        m_text->setTextMargins(padding);
    if (m_prompt && m_prompt->contentsMargins() != padding)
        m_prompt->setContentsMargins(padding);
    layoutField();
    m_field->update();
}

void SearchTextInputSkin::updateState()
{
    // The prompt needs both a prompt string and an empty text; a single typed space already
    // removes it.
    const bool withPrompt = !m_owner->prompt().isEmpty() && m_text->text().isEmpty();
    const bool enabled = m_owner->isEnabled();
    m_state = enabled ? (withPrompt ? NORMAL_WITH_PROMPT : NORMAL)
                      : (withPrompt ? DISABLED_WITH_PROMPT : DISABLED);
    if (withPrompt && !m_prompt) {
        m_prompt = new QLabel(m_field);
        m_prompt->setObjectName(u"promptDisplay"_s);
        m_prompt->setTextFormat(Qt::PlainText);
        // The label lies over the line edit, so clicks have to pass through it for the text to
        // take the cursor.
        m_prompt->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_prompt->setContentsMargins(m_text->textMargins());
        QPalette p = m_prompt->palette();
        p.setColor(QPalette::WindowText, QColor(0x999999));
        m_prompt->setPalette(p);
        m_prompt->show();
    } else if (!withPrompt && m_prompt) {
        delete m_prompt;
        // layoutField and stylesChanged test this pointer, so it must not outlive the label.
        m_prompt = nullptr;
    }
    if (m_prompt)
        m_prompt->setText(m_owner->prompt());
    if (enabled) {
        setGraphicsEffect(nullptr);
    } else if (!graphicsEffect()) {
        auto *dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.5);
        setGraphicsEffect(dim);
    }
    // A prompt label created above has no geometry until this call.
    layoutField();
}

void SearchTextInputSkin::layoutField()
{
    // With a border, a field of 200 by 28 leaves 198 by 26 for the text, starting at (1, 1);
    // without one, the text fills the field.
    const int inset = m_borderVisible ? 1 : 0;
    const QRect inner = m_field->rect().adjusted(inset, inset, -inset, -inset);
    m_text->setGeometry(inner);
    if (m_prompt)
        m_prompt->setGeometry(inner);
}

void SearchTextInputSkin::paintField()
{
    QPainter p(m_field);
    const QRect area = m_field->rect();
    if (m_borderVisible) {
        // The shadow: a line of grey under the top edge.
        p.fillRect(area, m_borderColor);
        // The border is what remains of the full fill once the background covers all but the
        // outermost pixel on each side.
        p.fillRect(area.adjusted(1, 1, -1, -1), m_background);
        p.fillRect(QRect(1, 1, area.width() - 2, 1), QColor(0, 0, 0, 20));
    } else {
        p.fillRect(area, m_background);
    }
}

bool SearchTextInputSkin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::Resize)
            layoutField();
        else if (event->type() == QEvent::Paint) {
            // Painting on m_field is allowed here because its paint event is being delivered;
            // returning true then keeps the event from the field's own handler. A resize is passed
            // on after the layout.
            paintField();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qtx

#include "moc_SearchTextInputSkin.cpp"
