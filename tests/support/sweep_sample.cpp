/*
 * Decides which page and option-set pairs one run covers; the seed and the full-sweep switch are
 * read from the environment once, when the sample is constructed.
 */
#include "support/sweep_sample.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace {

// Whole days since the system clock's epoch, so the default seed changes at midnight UTC.
std::uint64_t dayNumber() {
    const auto now = std::chrono::system_clock::now();
    return static_cast<std::uint64_t>(
        std::chrono::floor<std::chrono::days>(now).time_since_epoch().count());
}

// A seed that is not a number would silently be some other sample than the one asked for.
std::uint64_t seedFromEnvironment() {
    const char* given = std::getenv("BRISKLET_SAMPLE_SEED");
    // Unset or empty falls back to the day number.
    if (given == nullptr || *given == '\0')
        return dayNumber();
    const std::string_view text = given;
    std::uint64_t seed = 0;
    // Takes digits only, with no sign or spaces, and the whole text must be used: "12x" fails the
    // end check, and an overflowing value also throws.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("BRISKLET_SAMPLE_SEED is not a number: " + std::string(text));
    return seed;
}

bool fullSweepAsked() {
    const char* full = std::getenv("BRISKLET_FULL_SWEEP");
    // Only the exact text "1" asks for the full sweep.
    return full != nullptr && std::string_view(full) == "1";
}

} // namespace

SweepSample::SweepSample(unsigned share)
    : share_(fullSweepAsked() ? 1 : share), seed_(seedFromEnvironment()) {}

// For example, share 8 and seed 5 give "one pair in 8, seed 5 (BRISKLET_SAMPLE_SEED=5 takes the
// same; BRISKLET_FULL_SWEEP=1 all)".
std::string SweepSample::described() const {
    if (share_ == 1)
        return "every pair";
    const std::string seed = std::to_string(seed_);
    return "one pair in " + std::to_string(share_) + ", seed " + seed +
           " (BRISKLET_SAMPLE_SEED=" + seed + " takes the same; BRISKLET_FULL_SWEEP=1 all)";
}
