#pragma once

#include "perform/AttachmentVO.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace qtx {

// The first-generation attachments pane: the header "Attachments" and one
// line per attachment name. A line only shows the name; a tap does nothing.
class QuestionAttachmentsComp : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView HEADER_TEXT{"Attachments"};

    explicit QuestionAttachmentsComp(QWidget *parent = nullptr);

    [[nodiscard]] const QList<AttachmentVO> &attachmentsData() const { return m_attachmentsData; }
    void setAttachmentsData(const QList<AttachmentVO> &items);
    [[nodiscard]] const QString &questionSeq() const { return m_questionSeq; }
    void setQuestionSeq(const QString &seq);

    [[nodiscard]] QLabel *header() const { return m_header; }
    [[nodiscard]] QList<QLabel *> lines() const { return m_lines; }

    void destroy() { }

private:
    void rebuild();

    QList<AttachmentVO> m_attachmentsData;
    QString m_questionSeq;
    QLabel *m_header = nullptr;
    QList<QLabel *> m_lines;
    QVBoxLayout *m_column = nullptr;
};

} // namespace qtx
