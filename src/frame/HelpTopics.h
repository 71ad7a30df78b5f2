#pragma once
// The help topics the programs open with their help buttons: a page of the help and an
// anchor on it. Every language of the help has each of them.

#include <QString>

namespace lexmint {

inline const QString LexdeskHelpTopic = QStringLiteral("tools.html#translate");
inline const QString LexpairHelpTopic = QStringLiteral("tools.html#compare");
inline const QString LexfuseHelpTopic = QStringLiteral("basics.html#merge");

} // namespace lexmint
