/*
 * Splits a translated pattern at its first vertical bar, fills both parts from the same arguments,
 * and lets a non-empty explicit caption win.
 */
#include "frame/DialogMessage.h"

namespace lexmint {

DialogMessage DialogMessage::fromPattern(QStringView pattern, std::initializer_list<FormatArg> args,
                                         const QString &explicitCaption)
{
    DialogMessage m;
    const qsizetype bar = pattern.indexOf(QLatin1Char('|'));
    // Only the first bar splits: "A|b|c" gives caption "A" and text "b|c".
    if (bar >= 0) {
        m.caption = formatMessage(pattern.left(bar), args);
        m.text = formatMessage(pattern.mid(bar + 1), args);
    } else {
        m.text = formatMessage(pattern, args);
    }
    if (!explicitCaption.isEmpty())
        m.caption = explicitCaption;
    return m;
}

} // namespace lexmint
