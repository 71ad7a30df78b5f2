#pragma once
// The patch code: the marker that ties an executable's translation runtime to the
// catalogues the assemble engine appends to it.
//
// The runtime carries the code in its data, immediately followed by eight zero bytes;
// the engine finds every occurrence of the code in an executable and writes the offset
// of the appended file table into those eight bytes. A program therefore must hold the
// code exactly where its marker lies and nowhere else: any other copy (a string
// literal followed by other data, say) would make the engine refuse the executable as
// "already modified". That is why the text below is expanded in one place only (the
// marker's definition in PatchCode.cpp), and why the engine takes its copy from the
// marker at run time instead of keeping a constant of its own.

#include <QByteArray>
#include <QtGlobal>

// Five groups of 8, 4, 4, 4 and 12 upper-case hexadecimal digits. Changing it breaks
// every executable embedded with an earlier build of the suite.
#define LEXMINT_PATCH_CODE_TEXT "4F1D7A2C-8E3B-4C6A-9D05-B27E61C3F8A9"

namespace lexmint {

inline constexpr int PatchCodeLength = 36;
inline constexpr int PatchOffsetLength = 8;

// The patch code as 8-bit text, read from this program's marker.
QByteArray lexmintPatchCode();

// The file-table offset that the assemble engine wrote after this program's marker;
// 0 when nothing is embedded in the running executable.
quint64 embeddedTableOffset();

} // namespace lexmint
