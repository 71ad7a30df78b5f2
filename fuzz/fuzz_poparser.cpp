// libFuzzer target: the line-driven catalogue reader must take any line as part of an
// entry or refuse it with EPoParseError naming that line, never crash. Lines are the
// input split at line feeds, decoded as UTF-8 (bad bytes become U+FFFD).

#include "catalog/PoParser.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    lexmint::TPoParser parser;
    int lines = 0;
    try {
        for (const QStringView line : QStringView(text).tokenize(u'\n')) {
            ++lines;
            if (lexmint::TPoEntry *entry = parser.AddLine(line))
                (void)entry->MsgId.size();
        }
        (void)parser.EndOfFile();
    } catch (const lexmint::EPoParseError &e) {
        if (e.lineNumber() < 1 || e.lineNumber() > lines + 1)
            __builtin_trap();
    }
    return 0;
}
