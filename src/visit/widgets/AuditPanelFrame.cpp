/*
 * Gives audit panels their shared layout and their single database write. build() makes the
 * widgets as children of the panel and returns plain pointers to them, so the panel owns the parts
 * and the struct may be copied freely but is of use only while the panel lives. write() listens
 * for the end of the queue's run before it adds the transaction, then passes the result on.
 */
#include "visit/widgets/AuditPanelFrame.h"

#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXTAFormItem.h"
#include "controls/widgets/VerticalStyleableTextField.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

AuditPanelFrame AuditPanelFrame::build(
    QWidget *panel, const QString &caption, const QString &confirmLabel, QWidget *above)
{
    const double scale = AuditConstants::APP_SCALE_FACTOR();
    // Lengths follow the app's scale: at a factor of 1.5 the margin becomes 30 and the spacing 15.
    const int pad = qRound(20 * scale);
    AuditPanelFrame frame;
    // A child widget does not paint its Window colour by default, so the white set below would not
    // show without this.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);

    frame.column = new QVBoxLayout(panel);
    frame.column->setContentsMargins(pad, pad, pad, pad);
    frame.column->setSpacing(qRound(10 * scale));
    if (above)
        frame.column->addWidget(above);

    auto *areaRow = new QHBoxLayout;
    areaRow->setSpacing(0);
    frame.caption = new VerticalStyleableTextField(panel);
    frame.caption->setObjectName(u"taLbl"_s);
    frame.caption->setLblTxt(caption);
    frame.caption->setBgColor(qRgb(0x3C, 0x9A, 0xCF));
    frame.caption->setLblColor(qRgb(0xFF, 0xFF, 0xFF));
    areaRow->addWidget(frame.caption);
    frame.area = new QTXTAFormItem(panel);
    frame.area->setObjectName(u"txtArea"_s);
    areaRow->addWidget(frame.area, 1);
    // The stretch of 1 gives the spare height to the text area; the message and the buttons keep
    // their own.
    frame.column->addLayout(areaRow, 1);

    frame.message = new QLabel(panel);
    frame.message->setObjectName(u"lblMessage"_s);
    frame.message->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(frame.message, u"text12HelveticaNormalRed"_s);
    frame.message->hide();
    frame.column->addWidget(frame.message);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    frame.confirm = new QTXActionButton(confirmLabel, panel);
    frame.confirm->setObjectName(u"confirmButton"_s);
    frame.cancel = new QTXActionButton(u"Cancel"_s, panel);
    frame.cancel->setObjectName(u"cancelButton"_s);
    buttons->addWidget(frame.confirm);
    buttons->addWidget(frame.cancel);
    frame.column->addLayout(buttons);
    return frame;
}

void AuditPanelFrame::write(DatabaseTransactionManager *queue, QObject *panel, const Transaction &transaction,
    const std::function<void(const DatabaseTransactionManagerEvent &)> &done)
{
    const QString type(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE);
    EventTarget::listen<DatabaseTransactionManagerEvent>(
        queue, type, panel, [queue, panel, type, done](DatabaseTransactionManagerEvent &end) {
            // Taken off before done() runs, so a further write started from done() does not lose
            // the listener it has just added.
            EventTarget::removeEventListeners(queue, type, panel);
            done(end);
        });
    queue->addTransaction(transaction);
}

} // namespace qtx
