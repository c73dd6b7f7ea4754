/*
 * Gives the tab bodies their shared state and the bubbling events through which the surrounding
 * screen follows them. Setting a visit or the change flag updates the member first and announces
 * it afterwards, so a listener that reads back sees the new value. The placeholder reuses the same
 * announcements.
 */
#include "submission/widgets/VisitTabBody.h"

#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "visit/VisitTabEvents.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

VisitTabBody::VisitTabBody(QWidget *parent)
    : QWidget(parent)
{ }

void VisitTabBody::setVisitNumber(const QString &visitNumber)
{
    // A new body holds an empty number, so setting an empty one first skips load() and only
    // announces.
    if (visitNumber != m_visitNumber) {
        // Stored before load(), so an override can read visitNumber().
        m_visitNumber = visitNumber;
        load();
    }
    announce(QString(VisitTabEvents::DATA_LOADED));
}

void VisitTabBody::setHasDataChanged(bool changed)
{
    // Announces on each call, even when the flag keeps its value; isDataEdited is left alone.
    m_hasDataChanged = changed;
    announce(QString(changed ? VisitTabEvents::ENABLE_SAVE_BUTTON : VisitTabEvents::DISABLE_SAVE_BUTTON));
}

void VisitTabBody::announce(const QString &type)
{
    // Bubbles, so ancestors can listen, and cannot be cancelled.
    Event event(type, true, false);
    EventTarget::dispatchEvent(this, event);
}

PlaceholderTabBody::PlaceholderTabBody(QWidget *parent)
    : VisitTabBody(parent)
{
    auto *column = new QVBoxLayout(this);
    // Equal stretches above and below keep the note vertically centred.
    column->addStretch(1);
    auto *note = new QLabel(ResourceManager::instance().getString(u"ShellPlaceholderNote"_s), this);
    note->setObjectName(u"placeholderNote"_s);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(note, u"text16HelveticaNormal"_s);
    column->addWidget(note);
    column->addStretch(1);
}

bool PlaceholderTabBody::save()
{
    // Listeners hear the success before the caller gets the return value.
    announce(QString(VisitTabEvents::SAVE_SUCCESSFUL));
    return true;
}

} // namespace qtx

#include "moc_VisitTabBody.cpp"
