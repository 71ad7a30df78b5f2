#pragma once
// Line-by-line reading of a text file in a given code page.
//
// Line rules: a line ends at a line feed or at a carriage return followed by a line
// feed; a carriage return that is not followed by a line feed is dropped from the line
// and does not end it. A last line without a line end still counts. With
// setOldMacLineEnds(true), a file whose first line end is a carriage return alone has
// the line ends of old Mac systems: every carriage return alone ends a line too.
//
// Control-Z (byte 26): with ControlZ::EndsFile, a control-Z ends the file when nothing
// but further control-Z bytes and line ends follow it (what old editors append);
// anywhere else it stays in its line, which is then reported as faulty, so that no
// text after it is lost without notice. With ControlZ::IsText it is an ordinary byte.
//
// UTF-8 (code page 65001) is checked: a line holding a byte sequence that is not UTF-8
// is reported as faulty, with the bad bytes shown as U+FFFD, because writing such a
// line back would replace the user's bytes. Other code pages decode as CodePageCodec does.

#include "platform/CodePage.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <memory>

class QIODevice;
class QFile;

namespace lexmint {

class TextFileReader {
public:
    enum class ControlZ { EndsFile, IsText };
    enum class LineFault {
        None,
        StrayControlZ,     // the line holds a control-Z that does not end the file
        InvalidEncoding,   // the line is not valid in the code page (UTF-8 only)
    };

    explicit TextFileReader(int codePage = CP_UTF8, ControlZ controlZ = ControlZ::EndsFile);
    ~TextFileReader();
    TextFileReader(const TextFileReader &) = delete;
    TextFileReader &operator=(const TextFileReader &) = delete;

    // Opens the file for reading; throws EFOpenError naming the file.
    void open(const QString &fileName);
    // Reads from a device the caller opened and keeps owning.
    void setDevice(QIODevice *device);
    // Before the first line: whether a file of carriage returns alone is read line by
    // line (see above).
    void setOldMacLineEnds(bool accept) { m_acceptOldMac = accept; }
    // The file turned out to have old Mac line ends (known after the first line).
    bool hasOldMacLineEnds() const { return m_oldMac; }
    void close();
    bool isOpen() const { return m_device != nullptr; }
    const QString &fileName() const { return m_fileName; }

    // True when no line is left. Throws EInOutError when the device fails.
    bool atEnd();
    // The next line without its line end; empty at the end. Throws EInOutError when the
    // device fails.
    QString readLine();
    // The same into a string the caller keeps, whose buffer is reused from line to line.
    void readLine(QString &line);
    // The same as a view that stays valid until the next read; copies nothing.
    QStringView readLineView();
    // About the line readLine returned last.
    LineFault lineFault() const { return m_fault; }
    // False when that line is known to hold no U+0000, which spares callers a search.
    bool lineMayHoldNul() const { return !m_lineFromBlock || m_blockHasNul; }
    // Lines returned so far.
    qint64 lineNumber() const { return m_lineNumber; }

private:
    bool fill();   // appends the next chunk of the device to the buffer; false at its end
    void loadWholeDeviceAsUtf8();
    bool onlyEndMarksFollow(qsizetype from);
    void decode(QByteArrayView bytes, QString &line);
    bool decodeBlock();
    QStringView nextDecodedLine();
    void readRawLine();
    void decideLineEnds();
    void compact();

    int m_codePage;
    ControlZ m_controlZ;
    std::unique_ptr<CodePageCodec> m_codec;   // code pages other than UTF-8
    QStringDecoder m_utf8;
    std::unique_ptr<QFile> m_ownedFile;
    QIODevice *m_device = nullptr;
    QString m_fileName;
    QByteArray m_buffer;          // bytes read but not yet returned start at m_pos
    QByteArray m_withoutCr;       // a line's bytes with carriage returns removed
    QString m_line;               // the line readLineView returned, when it was decoded alone
    // Complete lines decoded in one go (see decodeBlock); those from m_textPos on are unread.
    QString m_text;
    qsizetype m_textPos = 0;
    bool m_blockHasNul = false;
    bool m_lineFromBlock = false;   // the last line came from m_text
    qsizetype m_slowUntil = 0;    // buffer offset up to which lines are decoded one by one
    qsizetype m_pos = 0;
    qsizetype m_end = -1;         // logical end of the file inside the buffer (a final control-Z), or -1
    bool m_deviceDone = false;
    bool m_bufferIsUtf8 = true;   // false: the buffer holds bytes of m_codec's code page
    LineFault m_fault = LineFault::None;
    qint64 m_lineNumber = 0;
    bool m_acceptOldMac = false;
    bool m_lineEndsDecided = false;
    bool m_oldMac = false;        // a carriage return alone ends a line
};

} // namespace lexmint
