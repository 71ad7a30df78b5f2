// libFuzzer target: the exclusion file reader must take any bytes as rules or warnings
// and leave the rules in a state that every test can be asked about, never crash.
// Rules that name files resolve against a small folder made at start.

#include "extract/XExcludes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> g_base;

QString base()
{
    return g_base->path() + QLatin1Char('/');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_base = std::make_unique<QTemporaryDir>();
    for (const char *name : {"main.pas", "main.dfm", "forms/form.dfm", "lib/a.pas", "library/b.pas"}) {
        const QString path = base() + QLatin1String(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            __builtin_trap();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lexmint::TXExcludes ex;
    ex.SetBaseDirectory(base());
    int warnings = 0;
    lexmint::ReadExcludeRules(ex, QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)),
                              [&warnings](const QString &, const QString &, int lineNumber) {
                                  if (lineNumber < 1)
                                      __builtin_trap();
                                  ++warnings;
                              });
    const QString form = base() + QStringLiteral("forms/form.dfm");
    for (const QString &name : {QStringLiteral("TFrame"), QStringLiteral("Panel1"), QStringLiteral("X"), QString()}) {
        (void)ex.ExcludeFormClass(name);
        (void)ex.FormClassHasWildcard(name);
        (void)ex.ExcludeFormInstance(form, name);
        (void)ex.ExcludeFormClassProperty(name, QStringLiteral("Caption"));
    }
    (void)ex.ExcludeDirectory(base() + QStringLiteral("lib/"));
    (void)ex.ExcludeFormFile(base() + QStringLiteral("main.pas"));
    return 0;
}
