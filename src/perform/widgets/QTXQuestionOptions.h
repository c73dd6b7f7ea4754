#pragma once

#include "perform/QuestionRow.h"

#include <QList>
#include <QVariant>
#include <QWidget>

namespace qtx {

class QTXHomeActionItemLayout;
class QTXIconBtn;

// The row of evidence buttons of the question detail panel: camera,
// attachments (with their count), policies, predefined notes (with the
// count of chosen ones) and copy same, flowed left to right and wrapped.
// A button the question offers nothing for takes no part: hidden, width 0.
// Each tap bubbles a PerformEvent whose data is the bar; after every layout
// pass the bar takes the flow's height and sends the bubbling "layoutComplete".
class QTXQuestionOptions : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView LAYOUT_COMPLETE{"layoutComplete"};

    explicit QTXQuestionOptions(QWidget *parent = nullptr);

    [[nodiscard]] const SharedQuestionRow &data() const { return m_data; }
    void setData(const SharedQuestionRow &row) { m_data = row; }
    [[nodiscard]] int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index) { m_itemIndex = index; }
    [[nodiscard]] int itemWidth() const { return m_itemWidth; }
    void setItemWidth(int width);
    [[nodiscard]] int attachmentCount() const { return m_attachmentCount; }
    // Pushed to the button at every assignment, also an unchanged one.
    void setAttachmentCount(int count);
    [[nodiscard]] int pnCount() const { return m_pnCount; }
    void setPnCount(int count);
    [[nodiscard]] bool showPolicy() const { return m_showPolicy; }
    void setShowPolicy(bool show);
    [[nodiscard]] bool showPN() const { return m_showPN; }
    void setShowPN(bool show);
    [[nodiscard]] bool showCS() const { return m_showCS; }
    void setShowCS(bool show);
    [[nodiscard]] bool isBlank() const { return m_isBlank; }
    void setIsBlank(bool blank);

    // The question's attachments as re-read: their number into the row's
    // ATTACH_COUNT and onto the button ("0" and 0 without a list).
    void updateAttachments(const std::optional<QList<QVariantMap>> &rows);
    void updateItemLayout();

    [[nodiscard]] QTXIconBtn *cameraButton() const { return m_camera; }
    [[nodiscard]] QTXIconBtn *attachmentsButton() const { return m_attachments; }
    [[nodiscard]] QTXIconBtn *policyButton() const { return m_policy; }
    [[nodiscard]] QTXIconBtn *notesButton() const { return m_notes; }
    [[nodiscard]] QTXIconBtn *copySameButton() const { return m_copySame; }
    // The buttons that take part in the layout, in their order.
    [[nodiscard]] QList<QTXIconBtn *> shownButtons() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTXIconBtn *addButton(const QString &style, const QString &label, QLatin1StringView request);
    [[nodiscard]] bool takesPart(const QTXIconBtn *button) const;

    SharedQuestionRow m_data;
    int m_itemIndex = -1;
    int m_itemWidth = 0;
    int m_attachmentCount = -1;
    int m_pnCount = 0;
    bool m_showPolicy = true;
    bool m_showPN = true;
    bool m_showCS = true;
    bool m_isBlank = true;
    bool m_inPass = false;

    QTXHomeActionItemLayout *m_layout = nullptr;
    QTXIconBtn *m_camera = nullptr;
    QTXIconBtn *m_attachments = nullptr;
    QTXIconBtn *m_policy = nullptr;
    QTXIconBtn *m_notes = nullptr;
    QTXIconBtn *m_copySame = nullptr;
};

} // namespace qtx
