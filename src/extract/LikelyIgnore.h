#pragma once
// The likely-ignore detector: decides whether an extracted string looks like text a
// translator should see, or like a name, format, path or the like that belongs into the
// ignore catalogue.

#include <QStringList>
#include <optional>

namespace lexmint {

class TPoEntry;

// True when the entry's msgid looks like real text. When it does not, one translator
// comment stating the reason has been appended to entry.UserCommentList. markers: the
// lines of the unrenamed-component marker file, when one was loaded.
//
// This build has no rules yet and takes every string for text.
bool LooksLikeText(TPoEntry &entry, const std::optional<QStringList> &markers);

} // namespace lexmint
