#include "optimizer/optimization_pass.h"

#include "optimizer/steps.h"
#include "platform/errors.h"
#include "platform/file_access.h"

#include <cstring>

std::size_t loadForPass(WorkList& list, const std::string& path) {
    list.clear();
    std::string bytes = readWholeFile(path);
    if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr)
        throw ENulByteError(path);
    const std::size_t size = bytes.size();
    list.setText(std::move(bytes));
    return size;
}

PassSizes runOptimizationPass(WorkList& list, const std::string& path,
                              const OptimizeOptions& options, PassMode mode) {
    PassSizes sizes;
    sizes.before = loadForPass(list, path);
    applySteps(list, options);
    if (mode == PassMode::Preview) {
        sizes.after = list.joinedSize();
        return sizes;
    }
    const std::string_view joined = list.joinedText();
    saveWholeFile(path, joined);
    sizes.after = joined.size();
    return sizes;
}
