#include "sync/DownloadEvent.h"

using namespace Qt::StringLiterals;

namespace qtx {

const QString DownloadEvent::PROGRESS = u"DownloadProgress"_s;
const QString DownloadEvent::COMPLETE = u"DownloadComplete"_s;
const QString DownloadEvent::ERROR = u"DownloadError"_s;

DownloadEvent::DownloadEvent(const QString &type, bool bubbles, bool cancelable)
    : Event(type, bubbles, cancelable)
{ }

DownloadEvent::~DownloadEvent() = default;

} // namespace qtx
