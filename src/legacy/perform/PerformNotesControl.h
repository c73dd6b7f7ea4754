#pragma once

#include "controls/widgets/QTXTextArea.h"
#include "platform/ui/CommitScheduler.h"

#include <QLabel>
#include <QLatin1StringView>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace qtx {

// The information-note pane of the first-generation question row: a caption
// and, beside it, a text area with the question's information note. Texts
// and the caption column's width reach the children at the next properties
// pass; the note read back is the one last set, never what was typed.
class PerformNotesControl : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView CAPTION_KEY{"AuditPerformInformationNotesTitleLabel"};

    explicit PerformNotesControl(QWidget *parent = nullptr);

    [[nodiscard]] const QString &notesText() const { return m_notesText; }
    // An empty text is ignored, so the note shown stays.
    void setNotesText(const QString &text);
    [[nodiscard]] const QString &notesLblTxt() const { return m_notesLblTxt; }
    void setNotesLblTxt(const QString &text);
    [[nodiscard]] double lblWidth() const { return m_lblWidth; }
    void setLblWidth(double width);

    [[nodiscard]] QLabel *notesLbl() const { return m_notesLbl; }
    [[nodiscard]] QTXTextArea *notesArea() const { return m_notesArea; }
    // The caption's own width on one line.
    [[nodiscard]] int captionWidth() const;

    void destroy();
    void validateNow() { m_commit.validateNow(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void commitProperties();
    void place();
    [[nodiscard]] int areaLeft() const;
    [[nodiscard]] int areaHeight(int areaWidth) const;

    QString m_notesText;
    QString m_notesLblTxt;
    double m_lblWidth = 50;
    bool m_notesDirty = false;
    bool m_captionDirty = false;
    bool m_widthDirty = false;
    double m_scale = 1;
    QPointer<QLabel> m_notesLbl;
    QPointer<QTXTextArea> m_notesArea;
    CommitScheduler m_commit;
};

} // namespace qtx
