#include "controls/SpellCheckUtil.h"

#include "platform/core/StoragePaths.h"

#include <QDir>
#include <QXmlStreamWriter>

namespace qtx {

using namespace Qt::StringLiterals;

void SpellCheckUtil::turnOnSpellCheck(QObject *)
{ }

QString SpellCheckUtil::createConfigXml(const QString &localeCode, const QString &languageName)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(u"SpellingConfig"_s);
    const auto resource = [&writer](const QString &language, const QString &code, const QString &rules,
                              const QString &dictionary) {
        writer.writeEmptyElement(u"LanguageResource"_s);
        writer.writeAttribute(u"language"_s, language);
        writer.writeAttribute(u"languageCode"_s, code);
        writer.writeAttribute(u"ruleFile"_s, rules);
        writer.writeAttribute(u"dictionaryFile"_s, dictionary);
    };
    resource(u"English"_s, u"en_US"_s, u"dictionaries/en_US/en_US.aff"_s, u"dictionaries/en_US/en_US.dic"_s);
    if (localeCode != u"en_US"_s) {
        const QString sep = QDir::separator();
        const QString base = QDir::toNativeSeparators(StoragePaths::storageDirectory()) + sep
            + u"SpellCheck"_s + sep + localeCode + sep + localeCode;
        resource(languageName, localeCode, base + u".aff"_s, base + u".dic"_s);
    }
    writer.writeEndElement();
    return xml;
}

} // namespace qtx
