// What the cross build relies on from the statically linked runtime when it runs under
// Wine: std::thread on winpthreads (the reason for the posix-threads compiler) and
// exceptions unwinding through frames with destructors (SEH).
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(CrossRuntime, ThreadsShareAMutex) {
    std::mutex mutex;
    long total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                const std::lock_guard lock(mutex);
                ++total;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(total, 40000);
}

struct Witness {
    bool& destroyed;
    ~Witness() { destroyed = true; }
};

void throwThroughWitness(bool& destroyed) {
    const Witness witness{destroyed};
    throw std::runtime_error("unwound");
}

TEST(CrossRuntime, ExceptionsUnwindThroughDestructors) {
    bool destroyed = false;
    try {
        throwThroughWitness(destroyed);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "unwound");
    }
    EXPECT_TRUE(destroyed);
}

} // namespace
