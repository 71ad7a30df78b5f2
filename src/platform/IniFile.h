#pragma once
// In-memory ini file, read whole and written back whole, for every settings file of the
// suite (project settings, merge settings beside a translation, program settings).
//
// What the Windows programs of the suite write must read the same here and survive a
// read-write cycle: sections and keys keep their order, unknown keys and comment lines
// stay, section and key names compare without regard to ASCII case, a file with a
// byte-order mark is written back in the encoding the mark names, and a file without one
// is read and written in the ANSI code page (a rewrite that holds characters outside
// that code page becomes UTF-8 with a byte-order mark, so nothing is lost).

#include <QString>
#include <QStringList>
#include <memory>

namespace lexmint {

class IniFile {
public:
    IniFile();
    // Reads the file when it exists; a missing file gives an empty ini that will be
    // created by save(). Throws EInOutError when an existing file cannot be read.
    explicit IniFile(const QString &fileName);
    ~IniFile();
    IniFile(IniFile &&) noexcept;
    IniFile &operator=(IniFile &&) noexcept;

    const QString &fileName() const;
    bool existed() const;   // the file existed when it was read

    // Writes the whole file by renaming a completely written new file over it.
    // Throws EInOutError (with the file name and the reason) on failure.
    void save() const;
    void saveAs(const QString &fileName);

    QStringList sections() const;
    QStringList keys(const QString &section) const;
    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // Decimal integer; a missing key or a value that is no integer gives def.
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
