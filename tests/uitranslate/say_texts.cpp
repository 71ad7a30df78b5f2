// A tiny localised program for the tests: prints two texts through the translation
// runtime (one from the default domain, one from "dialogs") in the language given as
// --lang=CODE, or without it in the runtime's own default (the system's language). With
// --app it creates the application object first, as the windowed programs do; without it
// the runtime finds its executable on its own.

#include "uitranslate/UiText.h"
#include "uitranslate/UiTranslator.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

int main(int argc, char *argv[])
{
    std::unique_ptr<QCoreApplication> app;
    std::optional<QString> lang;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--app") == 0)
            app = std::make_unique<QCoreApplication>(argc, argv);
        else if (std::strncmp(argv[i], "--lang=", 7) == 0)
            lang = QString::fromUtf8(argv[i] + 7);
    }
    if (lang)
        lexmint::useLanguage(*lang);
    const QByteArray out = lexmint::_("The catalogue travels inside the program").toUtf8() + '\n'
        + lexmint::dgettext(lexmint::DialogsDomain, "Cancel").toUtf8() + '\n';
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    return 0;
}
