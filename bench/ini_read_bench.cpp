// Reading settings files with many languages: a project's lexkit.ini with N language
// entries, read by IniFile (every key looked up once, as the project reader does) and
// by the project reader itself. Prints one line per size with the median of five reads.
//
//     cmake --build build --target ini-read-bench && build/bin/ini-read-bench [N...]

#include "platform/IniFile.h"
#include "workbench/ProjectSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lexmint;

namespace {

void writeSettings(const QString &file, int languages)
{
    QByteArray s = "[lexmintkit]\r\nrecurse=1\r\nusemask=1\r\n[lexkit]\r\nmask=*.pas\r\n"
                   "[lexdesk]\r\nProjectName=Bench\r\nLanguageCount=" + QByteArray::number(languages) + "\r\n";
    for (int i = 0; i < languages; ++i)
        s += "Language" + QByteArray::number(i) + "=de,4\r\n";
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(s) != s.size())
        qFatal("cannot write %s", qPrintable(file));
}

template <typename F>
double medianMs(F &&f)
{
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QByteArray(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {100, 10000, 100000};
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lexkit.ini"));
    const SelectableLanguages languages;
    std::printf("%10s %12s %14s %16s\n", "languages", "bytes", "IniFile ms", "project ms");
    for (const int n : sizes) {
        writeSettings(file, n);
        volatile qsizetype sink = 0;
        const double ini = medianMs([&] {
            const IniFile settings(file);
            const int count = settings.readInteger(QStringLiteral("lexdesk"), QStringLiteral("LanguageCount"), 0);
            for (int i = 0; i < count; ++i)
                sink = sink + settings.readString(QStringLiteral("lexdesk"), QStringLiteral("Language") + QString::number(i)).size();
        });
        const double project = medianMs([&] { sink = sink + LoadProjectSettings(dir.path(), languages).languages.size(); });
        std::printf("%10d %12lld %14.1f %16.1f\n", n, static_cast<long long>(QFile(file).size()), ini, project);
    }
    return 0;
}
