#include "platform/HeapTuning.h"

#include <QFile>
#include <QTest>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

using namespace lexmint;

namespace {

// Anonymous memory of this process in KiB, or -1 where the system does not say.
[[maybe_unused]] qint64 anonymousKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').front().toLongLong();
    return -1;
}

} // namespace

class TestHeapTuning : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PreferLargePageHeap(std::size_t(64) << 20);
    }

    // Asked-for memory is backed without being used (where the system can do that).
    // First, while no block has been freed back to the free end of the heap.
    void prefaultBacksMemory()
    {
#if !defined(__linux__) || defined(__SANITIZE_ADDRESS__)
        QSKIP("the heap is tuned only with the system's own allocator on Linux");
#else
        const qint64 before = anonymousKiB();
        if (before < 0)
            QSKIP("the system does not tell the memory in use");
        if (mallinfo2().keepcost < (std::size_t(32) << 20))
            QSKIP("the system did not let the heap grow in one step");
#ifdef MADV_POPULATE_WRITE
        {
            void *probe = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            QVERIFY(probe != MAP_FAILED);
            const bool canFill = madvise(probe, 4096, MADV_POPULATE_WRITE) == 0;
            munmap(probe, 4096);
            if (!canFill)
                QSKIP("the system cannot fill pages in ahead (Linux before 5.14)");
        }
#else
        QSKIP("built without the request to fill pages in ahead");
#endif
        const HeapPrefault prefault(std::size_t(16) << 20);
        QTRY_VERIFY_WITH_TIMEOUT(anonymousKiB() - before >= 12 * 1024, 10000);
#endif
    }

    // The heap is filled while the second thread backs the same pages: what the program
    // writes must stay as written.
    void prefaultKeepsWhatIsWritten()
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        {
            const HeapPrefault prefault(std::size_t(24) << 20);
            for (int i = 0; i < 3000; ++i) {
                blocks.emplace_back(new char[6000]);
                std::memset(blocks.back().get(), i % 251, 6000);
            }
        }
        for (int i = 0; i < 3000; ++i)
            for (int at : {0, 2999, 5999})
                QCOMPARE(int(static_cast<unsigned char>(blocks[size_t(i)][size_t(at)])), i % 251);
    }
};

QTEST_GUILESS_MAIN(TestHeapTuning)
#include "tst_heaptuning.moc"
