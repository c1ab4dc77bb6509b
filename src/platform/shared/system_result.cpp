#include "platform/shared/system_result.h"

#include "base/causes.h"

namespace {

class PlatformCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "brisklet platform"; }
    std::string message(int outcome) const override {
        switch (static_cast<PlatformOutcome>(outcome)) {
        case PlatformOutcome::writeInPlace:
            return "the page is written in place";
        case PlatformOutcome::readOnly:
            return cause::readOnly;
        case PlatformOutcome::heldOpen:
            return cause::heldOpen;
        case PlatformOutcome::foreignHardLink:
            return cause::foreignHardLink;
        case PlatformOutcome::changedMeanwhile:
            return cause::changedMeanwhile;
        case PlatformOutcome::foreignFileLink:
            return cause::foreignFileLink;
        case PlatformOutcome::foreignFolderLink:
            return cause::foreignFolderLink;
        }
        return "outcome " + std::to_string(outcome);
    }
};

} // namespace

const std::error_category& platformCategory() {
    static const PlatformCategory category;
    return category;
}
