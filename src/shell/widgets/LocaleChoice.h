#pragma once

#include <QStringList>

namespace qtx {

// Where the application's language is chosen (start-up from the stored user,
// the activation screen, the settings screen): the texts looked up from now on
// and the reading direction both follow the chain's first locale.
class LocaleChoice
{
public:
    static void choose(const QStringList &chain);
};

} // namespace qtx
