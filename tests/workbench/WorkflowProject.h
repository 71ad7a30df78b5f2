#pragma once
// A temporary project for the tests of the workflow actions: a project directory with a
// blank in its path, its template, its language list, and a recorder of what an action
// reports.

#include "actions/ActionReporter.h"
#include "workbench/ProjectSettings.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace workflowtest {

using namespace lexmint;

inline const QString DataDir = QStringLiteral(LEXMINT_TEST_DIR "/data/");

// Everything an action reports, in order: "log: ...", "status: ...", "error: ...".
class Recorder : public ActionReporter {
public:
    QStringList transcript;
    std::function<bool()> cancelled;

    void appendLog(const QString &line) override { transcript << QStringLiteral("log: ") + line; }
    void setStatus(const QString &text) override { transcript << QStringLiteral("status: ") + text; }
    bool askYesNo(const QString &question) override
    {
        transcript << QStringLiteral("ask: ") + question;
        return false;
    }
    void showError(const QString &message) override { transcript << QStringLiteral("error: ") + message; }
    bool isCancelled() const override { return cancelled && cancelled(); }

    QStringList only(const QString &kind) const
    {
        QStringList lines;
        for (const QString &line : transcript)
            if (line.startsWith(kind + QStringLiteral(": ")))
                lines << line.mid(kind.size() + 2);
        return lines;
    }
    QString lastStatus() const { return only(QStringLiteral("status")).value(only(QStringLiteral("status")).size() - 1); }
};

inline QByteArray fixture(const QString &name)
{
    return readFile(DataDir + name);
}

// The file names in a folder, sorted, hidden ones included.
inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// What msgunfmt reads back from an MO file.
inline QString unformatted(const QString &moFile)
{
    QProcess p;
    p.start(QStringLiteral("msgunfmt"), {moFile});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<msgunfmt failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Project {
public:
    // Languages by code, each with the same options number; the template "default.po"
    // from the fixtures.
    explicit Project(const QStringList &codes, int optionsNumber = 0)
    {
        dir = m_tmp.path() + QStringLiteral("/my project/");
        QDir().mkpath(dir);
        settings.ProjectName = QStringLiteral("Demo 2.0");
        settings.CopyPath = dir;
        for (const QString &code : codes)
            settings.languages.append(LanguageEntry(languages.find(code), optionsNumber));
        writeFile(templateFile(), fixture(QStringLiteral("default.po")));
    }

    QString templateFile() const { return dir + QStringLiteral("default.po"); }
    QString translation(const QString &code) const
    {
        return TranslationPath(dir, settings.LanguageDir, code, QStringLiteral("default"));
    }
    QString beside(const QString &code, const char *ext) const
    {
        return translation(code).chopped(3) + QLatin1String(ext);
    }
    QString subdirectory(const QString &code) const { return QFileInfo(translation(code)).path(); }

    QString dir;
    ProjectSettings settings;
    SelectableLanguages languages;

private:
    QTemporaryDir m_tmp;
};

} // namespace workflowtest
