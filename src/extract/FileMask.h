#pragma once
// File masks as users write them ("*.pas", "main?.dpr", "lexmint*.pas"): "*" stands for
// any run of characters, "?" for exactly one, and letter case does not count, so the
// masks of a project written on Windows find the same files here. "*.*" matches every
// name, with or without an extension.

#include <QStringView>

namespace lexmint {

bool MatchesMask(QStringView name, QStringView mask);

} // namespace lexmint
