/*
 * Shows one question as a row of section, number and text, with the typed text marked in the last
 * two. The setters may be called in any order: those for number, text and match each end in
 * markOnce(), which marks a label as soon as both its value and the match are known.
 */
#include "search/widgets/QuestionResult.h"

#include "platform/ui/StyleRegistry.h"
#include "search/widgets/HighlightMatchUtil.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QLabel *makeLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    HighlightMatchUtil::prepare(label);
    StyleRegistry::instance().applyTextStyle(label, u"text14Normal"_s);
    return label;
}
} // namespace

QuestionResult::QuestionResult(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    const double scale = StyleRegistry::instance().scaleFactor();
    // A scale of zero or less counts as 1, giving a gap of 8; a scale of 1.5 gives 12.
    const int gap = qRound(8 * (scale > 0 ? scale : 1));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    m_grpSectionName = new QWidget(this);
    m_grpSectionName->setObjectName(u"grpSectionName"_s);
    auto *section = new QHBoxLayout(m_grpSectionName);
    section->setContentsMargins(0, 0, 0, 0);
    m_lblSec = makeLabel(m_grpSectionName, u"lblSec"_s);
    section->addWidget(m_lblSec);
    // Shown only once the line is told its section.
    m_grpSectionName->hide();
    m_lblNumber = makeLabel(this, u"lblNumber"_s);
    m_lblText = makeLabel(this, u"lblText"_s);
    row->addWidget(m_grpSectionName);
    row->addWidget(m_lblNumber);
    // The stretch gives the question's text the width the other two leave over.
    row->addWidget(m_lblText, 1);
}

void QuestionResult::setQuestionText(const QString &text)
{
    m_questionText = text;
    // The plain text goes in first, so that a mark made by markOnce() is applied on top of it.
    HighlightMatchUtil::showText(m_lblText, text);
    markOnce();
}

void QuestionResult::setQuestionNumberText(const QString &number)
{
    m_numberText = number;
    HighlightMatchUtil::showText(m_lblNumber, number);
    markOnce();
}

// The section is never marked. The tooltip repeats the name for when the label has too little
// room.
void QuestionResult::setSectionText(const QString &text)
{
    HighlightMatchUtil::showText(m_lblSec, text);
    m_lblSec->setToolTip(text);
    m_grpSectionName->show();
}

void QuestionResult::setMatchingString(const QString &match)
{
    m_matchingString = match;
    markOnce();
}

// Number and text have separate flags, as they may arrive at different times. An empty value does
// not use up its flag: with the match set first, an empty number is passed over and a following
// "12" is marked. A later "13" is then shown plain.
void QuestionResult::markOnce()
{
    if (m_matchingString.isEmpty())
        return;
    if (!m_numberMarked && !m_numberText.isEmpty()) {
        m_numberMarked = true;
        HighlightMatchUtil::highlightMatchesForControl(m_lblNumber, m_matchingString, m_numberText);
    }
    if (!m_textMarked && !m_questionText.isEmpty()) {
        m_textMarked = true;
        HighlightMatchUtil::highlightMatchesForControl(m_lblText, m_matchingString, m_questionText);
    }
}

} // namespace qtx

#include "moc_QuestionResult.cpp"
