#include "extract/LikelyIgnore.h"

#include "catalog/PoEntry.h"

namespace lexmint {

bool LooksLikeText(TPoEntry &entry, const std::optional<QStringList> &markers)
{
    (void)entry;
    (void)markers;
    return true;
}

} // namespace lexmint
