#pragma once
// System calls that a signal can interrupt before they have done anything.

#include <cerrno>

namespace lexmint {

// Makes `call` again as long as it fails with EINTR, and returns its last result.
template <typename F>
auto retryInterrupted(F call)
{
    decltype(call()) r;
    do
        r = call();
    while (r == -1 && errno == EINTR);
    return r;
}

} // namespace lexmint
