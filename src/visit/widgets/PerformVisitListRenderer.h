#pragma once

#include <QList>
#include <QVariantMap>
#include <QWidget>

class QLabel;

namespace qtx {

class QTXActionButton;
class QTXHomeActionItemLayout;

// One audit of the Audits tab: its number, type and completion flag, and the
// seven buttons of the audit's work. Each tap becomes a bubbling event that
// the perform-visit screen handles, reading the audit from the event's target.
class PerformVisitListRenderer : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView ITEM_SELECT{"itemSelect"};
    static constexpr QLatin1StringView PERFORM_AUDIT{"performAudit"};
    static constexpr QLatin1StringView REVIEW_AUDIT{"reviewAudit"};
    static constexpr QLatin1StringView VIEW_ADD_ATTACHMENTS{"viewAddAttachments"};
    static constexpr QLatin1StringView VIEW_ADD_NOTES{"viewAddNotes"};
    // Attempted's event, named so by every host.
    static constexpr QLatin1StringView MARK_COMPLETED{"markCompleted"};
    static constexpr QLatin1StringView GEN_REPORT{"genReport"};
    static constexpr QLatin1StringView GEN_NC_FORM{"genNCForm"};

    explicit PerformVisitListRenderer(QWidget *parent = nullptr);

    [[nodiscard]] const QVariantMap &data() const { return m_data; }
    // No data changes nothing; any other row sets every text and state anew.
    void setData(const QVariantMap &data);

    // The width of the buttons follows the application's width and orientation.
    void updateItemLayout();

    [[nodiscard]] QLabel *numberLabel() const { return m_number; }
    [[nodiscard]] QLabel *detailsLabel() const { return m_details; }
    // In the order of the row: Perform, Review, Attachments, Notes, Attempted, Report, NC Form.
    [[nodiscard]] const QList<QTXActionButton *> &buttons() const { return m_buttons; }
    [[nodiscard]] QTXActionButton *button(const QString &event) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void send(const QString &type);

    QVariantMap m_data;
    QLabel *m_number = nullptr;
    QLabel *m_details = nullptr;
    QWidget *m_buttonArea = nullptr;
    QTXHomeActionItemLayout *m_flow = nullptr;
    QList<QTXActionButton *> m_buttons;
    bool m_selected = false;
};

} // namespace qtx
