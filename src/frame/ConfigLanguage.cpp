#include "frame/ConfigLanguage.h"

#include "platform/Errors.h"
#include "platform/IniFile.h"

namespace lexmint {

QString readConfigLanguage(const QString &cfgName)
{
    // An unreadable file counts as a missing one: the system language is used then.
    try {
        return IniFile(cfgName).readString(QStringLiteral("Language"), QStringLiteral("LangID"));
    } catch (const EInOutError &) {
        return {};
    }
}

} // namespace lexmint
