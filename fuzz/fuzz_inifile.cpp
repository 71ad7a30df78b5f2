// libFuzzer target: the settings reader (IniFile) must take any bytes, never crash; a
// file it read and wrote back must read again to the same sections, keys and values.

#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> g_folder;

struct Setting {
    QString section, key, value;
    bool operator==(const Setting &) const = default;
};

QList<Setting> settingsOf(const lexmint::IniFile &ini)
{
    QList<Setting> all;
    for (const QString &section : ini.sections())
        for (const QString &key : ini.keys(section))
            all.append({section, key, ini.readString(section, key)});
    return all;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_folder = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = g_folder->filePath(QStringLiteral("in.ini"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
            __builtin_trap();
    }
    lexmint::IniFile ini(path);
    const QList<Setting> before = settingsOf(ini);
    for (const Setting &s : before) {
        (void)ini.readInteger(s.section, s.key, 0);
        (void)ini.hasKey(s.section, s.key.toUpper());
    }
    // What callers that must lose nothing refuse is not written back.
    if (ini.firstUndecodedLine() != 0)
        return 0;
    ini.save();
    const lexmint::IniFile again(path);
    if (settingsOf(again) != before)
        __builtin_trap();
    return 0;
}
