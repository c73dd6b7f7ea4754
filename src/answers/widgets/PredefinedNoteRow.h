#pragma once

#include <QMetaType>
#include <QVariantMap>

#include <memory>

namespace qtx {

// One offered note as the checklist shows it: the row of the offered-notes
// query with "isSelected". The pane and its list row share the one object,
// so a tick or an edited text is what the next save writes.
using SharedNoteRow = std::shared_ptr<QVariantMap>;

} // namespace qtx

Q_DECLARE_METATYPE(qtx::SharedNoteRow)
