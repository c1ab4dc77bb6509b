#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The share of an exhaustive sweep (every page under every set of options) that one run
// takes: page i meets the option sets j where (i + j + seed) % share == 0. So each run meets
// every page and every set, and `share` runs with consecutive seeds meet every pair.
// BRISKLET_SAMPLE_SEED gives the seed, by default the number of the day (UTC) since 1970, so
// that CI's share moves on each day; BRISKLET_FULL_SWEEP=1 takes every pair (make test-full).
class SweepSample {
  public:
    // The sample of a sweep that takes one pair in `share` unless the whole sweep is asked for.
    explicit SweepSample(unsigned share);

    bool takes(std::size_t page, std::size_t set) const {
        return (page + set + seed_) % share_ == 0;
    }

    // The seed and the share, and how to run the same sample again: for a failure's message.
    std::string described() const;

  private:
    unsigned share_;
    std::uint64_t seed_;
};
