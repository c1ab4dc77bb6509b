// The share of a sweep that a run takes: what CI's runs leave out must be taken by others.

#include "support/sweep_sample.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// With 24 sets a multiple of 8, each page meets exactly 24 / 8 = 3 sets; with 37 pages, each set
// meets 4 or 5, so only "at least one" is checked per set.
constexpr std::size_t pages = 37;
constexpr std::size_t sets = 24;
constexpr unsigned share = 8;

class SweepSampleTest : public testing::Test {
  protected:
    // Clears a full-sweep request from the surrounding environment, which would otherwise make the
    // share 1.
    void SetUp() override { ::unsetenv("BRISKLET_FULL_SWEEP"); }
    void TearDown() override {
        ::unsetenv("BRISKLET_SAMPLE_SEED");
        ::unsetenv("BRISKLET_FULL_SWEEP");
    }

    // The variable is set before construction because the seed is read only there.
    static SweepSample withSeed(unsigned long seed) {
        ::setenv("BRISKLET_SAMPLE_SEED", std::to_string(seed).c_str(), 1);
        return SweepSample(share);
    }
};

TEST_F(SweepSampleTest, EachRunMeetsEveryPageAndEverySet) {
    for (const unsigned long seed : {0ul, 1ul, 20801ul}) {
        const SweepSample sample = withSeed(seed);
        std::vector<int> perPage(pages), perSet(sets);
        for (std::size_t page = 0; page < pages; ++page)
            for (std::size_t set = 0; set < sets; ++set)
                if (sample.takes(page, set)) {
                    ++perPage[page];
                    ++perSet[set];
                }
        for (std::size_t page = 0; page < pages; ++page)
            EXPECT_EQ(perPage[page], sets / share) << "page " << page << ", seed " << seed;
        for (std::size_t set = 0; set < sets; ++set)
            EXPECT_GE(perSet[set], 1) << "set " << set << ", seed " << seed;
    }
}

TEST_F(SweepSampleTest, ConsecutiveSeedsMeetEveryPairOnce) {
    std::vector<int> met(pages * sets);
    // In any 8 consecutive seeds exactly one makes (page + set + seed) divisible by 8: for page 3
    // and set 5, that is seed 104.
    for (unsigned long seed = 100; seed < 100 + share; ++seed) {
        const SweepSample sample = withSeed(seed);
        for (std::size_t page = 0; page < pages; ++page)
            for (std::size_t set = 0; set < sets; ++set)
                met[page * sets + set] += sample.takes(page, set);
    }
    for (std::size_t pair = 0; pair < met.size(); ++pair)
        ASSERT_EQ(met[pair], 1) << "page " << pair / sets << ", set " << pair % sets;
}

TEST_F(SweepSampleTest, TheSameSeedTakesTheSameShareAndSaysSo) {
    const SweepSample first = withSeed(42);
    const SweepSample again = withSeed(42);
    for (std::size_t page = 0; page < pages; ++page)
        for (std::size_t set = 0; set < sets; ++set)
            EXPECT_EQ(first.takes(page, set), again.takes(page, set));
    // The message must carry the seed, so a failure can be run again.
    EXPECT_NE(first.described().find("BRISKLET_SAMPLE_SEED=42"), std::string::npos)
        << first.described();
}

TEST_F(SweepSampleTest, AFullSweepTakesEveryPair) {
    ::setenv("BRISKLET_FULL_SWEEP", "1", 1);
    // A full sweep takes every pair whatever the seed.
    const SweepSample sample = withSeed(3);
    for (std::size_t page = 0; page < pages; ++page)
        for (std::size_t set = 0; set < sets; ++set)
            ASSERT_TRUE(sample.takes(page, set));
}

TEST_F(SweepSampleTest, ASeedThatIsNoNumberIsRefused) {
    // "x" has no digits, "12x" leaves text over, "-1" has a sign, and " 7" starts with a space.
    for (const char* seed : {"x", "12x", "-1", " 7"}) {
        ::setenv("BRISKLET_SAMPLE_SEED", seed, 1);
        EXPECT_THROW(SweepSample{share}, std::invalid_argument) << seed;
    }
}

} // namespace
