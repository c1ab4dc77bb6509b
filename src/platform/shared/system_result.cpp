/*
 * Gives PlatformOutcome codes their own error category, whose message reads each outcome's text
 * from outcomeTexts, which must follow the enum's order.
 */
#include "platform/shared/system_result.h"

#include "base/causes.h"

#include <cstddef>
#include <iterator>

namespace {

// The text of each outcome, in the order of PlatformOutcome: its refusals are the causes of
// base/causes.h.
constexpr const char* outcomeTexts[] = {
    "the page is written in place", cause::readOnly,         cause::heldOpen,
    cause::foreignHardLink,         cause::changedMeanwhile, cause::foreignFileLink,
    cause::foreignFolderLink,
};
// The enum starts at 1, so its last value equals the count of texts; a text added or missing fails
// the build.
static_assert(std::size(outcomeTexts) ==
              static_cast<std::size_t>(PlatformOutcome::foreignFolderLink));

class PlatformCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "brisklet platform"; }
    std::string message(int outcome) const override {
        // Outcome 2 (readOnly) reads outcomeTexts[1]; 0 or 8 give "outcome 8"-style text.
        if (outcome >= 1 && static_cast<std::size_t>(outcome) <= std::size(outcomeTexts))
            return outcomeTexts[outcome - 1];
        return "outcome " + std::to_string(outcome);
    }
};

} // namespace

const std::error_category& platformCategory() {
    static const PlatformCategory category;
    return category;
}
