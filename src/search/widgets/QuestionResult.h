#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace qtx {

// A question hit of the older search box as a line of its own, for use
// outside a list: in a row the name of its section (shown once a section
// name is given), its display id and its text, the typed text marked in the
// id and in the text. Each mark is set once, the first time its value and
// the typed text are both known; later values are kept and shown unmarked.
class QuestionResult : public QWidget
{
    Q_OBJECT

public:
    // The line's height, as the lists that place such lines measure it.
    static constexpr int MEASURED_HEIGHT = 50;

    explicit QuestionResult(QWidget *parent = nullptr);

    [[nodiscard]] const QString &seq() const { return m_seq; }
    void setSeq(const QString &seq) { m_seq = seq; }
    void setQuestionText(const QString &text);
    void setQuestionNumberText(const QString &number);
    void setSectionText(const QString &text);
    void setMatchingString(const QString &match);
    [[nodiscard]] int getMeasurements() const { return MEASURED_HEIGHT; }

    [[nodiscard]] QWidget *grpSectionName() const { return m_grpSectionName; }
    [[nodiscard]] QLabel *lblSec() const { return m_lblSec; }
    [[nodiscard]] QLabel *lblNumber() const { return m_lblNumber; }
    [[nodiscard]] QLabel *lblText() const { return m_lblText; }

private:
    void markOnce();

    QWidget *m_grpSectionName = nullptr;
    QLabel *m_lblSec = nullptr;
    QLabel *m_lblNumber = nullptr;
    QLabel *m_lblText = nullptr;
    QString m_seq;
    QString m_questionText;
    QString m_numberText;
    QString m_matchingString;
    bool m_textMarked = false;
    bool m_numberMarked = false;
};

} // namespace qtx
