#pragma once
// Forms stored in binary: the object stream that the form designers write ("TPF0"
// followed by the root object), alone or wrapped in a form resource (first byte 0xFF,
// the resource header as Delphi writes it). BinaryFormToText turns one into the text
// form the designer writes, so that the text form's scanner reads both alike.

#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QByteArrayView>
#include <QString>

namespace lexmint {

// A binary form that is cut short or malformed.
LEXMINT_EXCEPTION(EReadError, Exception);

// Whose layout the text follows. The two designers differ in details (a child position
// "[2]" or " [2]", where a list or binary value closes, long strings split over lines or
// kept on one) and in two value types: 21 is a Double in a Delphi stream, a
// UnicodeString in a Lazarus one (where 22 is a QWord).
enum class FormTextStyle { Delphi, Lazarus };

struct BinaryFormOptions {
    FormTextStyle style = FormTextStyle::Delphi;
    // The code page of 8-bit string values (String, LString, names); 0: the ANSI code
    // page. A Delphi-style text writes the characters this code page lacks as #nnn.
    int codePage = CP_ANSI;
    // 8-bit string values are UTF-8 when every one of them is valid UTF-8 (what Lazarus
    // stores); otherwise all are taken in codePage.
    bool utf8WhenValid = false;
};

// The data begins as a form resource or as a bare object stream.
bool IsBinaryForm(QByteArrayView data);

// The text form of a binary form, every line ended by a line feed. Throws EReadError,
// naming the byte offset, for data that is cut short or malformed (a length beyond the
// data, an unknown value type, a wrong signature, objects nested too deeply).
QString BinaryFormToText(QByteArrayView data, const BinaryFormOptions &options = {});

} // namespace lexmint
