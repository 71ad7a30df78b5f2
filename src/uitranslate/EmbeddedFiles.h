#pragma once
// Reader of the file table that the assemble engine appends to an executable.
//
// The table is a chain of entries, each at a multiple of 256: the absolute offset of
// the next entry, the offset and size of the file's contents (all little-endian 64-bit
// values), then the file's relative path padded with blanks up to the next entry; a
// next value of zero ends the chain. The names are relative paths below the program
// folder ("locale/de/LC_MESSAGES/default.mo"; a Windows build writes "\"), under which
// the runtime treats the contents as files beside the executable.
//
// The executable may have been damaged or cut after embedding, so every value read is
// checked against the file before it is used; a table that does not hold together is
// refused with EEmbeddedTableError.

#include "platform/Errors.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

namespace lexmint {

LEXMINT_EXCEPTION(EEmbeddedTableError, EInOutError);

struct EmbeddedFile {
    QString name;   // relative path with "/" as delimiter
    qint64 offset = 0;
    qint64 size = 0;
};

class EmbeddedFileTable {
public:
    EmbeddedFileTable() = default;
    // Reads the chain starting at tableOffset (the value after the patch code).
    static EmbeddedFileTable read(QIODevice &exe, quint64 tableOffset);

    const QList<EmbeddedFile> &files() const { return m_files; }
    // The entry with that relative path ("\" and "/" alike, ASCII case ignored, as the
    // names may come from a Windows build), or nullptr.
    const EmbeddedFile *find(const QString &relativePath) const;
    // The contents of one entry; throws EEmbeddedTableError when they cannot be read.
    static QByteArray contents(QIODevice &exe, const EmbeddedFile &file);

private:
    QList<EmbeddedFile> m_files;
};

} // namespace lexmint
