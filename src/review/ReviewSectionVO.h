#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace qtx {

// One row of a review question tab: a section band, or a question listed
// under that band with its row exactly as the question statement gave it.
struct ReviewSectionVO {
    static constexpr QLatin1StringView DATA_TYPE_SECTION{"section"};
    static constexpr QLatin1StringView DATA_TYPE_QUESTION{"question"};

    QString sectionSeq;
    QString secDSPID;
    QString sectionText;
    QString inType;
    // Absent on a band, so a band can never be mistaken for a question.
    std::optional<QVariantMap> sectionData;

    [[nodiscard]] bool isBand() const { return !sectionData.has_value(); }

    // Lets a reused list row tell a new item from the one it shows.
    friend bool operator==(const ReviewSectionVO &, const ReviewSectionVO &) = default;
};

} // namespace qtx
