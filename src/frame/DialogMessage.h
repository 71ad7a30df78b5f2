#pragma once
// The text of a placed message box: its caption and its message.
//
// A message pattern may carry its own caption before a vertical bar ("Warning|Disk %s is
// full"). The bar is looked for in the translated pattern before the arguments are
// filled in, so a "|" inside a path or a msgid never becomes a caption. A plain text
// (an exception's message, a text already filled in) is taken as it is.

#include "platform/Format.h"

#include <QString>
#include <QStringView>
#include <initializer_list>

namespace lexmint {

struct DialogMessage {
    QString caption;   // empty: the message kind's own title
    QString text;

    DialogMessage() = default;
    // A finished text (already translated and filled in): no caption rule.
    DialogMessage(QString plainText) : text(std::move(plainText)) {}
    DialogMessage(QString caption_, QString plainText) : caption(std::move(caption_)), text(std::move(plainText)) {}

    // pattern is already translated (the caller passes it through _()). The text before
    // its first "|" is the caption, the rest the message; each part is filled with the
    // arguments, from the first one on. An explicit caption wins over the pattern's.
    static DialogMessage fromPattern(QStringView pattern, std::initializer_list<FormatArg> args = {},
                                     const QString &explicitCaption = {});
};

} // namespace lexmint
