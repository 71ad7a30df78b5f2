#pragma once
// The assemble engine: appends MO catalogues to an executable, with a table of their
// names, offsets and sizes, and writes the table's offset after the patch code that
// the program's translation runtime carries (see uitranslate/PatchCode.h).
//
// Layout after a run (all numbers little-endian 64-bit):
//   the previous bytes, unchanged except for the 8 bytes after each patch code;
//   the contents of each listed file in list order, without gaps;
//   zero bytes up to a multiple of 256: the table offset;
//   one entry per file, each at a multiple of 256: next, offset, size, the relative
//   path (8-bit, ANSI code page), blanks up to the next entry; the next entry starts
//   at the first multiple of 256 after the name, so there is at least one blank;
//   after the last entry's blanks, 8 zero bytes ending the chain;
//   the table offset in the 8 bytes after every occurrence of the patch code.
//
// An executable is either embedded completely or left as it was: one that already
// carries a table is refused before anything is written, and the changed executable is
// written as a new file (platform/SaveFile.h: same permission bits, so it stays
// executable, and owner) that takes the old one's place only when its table is
// complete. A run that fails, or a process killed on the way, leaves the old file
// byte for byte as it was.

#include "platform/SaveFile.h"

#include <QByteArray>
#include <QString>
#include <vector>

class QIODevice;

namespace lexmint {

struct TFileInfo {
    QByteArray filename;   // path relative to basedirectory, in the ANSI code page
    qint64 offset = 0;     // where the contents start in the executable; set by Execute
    qint64 size = 0;       // length of the contents; set by Execute
};

// One item of the file list: the relative path as text, and its file information.
struct TFileListItem {
    QString name;
    TFileInfo info;
};

class TAssembleEngine {
public:
    // Block size of the patch-code search; two consecutive blocks are searched
    // together so that a code across a block border is found.
    static constexpr qint64 SearchBlockSize = 100000;
    static constexpr qint64 TableAlignment = 256;

    explicit TAssembleEngine(const QString &baseDirectory);

    QString basedirectory;   // always ends in a delimiter
    QString exefilename;
    QByteArray patchcode;
    QString filemask = QStringLiteral("*");
    std::vector<TFileListItem> filelist;
    SaveStepCheck saveStepCheck;   // tests make a step of saving the executable fail

    void SetLexmintPatchCode();
    // Fills filelist from the tree below basedirectory when it is empty. False when a
    // file's path holds a character beyond U+00FF; the walk stops there, the list keeps
    // the files found before, and firstFileLeftOut names that file.
    bool PrepareFileList();
    QString firstFileLeftOut;   // relative path; empty when nothing was left out
    // Removes one file by its relative path; throws when it is not in the list.
    void SkipFile(const QString &relativePath);
    // Embeds the listed files into exefilename; throws with the reason on failure.
    void Execute();

    // Positions of every occurrence of code in the first `limit` bytes of the device,
    // read in blocks of SearchBlockSize.
    static std::vector<qint64> findOccurrences(QIODevice &file, const QByteArray &code, qint64 limit);

private:
    void sortFileList();
};

} // namespace lexmint
