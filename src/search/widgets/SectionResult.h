#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace qtx {

// A section hit of the older search box as a line of its own, for use
// outside a list: the section's name with the typed text marked in it. The
// mark is set once, the first time both the name and the typed text are
// known; later values are kept and shown unmarked.
class SectionResult : public QWidget
{
    Q_OBJECT

public:
    explicit SectionResult(QWidget *parent = nullptr);

    [[nodiscard]] const QString &seq() const { return m_seq; }
    void setSeq(const QString &seq) { m_seq = seq; }
    [[nodiscard]] const QString &sectionText() const { return m_sectionText; }
    void setSectionText(const QString &text);
    void setMatchingString(const QString &match);

    [[nodiscard]] QLabel *lblText() const { return m_lblText; }

private:
    void markOnce();

    QLabel *m_lblText = nullptr;
    QString m_seq;
    QString m_sectionText;
    QString m_matchingString;
    bool m_marked = false;
};

} // namespace qtx
