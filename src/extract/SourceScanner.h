#pragma once
// Line reading shared by the scanners of the extraction engine (private to extract/).

#include "extract/FileScan.h"
#include "platform/TextFileReader.h"

#include <QFile>
#include <memory>

namespace lexmint {

// Reads one source file line by line in the engine's code page (a byte-order mark at
// the start of the file names the encoding instead) and keeps the scan position (line
// number, last line read) of its FileScan current while it lives.
class TXGetText::SourceScanner {
public:
    SourceScanner(FileScan &scan, const QString &fileName);
    virtual ~SourceScanner();
    SourceScanner(const SourceScanner &) = delete;
    SourceScanner &operator=(const SourceScanner &) = delete;

    // The last line read, trimmed.
    QString lastLineRead() const { return rawLine().toString(); }

protected:
    // Reads the next line; false at the end of the file. Throws EConvertError for a
    // line that is not text in the file's encoding.
    bool readLine();
    bool atEnd() { return m_reader->atEnd(); }
    // The last line read, trimmed, valid until the next readLine().
    QStringView rawLine() const { return QStringView(m_raw).mid(m_rawStart, m_rawEnd - m_rawStart); }
    // "file:line" of the current line, relative to the base directory.
    QString reference() const { return m_referencePrefix + QString::number(m_lineNumber); }

    FileScan &x;
    const QString m_fileName;
    int m_lineNumber = 0;

private:
    QFile m_file;
    std::unique_ptr<TextFileReader> m_reader;
    int m_codePage = 0;
    QString m_referencePrefix;
    QString m_raw;
    qsizetype m_rawStart = 0;
    qsizetype m_rawEnd = 0;
    const SourceScanner *m_previous = nullptr;
};

} // namespace lexmint
