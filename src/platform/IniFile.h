#pragma once
// In-memory ini file, read whole and written back whole, for every settings file of the
// suite (project settings, merge settings beside a translation, program settings).
//
// What the Windows programs of the suite write must read the same here and survive a
// read-write cycle: sections and keys keep their order, unknown keys and comment lines
// stay, section and key names compare without regard to ASCII case, a file with a
// byte-order mark is written back in the encoding the mark names, and a file without one
// is read and written in the ANSI code page (a rewrite that holds characters outside
// that code page becomes UTF-8 with a byte-order mark, so nothing is lost). A file
// without a mark that is valid UTF-8 with characters beyond ASCII, as editors on this
// platform save it, is read and written as UTF-8 without a mark. The line ends of a file
// (CR LF or LF) are kept; a new file gets CR LF.
//
// A line "key=value" inside a section is a setting; names and values are trimmed of
// codes 0..32. A line whose trimmed text begins with ";" is a comment. Of two settings
// or sections with the same name, the first counts.

#include <QString>
#include <QStringList>
#include <memory>

namespace lexmint {

class IniFile {
public:
    enum class Encoding {
        Ansi,      // no byte-order mark: the ANSI code page
        Utf8,      // no byte-order mark, but read as UTF-8 (see above)
        Utf8Bom,
        Utf16LE,   // with byte-order mark
        Utf16BE,   // with byte-order mark
    };

    IniFile();
    // Reads the file when it exists; a missing file gives an empty ini that will be
    // created by save(). Throws EInOutError when an existing file cannot be read.
    explicit IniFile(const QString &fileName);
    ~IniFile();
    IniFile(IniFile &&) noexcept;
    IniFile &operator=(IniFile &&) noexcept;

    const QString &fileName() const;
    bool existed() const;   // the file existed when it was read
    // The encoding the file was read in and will be written in; after a save that had
    // to leave the ANSI code page, Utf8Bom.
    Encoding encoding() const;
    // The first line (from 1) holding bytes that are no text in the file's encoding
    // (bytes the encoding does not define, or a NUL); 0 when every byte read as text.
    // A save would write such a file back changed, so callers that must not lose
    // anything refuse it.
    int firstUndecodedLine() const;
    // The encoding of the next save, for a file a program writes from scratch in a
    // fixed encoding.
    void setEncoding(Encoding encoding);

    // Writes the whole file by renaming a completely written new file over it.
    // Throws EInOutError (with the file name and the reason) on failure.
    void save() const;
    void saveAs(const QString &fileName);

    QStringList sections() const;
    QStringList keys(const QString &section) const;
    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // Decimal integer (blanks around it, and "$1F" or "0x1F", are accepted as the Windows
    // reader accepts them); a missing key or a value that is no integer gives def.
    int readInteger(const QString &section, const QString &key, int def) const;
    // Read as an integer, any non-zero value counting as true.
    bool readBool(const QString &section, const QString &key, bool def) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value); // "1" or "0"
    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace lexmint
