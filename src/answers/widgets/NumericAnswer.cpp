/*
 * Keeps a number field with step buttons and reports the field's text as the answer. An initial
 * answer is parsed into m_value, and attachSkin writes it to the field at the first commit. After
 * that, typing, stepping and focusing the field each set m_changed, while m_value is left alone.
 */
#include "answers/widgets/NumericAnswer.h"

#include "answers/StepperArithmetic.h"
#include "answers/widgets/NumericAnswerSkin.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXFramedTextInput.h"
#include "platform/core/NumberText.h"
#include "platform/ui/StyleRegistry.h"

#include <QEvent>

#include <cmath>

using namespace Qt::StringLiterals;

namespace qtx {

NumericAnswer::NumericAnswer(QWidget *parent)
    : QWidget(parent)
    , m_commit(this, [this] { attachSkin(); })
{
    // The stepper's minus, number and plus keep their order in every language.
    setLayoutDirection(Qt::LeftToRight);
    m_commit.invalidate();
}

NumericAnswer::~NumericAnswer() = default;

void NumericAnswer::prepareQuestion(const QString &)
{ }

void NumericAnswer::setSectionQuestionSeq(const QString &)
{ }

void NumericAnswer::setInitialAnswer(const QString &answer)
{
    // Text that does not read as a number leaves the earlier value in place.
    if (const std::optional<double> value = StepperArithmetic::initialValue(answer))
        m_value = *value;
}

QVariantMap NumericAnswer::evaluateAnswer() const
{
    return {{QString(ANSWER), m_skin ? m_skin->txtValue()->text() : QString()}};
}

void NumericAnswer::attachSkin()
{
    // Later commits stop here, so the typed text survives and no signal is connected twice.
    if (m_skin)
        return;
    m_skin = new NumericAnswerSkin(this);
    m_skin->setObjectName(u"numericAnswerSkin"_s);
    m_skin->setGeometry(rect());
    QTXFramedTextInput *field = m_skin->txtValue();
    if (!std::isnan(m_value))
        field->setText(NumberText::toText(m_value));
    field->installEventFilter(this);
    // textEdited is not emitted for setText, so filling in the initial answer does not count as a
    // change; step() sets the flag itself.
    connect(field, &QLineEdit::textEdited, this, [this] { m_changed = true; });
    connect(m_skin->btnIncrement(), &QAbstractButton::pressed, this, [this] { step(true); });
    connect(m_skin->btnDecrement(), &QAbstractButton::pressed, this, [this] { step(false); });
    m_skin->show();
}

void NumericAnswer::step(bool up)
{
    m_changed = true;
    QTXFramedTextInput *field = m_skin->txtValue();
    field->setText(
        up ? StepperArithmetic::increment(field->text()) : StepperArithmetic::decrement(field->text()));
}

bool NumericAnswer::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the field already counts as a change, even if nothing is typed. The event is passed
    // on, so the field still gets its focus.
    if (m_skin && watched == m_skin->txtValue() && event->type() == QEvent::FocusIn)
        m_changed = true;
    return QWidget::eventFilter(watched, event);
}

void NumericAnswer::resizeEvent(QResizeEvent *)
{
    if (m_skin)
        m_skin->setGeometry(rect());
}

QSize NumericAnswer::sizeHint() const
{
    const int h = qRound(50 * StyleRegistry::instance().scaleFactor());
    return {4 * h, h};
}

} // namespace qtx

#include "moc_NumericAnswer.cpp"
