#include "extract/XExcludes.h"

namespace lexmint {

void TXExcludes::Clear()
{
    FBaseDirectory.clear();
    FLastErrorMsg.clear();
}

bool TXExcludes::AddDirectory(const QString &) { return true; }
bool TXExcludes::AddFormFile(const QString &) { return true; }
bool TXExcludes::AddFormClass(const QString &) { return true; }
bool TXExcludes::AddFormClassProperty(const QString &) { return true; }
bool TXExcludes::AddFormInstance(const QString &) { return true; }

bool TXExcludes::ExcludeDirectory(const QString &) const { return false; }
bool TXExcludes::ExcludeFormFile(const QString &) const { return false; }
bool TXExcludes::ExcludeFormClass(const QString &) const { return false; }
bool TXExcludes::FormClassHasWildcard(const QString &) const { return false; }
bool TXExcludes::ExcludeFormInstance(const QString &, const QString &) const { return false; }
bool TXExcludes::ExcludeFormClassProperty(const QString &, const QString &) const { return false; }

} // namespace lexmint
