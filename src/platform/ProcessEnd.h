#pragma once
// For command-line runs that end right after their work.

#include <memory>

namespace lexmint {

// Leaves an object to the end of the process instead of destroying it. Freeing a large
// catalogue string by string costs milliseconds; the system takes the whole address
// space back at exit at once. Only for objects that hold nothing but memory (no open
// files, no unwritten data), and only where the process ends right afterwards.
template <typename T>
void leaveToProcessEnd(std::unique_ptr<T> object)
{
    static_cast<void>(object.release());
}

} // namespace lexmint
