#include "frame/ConfigLanguage.h"

#include "platform/CodePage.h"
#include "platform/Text.h"

#include <QFile>
#include <QStringDecoder>

namespace lexmint {

namespace {

QString decodeSettingsText(const QByteArray &bytes)
{
    // A byte-order mark names the encoding; without one the file is in the ANSI code page.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    return decodeCodePage(bytes, CP_ANSI);
}

} // namespace

QString readConfigLanguage(const QString &cfgName)
{
    QFile file(cfgName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = decodeSettingsText(file.readAll());

    bool inLanguage = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = trimmed(rawLine);
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inLanguage = sameTextAscii(trimmed(QStringView(line).mid(1, line.size() - 2)), u"Language");
            continue;
        }
        if (!inLanguage)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && sameTextAscii(trimmed(QStringView(line).left(eq)), u"LangID"))
            return trimmed(QStringView(line).mid(eq + 1));
    }
    return {};
}

} // namespace lexmint
