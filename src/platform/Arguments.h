#pragma once
// Command-line arguments that are file names. On this platform a name is a string of
// bytes; the suite handles names as Unicode text. A name whose bytes are not valid
// UTF-8 (one from a system that used another encoding) would come out of the decoding
// as another name, and a file written under it would be a second file beside the
// user's. Such an argument is refused before anything is read or written.

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace lexmint {

// The bytes as text, each byte that is not part of valid UTF-8 shown as \xNN.
QString shownBytes(QByteArrayView bytes);

// The first of the program's arguments (after its name) that is not valid UTF-8,
// shown by shownBytes; nothing when all are valid.
std::optional<QString> firstArgumentNotUtf8(int argc, const char *const *argv);

} // namespace lexmint
