/*
 * Keeps walked folders as a set of file identities, so two paths to one folder count once.
 */
#include "platform/VisitedFolders.h"

namespace lexmint {

bool VisitedFolders::enter(const QString &folder)
{
    const auto id = fileIdentity(folder);
    // Such a folder is never stored, so contains reports it as absent.
    if (!id)
        return true;
    if (m_ids.contains(*id))
        return false;
    m_ids.insert(*id);
    return true;
}

bool VisitedFolders::contains(const QString &folder) const
{
    const auto id = fileIdentity(folder);
    return id && m_ids.contains(*id);
}

} // namespace lexmint
