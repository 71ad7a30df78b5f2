#pragma once
// The small pictures on the compare window's entry buttons. They are drawn, not loaded,
// so they are sharp at every scale and take the colours of the platform style
// (greyed on a disabled button).

#include <QIcon>

namespace lexmint {

enum class CompareGlyph {
    Next,          // one entry on
    Previous,      // one entry back
    TenForward,
    TenBack,
    Last,
    First,
    CopyEntry,     // the right-hand translation to the left
    CopyAndNext,
    CopyAll,
    Undo,
    Accept,        // keep what was typed
    Header,
    ToRight,       // a file name to the right-hand box
};

QIcon compareGlyph(CompareGlyph glyph);

} // namespace lexmint
