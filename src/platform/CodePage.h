#pragma once
// Text in Windows code pages, by their Windows numbers, converted through ICU.
//
// Code page 0 stands for the system's ANSI code page: the environment variable
// LEXMINT_ANSI_CODEPAGE may name one; else Windows' own (GetACP) on Windows, and
// Windows-1252 elsewhere. 65001 is UTF-8.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>

namespace lexmint {

inline constexpr int CP_UTF8 = 65001;
inline constexpr int CP_ANSI = 0;

// The number the ANSI code page stands for here (never 0).
int ansiCodePage();
// 0 becomes ansiCodePage(); other numbers stay.
int resolveCodePage(int codePage);
bool isCodePageSupported(int codePage);

// One converter for one code page; create it once per file or run, not per line.
class CodePageCodec {
public:
    // Throws EConvertError when the code page is not supported.
    explicit CodePageCodec(int codePage);
    ~CodePageCodec();
    CodePageCodec(CodePageCodec &&) noexcept;
    CodePageCodec &operator=(CodePageCodec &&) noexcept;

    int codePage() const { return m_codePage; }
    bool isUtf8() const { return m_codePage == CP_UTF8; }
    bool isSingleByte() const;

    // Bytes the code page lacks a character for become U+FFFD.
    QString decode(QByteArrayView bytes) const;
    // Characters the code page lacks become its substitute character; *lossless (when
    // given) tells whether every character was representable.
    QByteArray encode(QStringView text, bool *lossless = nullptr) const;
    bool canEncode(QStringView text) const;

private:
    struct Impl;
    int m_codePage;
    std::unique_ptr<Impl> d;
};

QString decodeCodePage(QByteArrayView bytes, int codePage);
QByteArray encodeCodePage(QStringView text, int codePage, bool *lossless = nullptr);

// A code page the converter library supports, with a readable name.
struct CodePageInfo {
    int number;
    QString name;
};
// The code pages offered to users: the known Windows numbers that ICU supports, by number.
QList<CodePageInfo> installedCodePages();

} // namespace lexmint
