#pragma once
// The ANSI code page the system itself uses, apart from any setting of the suite's.

namespace lexmint {

// Windows: GetACP(). Other systems have none: 0.
int systemAnsiCodePage();

} // namespace lexmint
