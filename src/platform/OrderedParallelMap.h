#pragma once
// Work on a stream of items spread over a few threads, with the results taken in the
// order of the items, as if one thread had done it all.
//
// The calling thread draws the items (next), the workers compute their results (work),
// and the calling thread takes each result in item order (consume). At most `window`
// items are drawn ahead of the one taken next, so memory stays bounded by the window
// whatever the length of the stream. With one job there is no thread at all: draw,
// work and take follow each other on the calling thread, item by item.
//
// next and consume run on the calling thread only, so they may use its state freely;
// work runs on the workers and must only read state that nobody changes meanwhile.
// next returning nothing while items are in flight means "nothing yet": it is asked
// again after the next result was taken, so a stream may grow from the results taken
// (a walk through a tree of folders); nothing with no item in flight ends the stream.
// consume returning false ends the run: items drawn but not taken are dropped once the
// workers have finished the ones they are at (whose work should therefore look at a
// cancel flag of its own). An exception from work reaches the caller when its item's
// turn comes; one from next or consume at once. Either way the workers have stopped
// before run returns or throws.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace lexmint {

// One job per processor the system offers (at least one).
inline int DefaultJobCount()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : int(n);
}

template <typename Item, typename Result>
class OrderedParallelMap {
public:
    using Next = std::function<std::optional<Item>()>;
    using Work = std::function<Result(const Item &)>;
    using Consume = std::function<bool(Item &, Result &)>;

    // jobs: worker threads, 0 for DefaultJobCount(); window: items in flight at most,
    // 0 for four per job.
    explicit OrderedParallelMap(int jobs = 0, int window = 0)
        : m_jobs(jobs > 0 ? jobs : DefaultJobCount()), m_window(window > 0 ? window : 4 * m_jobs)
    {
    }

    int jobs() const { return m_jobs; }
    int window() const { return m_window; }

    // Returns false when consume ended the run, true when the stream was used up.
    bool run(const Next &next, const Work &work, const Consume &consume)
    {
        if (m_jobs <= 1) {
            while (std::optional<Item> item = next()) {
                Result result = work(*item);
                if (!consume(*item, result))
                    return false;
            }
            return true;
        }
        Run state(work);
        Workers workers(state, m_jobs);
        std::unique_lock lock(state.mutex);
        for (;;) {
            while (state.queue.size() < size_t(m_window)) {
                lock.unlock();
                std::optional<Item> item = next();
                lock.lock();
                if (!item)
                    break;
                state.queue.emplace_back(std::move(*item));
                state.workAvailable.notify_one();
            }
            if (state.queue.empty())
                return true;
            state.frontDone.wait(lock, [&] { return state.queue.front().done; });
            Slot slot = std::move(state.queue.front());
            state.queue.pop_front();
            ++state.frontSequence;
            lock.unlock();
            if (slot.error)
                std::rethrow_exception(slot.error);
            if (!consume(slot.item, *slot.result))
                return false;
            lock.lock();
        }
    }

private:
    struct Slot {
        explicit Slot(Item i) : item(std::move(i)) {}
        Item item;
        std::optional<Result> result;
        std::exception_ptr error;
        bool done = false;
    };

    struct Run {
        explicit Run(const Work &w) : work(w) {}
        const Work &work;
        std::mutex mutex;
        std::condition_variable workAvailable;
        std::condition_variable frontDone;
        std::deque<Slot> queue;           // in item order; the first is taken next
        size_t frontSequence = 0;        // item number of queue.front()
        size_t nextSequence = 0;         // item number of the first slot no worker took
        bool stopping = false;
    };

    // The worker threads of one run; leaving the scope stops them after their current
    // item and waits for them.
    class Workers {
    public:
        Workers(Run &state, int count) : m_state(state)
        {
            m_threads.reserve(size_t(count));
            for (int i = 0; i < count; ++i)
                m_threads.emplace_back([this] { loop(); });
        }
        ~Workers()
        {
            {
                const std::lock_guard lock(m_state.mutex);
                m_state.stopping = true;
            }
            m_state.workAvailable.notify_all();
            for (std::thread &t : m_threads)
                t.join();
        }
        Workers(const Workers &) = delete;
        Workers &operator=(const Workers &) = delete;

    private:
        void loop()
        {
            Run &s = m_state;
            std::unique_lock lock(s.mutex);
            for (;;) {
                s.workAvailable.wait(lock, [&] {
                    return s.stopping || s.nextSequence < s.frontSequence + s.queue.size();
                });
                if (s.stopping)
                    return;
                // A deque keeps its elements in place when others are added or removed
                // at its ends, and the calling thread removes a slot only once it is done.
                Slot &slot = s.queue[s.nextSequence - s.frontSequence];
                ++s.nextSequence;
                lock.unlock();
                try {
                    slot.result.emplace(s.work(slot.item));
                } catch (...) {
                    slot.error = std::current_exception();
                }
                lock.lock();
                slot.done = true;
                if (&slot == &s.queue.front())
                    s.frontDone.notify_one();
            }
        }

        Run &m_state;
        std::vector<std::thread> m_threads;
    };

    int m_jobs;
    int m_window;
};

} // namespace lexmint
