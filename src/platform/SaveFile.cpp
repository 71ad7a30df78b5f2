#include "platform/SaveFile.h"

#if defined(__linux__)
#include <fcntl.h>
#endif

namespace lexmint {

namespace {

// Small enough to overlap, large enough that the requests cost nothing next to the writing.
constexpr qint64 WriteBackStep = qint64(512) << 10;

} // namespace

qint64 SaveFile::writeData(const char *data, qint64 len)
{
    const qint64 n = QSaveFile::writeData(data, len);
    if (n <= 0)
        return n;
    m_written += n;
#if defined(__linux__)
    if (m_written - m_handedOver >= WriteBackStep && flush()) {
        // Only a request to start: the durable flush before the rename stays with commit().
        ::sync_file_range(handle(), m_handedOver, m_written - m_handedOver, SYNC_FILE_RANGE_WRITE);
        m_handedOver = m_written;
    }
#endif
    return n;
}

} // namespace lexmint
