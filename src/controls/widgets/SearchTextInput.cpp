/*
 * Joins a text field to a text condition on one column. The skin owns the visible parts, and the
 * line edit inside it is the sole store of the text, which text() and condition() read afresh on
 * each call. Changes to text, prompt or enabled state lead to the skin's updateState, and a new
 * style name leads to stylesChanged.
 */
#include "controls/widgets/SearchTextInput.h"

#include "controls/SearchCondition.h"
#include "controls/widgets/SearchTextInputSkin.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qtx {

SearchTextInput::SearchTextInput(QWidget *parent)
    : QWidget(parent)
{
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    m_skin = new SearchTextInputSkin(this);
    fill->addWidget(m_skin);
    // Focus given to this widget goes on to the line edit, so callers need not know about the
    // skin.
    setFocusProxy(m_skin->textDisplay());
    // Typing and setText both emit textChanged, so the prompt comes and goes with either.
    connect(m_skin->textDisplay(), &QLineEdit::textChanged, m_skin, &SearchTextInputSkin::updateState);
}

SearchTextInput::~SearchTextInput() = default;

void SearchTextInput::setLabel(const QString &label)
{
    m_label = label;
    m_skin->labelDisplay()->setText(label);
}

QString SearchTextInput::text() const
{
    return m_skin->textDisplay()->text();
}

void SearchTextInput::setText(const QString &text)
{
    m_skin->textDisplay()->setText(text);
}

void SearchTextInput::setPrompt(const QString &prompt)
{
    m_prompt = prompt;
    m_skin->updateState();
}

void SearchTextInput::setStyleName(const QString &name)
{
    m_styleName = name;
    m_skin->stylesChanged();
}

QLineEdit *SearchTextInput::textDisplay() const
{
    return m_skin->textDisplay();
}

SearchCondition SearchTextInput::condition() const
{
    // Clause and parameters both come from here, so the same text and matchExact must still hold
    // when the second is fetched.
    return SearchCondition::forText(table(), field(), text(), matchExact);
}

QString SearchTextInput::getSqlClause() const
{
    return condition().clause();
}

QList<SearchParameter> SearchTextInput::getSearchParameters() const
{
    return condition().parameters();
}

void SearchTextInput::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        m_skin->updateState();
}

} // namespace qtx

#include "moc_SearchTextInput.cpp"
