#include "platform/save_batch.h"

#include "platform/shared/in_order.h"
#include "platform/win32/replacement.h"

// Each temporary file was flushed as it was written: Windows has no flush of a whole file
// system for a plain user.
void SaveBatch::complete(std::vector<Replacement>& waiting) {
    completeInOrder(
        waiting, onFailure_,
        [](Replacement& replacement) {
            completeReplacement(replacement);
            if (replacement.whenInPlace)
                replacement.whenInPlace();
        },
        abandonReplacement);
}
