/*
 * Reports the system's ANSI code page on Windows, and zero elsewhere.
 */
#include "platform/SystemCodePage.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace lexmint {

int systemAnsiCodePage()
{
#ifdef Q_OS_WIN
    return int(::GetACP());
#else
    return 0;
#endif
}

} // namespace lexmint
