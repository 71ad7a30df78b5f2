#pragma once
// The compare tool's settings file: where its window was, the edited file at the last
// close, the width of the file-list editor, the project name of the last header copy,
// every edited file with the comparison file last used with it, and the history of
// comparison files.
//
// The file is written from scratch at every close, in UTF-8; what the user or another
// program put into it in between is not kept.

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace lexmint {

inline constexpr int CompareHistoryMax = 8;

struct CompareFilePair {
    QString file;         // an edited file
    QString comparison;   // the comparison file last used with it, may be empty
    friend bool operator==(const CompareFilePair &, const CompareFilePair &) = default;
};

struct CompareSettings {
    std::optional<QPoint> position;   // the window's top-left corner; none: not stored
    std::optional<QSize> size;        // the window's size; none: its designed size
    QString lastName;                 // the edited file at the last close
    int width = 0;                    // of the file-list editor; 0: its designed width
    QString project;                  // the project name of the last header copy
    QList<CompareFilePair> files;     // the edited-file list, newest first
    QStringList compareHistory;       // comparison files, newest first, at most CompareHistoryMax
};

// The files the window starts with: the first two file arguments of the command line;
// without an edited file the one of the last close, or else the newest of the list; without
// a comparison file the one remembered with the edited file (letter case ignored).
struct ComparePair {
    QString edited;
    QString comparison;
};
ComparePair StartPair(const CompareSettings &settings, const QStringList &fileArguments);

// Reads the settings file; a missing file gives the defaults. Edited files that no
// longer exist are left out. The history keeps values stored twice as they are.
// Throws EInOutError when the file exists but cannot be read.
CompareSettings ReadCompareSettings(const QString &iniName);
// Throws EInOutError naming the file when it cannot be written.
void WriteCompareSettings(const QString &iniName, const CompareSettings &settings);

} // namespace lexmint
