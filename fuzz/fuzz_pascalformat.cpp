// libFuzzer target: the Format() reader must take any text, say where an invalid one
// goes wrong, and agree with itself: a valid text fits itself, its directives lie inside
// it in order, and a text made of its directives alone takes the same arguments.

#include "catalog/PascalFormat.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace lexmint;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString msgid = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString translation = split < 0 ? msgid : QString::fromUtf8(bytes.mid(split + 1));

    const PascalFormat f = PascalFormat::parse(msgid);
    if (f.isValid() == !f.error().isEmpty())
        std::abort();
    qsizetype end = 0;
    QString directivesOnly;
    for (const PascalDirective &d : f.directives()) {
        if (d.position < end || d.length < 2 || d.position + d.length > msgid.size() || msgid[d.position] != u'%')
            std::abort();
        end = d.position + d.length;
        directivesOnly += msgid.mid(d.position, d.length) + QLatin1Char(' ');
    }
    if (f.isValid()) {
        if (CheckPascalFormat(msgid, msgid))
            std::abort();
        const PascalFormat again = PascalFormat::parse(directivesOnly);
        if (!again.isValid() || again.arguments().size() != f.arguments().size())
            std::abort();
        for (qsizetype i = 0; i < f.arguments().size(); ++i)
            if (again.arguments()[i].argument != f.arguments()[i].argument
                || again.arguments()[i].kind != f.arguments()[i].kind)
                std::abort();
    }
    (void)CheckPascalFormat(msgid, translation, split >= 0 && size % 2 == 0);
    (void)HasPascalFormatDirectives(translation);
    return 0;
}
