/*
 * Reads and writes the program-wide settings section of an ini file, and holds the window-free
 * rules for choosing the start-up language entry and project directory and for comparing directory
 * texts. Reading fills a WorkbenchConfig whose defaults remain for missing keys; the optional
 * geometry values stay unset when absent or unparseable, and writing skips unset ones.
 */
#include "workbench/WorkbenchConfig.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "workbench/ProjectSettings.h"

#include <QFileInfo>

namespace lexmint {

namespace {

const QString Section = QLatin1String(WorkbenchConfigSection);

std::optional<int> readOptionalInteger(const IniFile &ini, const QString &key)
{
    // A missing key and a value that is not a decimal integer both give no value, so the caller
    // keeps its default.
    if (!ini.hasKey(Section, key))
        return std::nullopt;
    bool ok = false;
    const int value = ini.readString(Section, key).toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString comparable(const QString &dir)
{
    // Trimmed, delimiters normalized, made absolute and stripped of a trailing delimiter, so
    // "proj/" and "proj" compare equal.
    return excludeTrailingDelimiter(expandFileName(normalizeDelimiters(trimmed(dir))));
}

} // namespace

WorkbenchConfig ReadWorkbenchConfig(const IniFile &ini)
{
    WorkbenchConfig c;
    // The struct's default pattern stays when the key is absent.
    c.LanguageDir = ini.readString(Section, QStringLiteral("LanguageDir"), c.LanguageDir);
    c.Language = ini.readString(Section, QStringLiteral("Language"));
    c.LastDir = ini.readString(Section, QStringLiteral("LastDir"));
    c.Top = readOptionalInteger(ini, QStringLiteral("Top"));
    c.Left = readOptionalInteger(ini, QStringLiteral("Left"));
    // A size no window can have is taken as missing.
    const auto size = [&](const QString &key) {
        const std::optional<int> value = readOptionalInteger(ini, key);
        // Width=0 or Width=-5 reads as unset, so the window keeps its designed size.
        return value && *value > 0 ? value : std::nullopt;
    };
    c.Width = size(QStringLiteral("Width"));
    c.Height = size(QStringLiteral("Height"));
    c.Editor = ini.readString(Section, QStringLiteral("Editor"));
    return c;
}

void WriteWorkbenchConfig(IniFile &ini, const WorkbenchConfig &c)
{
    ini.writeString(Section, QStringLiteral("LanguageDir"), c.LanguageDir);
    ini.writeString(Section, QStringLiteral("Language"), c.Language);
    ini.writeString(Section, QStringLiteral("LastDir"), c.LastDir);
    // Unset positions and sizes write no key.
    if (c.Top)
        ini.writeInteger(Section, QStringLiteral("Top"), *c.Top);
    if (c.Left)
        ini.writeInteger(Section, QStringLiteral("Left"), *c.Left);
    if (c.Width)
        ini.writeInteger(Section, QStringLiteral("Width"), *c.Width);
    if (c.Height)
        ini.writeInteger(Section, QStringLiteral("Height"), *c.Height);
    ini.writeString(Section, QStringLiteral("Editor"), c.Editor);
}

int ConfigLanguagePosition(const QString &value, const SelectableLanguages &languages)
{
    QString code = trimmed(value);
    bool isNumber = false;
    const int number = code.toInt(&isNumber, 10);
    // A number outside the table's range, negative ones included, is looked up as a code just as
    // it stands, "-1" for instance.
    if (isNumber && number >= 0 && number < int(BuiltInLanguageCodes.size()))
        code = QLatin1String(BuiltInLanguageCodes[size_t(number)]);
    const int position = code.isEmpty() ? -1 : languages.find(code);
    // Empty or unknown values fall back to the first entry.
    return position < 0 ? 0 : position;
}

QString StartupProjectDirectory(const QString &lastDir, const QStringList &history)
{
    const auto existing = [](const QString &dir) {
        // Whitespace-only entries are skipped; the directory found is returned as stored, not
        // normalized.
        return !trimmed(dir).isEmpty() && QFileInfo(normalizeDelimiters(dir)).isDir();
    };
    if (existing(lastDir))
        return lastDir;
    for (const QString &dir : history)
        if (existing(dir))
            return dir;
    return {};
}

bool SameProjectDirectory(const QString &a, const QString &b)
{
    // Even two empty texts do not match, so an empty box never names the same directory as
    // anything.
    if (trimmed(a).isEmpty() || trimmed(b).isEmpty())
        return false;
    return comparable(a) == comparable(b);
}

} // namespace lexmint
