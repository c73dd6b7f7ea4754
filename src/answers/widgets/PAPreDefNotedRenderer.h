#pragma once

#include "answers/widgets/PredefinedNoteRow.h"
#include "controls/widgets/QTXListItemRenderer.h"

class QLabel;

namespace qtx {

class MaterialCheckBox;
class QTXFormLabelledROTA;

// A row of the predefined-notes checklist: the check box, the note's text
// and under it the read-only "Notes" box with the note's additional text.
// A tap on the box sends "itemClicked"; a tap on the check box flips the
// note's choice and tells the pane through `toggled`.
class PAPreDefNotedRenderer : public QTXListItemRenderer
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView ITEM_CLICKED{"itemClicked"};

    explicit PAPreDefNotedRenderer(QWidget *parent = nullptr);

    [[nodiscard]] SharedNoteRow note() const;
    void updateNotesData(const QString &text);

    [[nodiscard]] MaterialCheckBox *checkBox() const { return m_check; }
    [[nodiscard]] QLabel *noteLabel() const { return m_label; }
    [[nodiscard]] QTXFormLabelledROTA *notesBox() const { return m_notes; }

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void toggled(bool selected);

protected:
    void dataChanged() override;
    void itemIndexChanged() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeParts(int width);
    [[nodiscard]] int pad() const;
    [[nodiscard]] int notesHeight() const;

    MaterialCheckBox *m_check = nullptr;
    QLabel *m_label = nullptr;
    QTXFormLabelledROTA *m_notes = nullptr;
    double m_scale = 1;
};

} // namespace qtx
