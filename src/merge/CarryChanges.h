#pragma once
// A similar text's translation brought closer to the new text: where the new text
// differs from the old one, and the part that changed stands in the translation
// exactly once (an option name, a format directive, a quoted keyword), the translation
// takes the same change. What a translator would do first; the entry stays fuzzy.

#include <QString>
#include <QStringView>

namespace lexmint {

// The translation of oldText, changed as oldText changes into newText where that can
// be told; otherwise as it is.
QString CarryChanges(QStringView oldText, QStringView newText, const QString &translation);

} // namespace lexmint
