#pragma once
// The likely-ignore detector: decides whether an extracted string looks like text a
// translator should see, or like a name, format, path or the like that belongs into the
// ignore catalogue.

#include <QStringList>
#include <QStringView>
#include <optional>

namespace lexmint {

class TPoEntry;

// True when the entry's msgid looks like real text. When it does not, one translator
// comment stating the reason ("#  " and the reason) has been appended to
// entry.UserCommentList. markers: the lines of the unrenamed-component marker file, when
// one was loaded. baseDirectories: where the entry's relative references lead from, for
// the one rule that reads a form file again; the first in which the file exists serves.
bool LooksLikeText(TPoEntry &entry, const std::optional<QStringList> &markers,
                   const QStringList &baseDirectories = {});

// The comment line, trimmed and in upper case, ends with "." + property (given in upper
// case), and that is the first place where "." + property occurs in it.
bool EndsWithProperty(QStringView property, QStringView line);

// The automatic comment line j is the property path of the Name of an item of a Params
// collection: the reference after it leads to a form file whose three lines before the
// referenced one open the collection, the item and its DataType.
bool IsParamItemName(const TPoEntry &entry, int j, const QStringList &baseDirectories);

} // namespace lexmint
