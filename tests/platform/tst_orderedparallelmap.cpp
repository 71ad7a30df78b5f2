// The ordered parallel map: results taken in the order of the items whatever the
// threads, no more items drawn ahead than the window allows, an early end and an
// exception at the item's turn, and a stream that grows from the results taken.

#include "platform/OrderedParallelMap.h"

#include <QTest>
#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>

using namespace lexmint;

namespace {

// Work that takes a different, fixed time for each item, so that later items are often
// done before earlier ones.
int slowSquare(int i)
{
    std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 13 * 50));
    return i * i;
}

} // namespace

class TestOrderedParallelMap : public QObject {
    Q_OBJECT

private slots:
    void resultsInItemOrder_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("window");
        QTest::newRow("one job") << 1 << 0;
        QTest::newRow("two jobs") << 2 << 0;
        QTest::newRow("eight jobs") << 8 << 0;
        QTest::newRow("eight jobs, window of one") << 8 << 1;
        QTest::newRow("eight jobs, window of three") << 8 << 3;
    }
    void resultsInItemOrder()
    {
        QFETCH(int, jobs);
        QFETCH(int, window);
        OrderedParallelMap<int, int> map(jobs, window);
        const int count = 500;
        int drawn = 0;
        int taken = 0;
        int mostAhead = 0;
        std::vector<int> results;
        bool inOrder = true;
        const bool complete = map.run(
            [&]() -> std::optional<int> {
                if (drawn == count)
                    return std::nullopt;
                mostAhead = std::max(mostAhead, drawn - taken + 1);
                return drawn++;
            },
            [](const int &i) { return slowSquare(i); },
            [&](int &item, int &result) {
                inOrder = inOrder && item == taken;
                results.push_back(result);
                ++taken;
                return true;
            });
        QVERIFY(complete);
        QVERIFY(inOrder);
        QCOMPARE(int(results.size()), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(results[size_t(i)], i * i);
        // Memory stays bounded: never more items in flight than the window.
        QVERIFY2(mostAhead <= map.window(), qPrintable(QString::number(mostAhead)));
        if (jobs == 1)
            QCOMPARE(mostAhead, 1);
    }

    void consumeEndsTheRun_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::newRow("one job") << 1;
        QTest::newRow("eight jobs") << 8;
    }
    void consumeEndsTheRun()
    {
        QFETCH(int, jobs);
        OrderedParallelMap<int, int> map(jobs);
        std::atomic<int> worked{0};
        int drawn = 0;
        std::vector<int> taken;
        const bool complete = map.run(
            [&]() -> std::optional<int> { return drawn < 100000 ? std::optional<int>(drawn++) : std::nullopt; },
            [&](const int &i) {
                ++worked;
                return i;
            },
            [&](int &item, int &) {
                taken.push_back(item);
                return item < 10;
            });
        QVERIFY(!complete);
        QCOMPARE(taken, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        // Only the window ahead of the last item taken was drawn and worked on.
        QVERIFY2(drawn <= 11 + map.window(), qPrintable(QString::number(drawn)));
        QVERIFY(worked.load() <= drawn);
    }

    void exceptionAtItsTurn_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::newRow("one job") << 1;
        QTest::newRow("eight jobs") << 8;
    }
    void exceptionAtItsTurn()
    {
        QFETCH(int, jobs);
        OrderedParallelMap<int, int> map(jobs);
        int drawn = 0;
        std::vector<int> taken;
        bool thrown = false;
        try {
            map.run([&]() -> std::optional<int> { return drawn < 200 ? std::optional<int>(drawn++) : std::nullopt; },
                    [](const int &i) {
                        if (i == 37)
                            throw std::runtime_error("item 37");
                        return slowSquare(i);
                    },
                    [&](int &item, int &) {
                        taken.push_back(item);
                        return true;
                    });
        } catch (const std::runtime_error &e) {
            thrown = QByteArray(e.what()) == "item 37";
        }
        QVERIFY(thrown);
        // Every item before it was taken, none after it.
        QCOMPARE(int(taken.size()), 37);
        QCOMPARE(taken.back(), 36);
    }

    // A walk through a tree: the children of an item become items once it is taken.
    void streamGrowsFromResults_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::newRow("one job") << 1;
        QTest::newRow("eight jobs") << 8;
    }
    void streamGrowsFromResults()
    {
        QFETCH(int, jobs);
        OrderedParallelMap<int, std::vector<int>> map(jobs);
        // Node n has the children 3n+1, 3n+2, 3n+3 below 1000.
        std::vector<int> queue{0};
        size_t next = 0;
        std::vector<int> order;
        QVERIFY(map.run(
            [&]() -> std::optional<int> { return next < queue.size() ? std::optional<int>(queue[next++]) : std::nullopt; },
            [](const int &n) {
                std::vector<int> children;
                for (int c = 3 * n + 1; c <= 3 * n + 3 && c < 1000; ++c)
                    children.push_back(c);
                slowSquare(n);
                return children;
            },
            [&](int &n, std::vector<int> &children) {
                order.push_back(n);
                queue.insert(queue.end(), children.begin(), children.end());
                return true;
            }));
        // Breadth first, as one thread walks it: 0, 1, 2, ... 999.
        QCOMPARE(int(order.size()), 1000);
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(order[size_t(i)], i);
    }
};

QTEST_GUILESS_MAIN(TestOrderedParallelMap)
#include "tst_orderedparallelmap.moc"
