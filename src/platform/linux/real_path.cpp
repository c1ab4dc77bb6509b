/*
 * Resolves a path with the system's realpath, whose allocated result the unique_ptr hands back to
 * free.
 */
#include "platform/linux/real_path.h"

#include <cstdlib>
#include <memory>

std::string realPath(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}
