#include "uitranslate/PatchCode.h"

namespace {

// The marker: the patch code, then eight zero bytes that the assemble engine replaces
// in the executable file with the offset of the embedded file table. It lives in
// writable data so that the compiler can neither merge it with an equal constant nor
// assume its last eight bytes are zero; "used" keeps it even where nothing seems to
// read it, and every read goes through a volatile pointer so the patched bytes are
// taken from memory, as loaded from the file.
// 36 characters + 7 written zeros + the literal's own terminating zero = 44 bytes.
[[gnu::used]] char lexmintPatchMarker[lexmint::PatchCodeLength + lexmint::PatchOffsetLength] =
    LEXMINT_PATCH_CODE_TEXT "\0\0\0\0\0\0\0";

static_assert(sizeof(LEXMINT_PATCH_CODE_TEXT) == lexmint::PatchCodeLength + 1,
              "the patch code has the form of a GUID: 36 characters");

const volatile char *marker()
{
    return lexmintPatchMarker;
}

} // namespace

namespace lexmint {

QByteArray lexmintPatchCode()
{
    QByteArray code(PatchCodeLength, Qt::Uninitialized);
    const volatile char *m = marker();
    for (int i = 0; i < PatchCodeLength; ++i)
        code[i] = m[i];
    return code;
}

quint64 embeddedTableOffset()
{
    const volatile char *m = marker() + PatchCodeLength;
    quint64 offset = 0;
    for (int i = PatchOffsetLength - 1; i >= 0; --i)
        offset = (offset << 8) | static_cast<unsigned char>(m[i]);
    return offset;
}

} // namespace lexmint
