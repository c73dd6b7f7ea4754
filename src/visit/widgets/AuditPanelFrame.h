#pragma once

#include <QString>

#include <functional>

class QLabel;
class QObject;
class QVBoxLayout;
class QWidget;

namespace qtx {

class DatabaseTransactionManager;
class DatabaseTransactionManagerEvent;
class QTXActionButton;
class QTXTAFormItem;
class Transaction;
class VerticalStyleableTextField;

// The common frame of the audit note and attempted-audit panels: a caption
// tab beside a text area, a red message line hidden until needed, and the
// two buttons of the panel (the first confirms, the second cancels).
struct AuditPanelFrame {
    VerticalStyleableTextField *caption = nullptr;
    QTXTAFormItem *area = nullptr;
    QLabel *message = nullptr;
    QTXActionButton *confirm = nullptr;
    QTXActionButton *cancel = nullptr;
    QVBoxLayout *column = nullptr;

    // Lays the parts out on the panel; `above` is placed before the text area when given.
    static AuditPanelFrame build(
        QWidget *panel, const QString &caption, const QString &confirmLabel, QWidget *above = nullptr);

    // Queues the panel's one write and hands the end of its run to `done`, once.
    static void write(DatabaseTransactionManager *queue, QObject *panel, const Transaction &transaction,
        const std::function<void(const DatabaseTransactionManagerEvent &)> &done);
};

} // namespace qtx
