#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace qtx {

// A longer text the user cannot edit, in the frame of the editable text
// areas: its first ten wrapped lines on white, in a label 90% of the item's
// width and at least 80 × scale high.
class QTXReadOnlyTA : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MAX_LINES = 10;

    explicit QTXReadOnlyTA(QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }
    // A null text is kept as "".
    void setText(const QString &text);

    [[nodiscard]] QLabel *notesTA() const { return m_notesTA; }
    // The text as the label shows it: at most ten lines, broken to the label's width.
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] QRectF frameRect() const;
    void invalidateProperties() { m_commit.invalidate(); }
    void validateNow() { m_commit.validateNow(); }

protected:
    virtual void commitProperties();
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    [[nodiscard]] QVBoxLayout *stack() const { return m_stack; }
    [[nodiscard]] static double scale();
    // Where the label's left edge goes: far enough in that the frame, ten
    // pixels to its left, stays inside the item.
    virtual int labelLeft() const { return 10; }
    // Room a subclass keeps above the label for a caption of its own.
    virtual int captionRoom() const { return 0; }
    void placeLabel();

private:
    void refreshLabel();

    QString m_text;
    bool m_textSet = false;
    QVBoxLayout *m_stack = nullptr;
    QLabel *m_notesTA = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
