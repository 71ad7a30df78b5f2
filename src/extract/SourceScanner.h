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
    // A quiet scanner reports no warnings (a first pass that only collects).
    SourceScanner(FileScan &scan, const QString &fileName, bool quiet = false);
    virtual ~SourceScanner();
    SourceScanner(const SourceScanner &) = delete;
    SourceScanner &operator=(const SourceScanner &) = delete;

    // The last line read, trimmed.
    QString lastLineRead() const { return rawLine().toString(); }

protected:
    // Reads the next line; false at the end of the file. From the first line that is
    // not text in the file's encoding on, the file is read in the other candidate
    // encoding (the ANSI code page for UTF-8, UTF-8 for the ANSI code page), with one
    // warning. Throws EConvertError for a line holding a NUL character.
    bool readLine();
    bool atEnd() { return m_reader->atEnd(); }
    // The last line read, trimmed, valid until the next readLine().
    QStringView rawLine() const { return QStringView(m_raw).mid(m_rawStart, m_rawEnd - m_rawStart); }
    // "file:line" of the current line, relative to the base directory.
    QString reference() const { return m_referencePrefix + QString::number(m_lineNumber); }

    FileScan &x;
    const QString m_fileName;
    const bool m_quiet;
    int m_lineNumber = 0;

private:
    bool isFaulty() const;
    void checkAnsiText();
    void switchEncoding();
    void warnSwitch(int line, int to);
    void warnUndecodable();

    QFile m_file;
    qint64 m_textStart = 0;   // after a byte-order mark
    bool m_switched = false;
    std::unique_ptr<TextFileReader> m_reader;
    int m_codePage = 0;
    QString m_referencePrefix;
    QString m_raw;
    qsizetype m_rawStart = 0;
    qsizetype m_rawEnd = 0;
    const SourceScanner *m_previous = nullptr;
};

} // namespace lexmint
