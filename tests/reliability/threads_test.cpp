// Eight threads start at once on a library with nothing loaded and run every
// operation of operations.h, each thread in its own order, while some of
// them flush the converter cache and all of them copy and change one shared
// string: every lazily loaded table, cache and reference count is shared
// between them from its first use on. Each thread's results must equal those
// of a single-threaded run (ThreadSanitizer, in its build, checks the rest).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "operations.h"
#include "zyl/converter.h"
#include "zyl/lifecycle.h"
#include "zyl/unicode_string.h"

namespace {

using zyl_4_1::UnicodeString;
using zyltest::Operation;
using zyltest::Outcome;

const int kThreads = 8;

TEST(Threads, EveryOperationAtOnceGivesTheSingleThreadedResults) {
    const std::vector<Operation> ops = zyltest::libraryOperations();
    u_cleanup();
    std::vector<Outcome> expected;
    for (const Operation &op : ops) {
        expected.push_back(op.run());
    }
    u_cleanup();

    // Long enough for a shared, reference-counted buffer.
    const UnicodeString shared(
        u"A string that every thread copies (the copies share its buffer) and changes.");
    std::atomic<int> waiting(kThreads);
    std::vector<std::vector<std::string>> failures(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // All start together, so the first uses of everything overlap.
            --waiting;
            while (waiting.load() > 0) {
                std::this_thread::yield();
            }
            const size_t n = ops.size();
            for (int round = 0; round < 2; ++round) {
                for (size_t k = 0; k < n; ++k) {
                    // Each thread starts elsewhere; odd threads go backwards.
                    size_t start = (size_t)t * n / kThreads + (size_t)round * 7;
                    size_t i = (t % 2 == 0 ? start + k : start + n - k) % n;
                    Outcome got = ops[i].run();
                    if (got.status != expected[i].status || got.result != expected[i].result) {
                        failures[t].push_back(ops[i].what + ": " + u_errorName(got.status));
                    }
                    UnicodeString mine(shared);
                    mine.append((UChar)(0x61 + t));  // the copy gets a buffer of its own
                    if (mine.length() != shared.length() + 1 || !mine.startsWith(shared) ||
                        shared.length() != 76) {
                        failures[t].push_back("shared string");
                    }
                    if (t < 2 && k % 5 == 0) {
                        ucnv_flushCache();  // tables in use stay, the others go
                    }
                }
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        for (const std::string &failure : failures[t]) {
            ADD_FAILURE() << "thread " << t << ", " << failure;
        }
    }
    u_cleanup();
}

}  // namespace
