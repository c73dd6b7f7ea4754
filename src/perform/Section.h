#pragma once

#include "perform/AuditElement.h"

#include <QList>
#include <QVariantMap>

namespace qtx {

// One audit section as the perform screens show it: its display id and name,
// its position in the section list, its answer counts, its status colours and
// the question rows its status walk read.
class Section : public AuditElement
{
    Q_OBJECT

public:
    static constexpr quint32 WHITE = 0xFFFFFF;
    static constexpr QLatin1StringView IS_SELECTED_CHANGE{"isSelectedChange"};
    static constexpr QLatin1StringView DESC_SELECTED_CHANGE{"descSelectedChange"};

    explicit Section(QObject *parent = nullptr);

    // Copies SEQ, SEC_DSP_ID, SECTION_NAME and NA_FLG of a section row; a
    // column that is absent or empty leaves the field as it was.
    void gatherSectionInfoFromElement(const QVariantMap &row);

    // "SEC_DSP_ID: name", or the name alone without a display id.
    [[nodiscard]] QString displayName() const;

    // Observable: a real change announces "isSelectedChange" / "descSelectedChange".
    [[nodiscard]] bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    [[nodiscard]] bool descSelected() const { return m_descSelected; }
    void setDescSelected(bool selected);

    QString sectionNumber;
    int sectionIndex = 0;
    // Empty, or the one counts row of the per-section counter.
    QList<QVariantMap> sectionInfo;
    quint32 barColorTop = WHITE;
    quint32 barColorBottom = WHITE;
    QList<QVariantMap> questions;
    bool useTablePresentation = false;

private:
    bool m_isSelected = false;
    bool m_descSelected = false;
};

} // namespace qtx
