/*
 * Supplies the fixed table that pairs each interface language's label with its locale and its
 * value.
 */
#include "enrolment/InterfaceLanguages.h"

using namespace Qt::StringLiterals;

namespace qtx {

const QList<InterfaceLanguage> &interfaceLanguages()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const QList<InterfaceLanguage> table{
        {u"English", "en_US"_L1, "ENGLISH"_L1},
        {u"Espa\u00f1ol", "es_ES"_L1, "SPANISH"_L1},
        {u"Japanese", "ja_JP"_L1, "JAPANESE"_L1},
        {u"Korean", "ko_KR"_L1, "KOREAN"_L1},
        {u"Thai", "th_TH"_L1, "THAI"_L1},
        {u"Chinese", "zh_CN"_L1, "CHINESE"_L1},
        {u"Portugu\u00eas", "pt_PT"_L1, "PORTUGUESE"_L1},
        {u"Hebrew", "he_IL"_L1, "HEBREW"_L1},
        {u"Czech", "cz_CZ"_L1, "CZECH"_L1},
        {u"Polish", "pl_PL"_L1, "POLISH"_L1},
        {u"Hungarian", "hu_HU"_L1, "HUNGARIAN"_L1},
        {u"Romanian", "ro_RO"_L1, "ROMANIAN"_L1},
    };
    return table;
}

} // namespace qtx
