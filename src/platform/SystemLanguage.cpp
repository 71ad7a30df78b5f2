#include "platform/SystemLanguage.h"

#include <QLocale>
#include <QtGlobal>

namespace lexmint {

#if defined(Q_OS_UNIX)
namespace {

QString messagesLocale()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

bool isUntranslatedLocale(const QString &locale)
{
    // "C", "C.UTF-8", "POSIX"; the part after a full stop or "@" names the encoding or a variant.
    const QString name = locale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    return name.isEmpty() || name == u"C" || name == u"POSIX";
}

} // namespace
#endif

QStringList systemUiLanguages()
{
#if defined(Q_OS_UNIX)
    if (isUntranslatedLocale(messagesLocale()))
        return {};
#endif
    return QLocale::system().uiLanguages();
}

} // namespace lexmint
