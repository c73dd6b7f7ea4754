/*
 * Passes type and flags to the base event; senders fill the fields afterwards.
 */
#include "sync/DownloadEvent.h"

using namespace Qt::StringLiterals;

namespace qtx {

DownloadEvent::DownloadEvent(const QString &type, bool bubbles, bool cancelable)
    : Event(type, bubbles, cancelable)
{ }

DownloadEvent::~DownloadEvent() = default;

} // namespace qtx
