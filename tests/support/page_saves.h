#pragma once

#include <functional>
#include <string>
#include <string_view>

class SaveBatch;

// What a pass does with a page, without the steps: open it, read it, and save new bytes
// over it in the batch.
std::string readForPass(SaveBatch& batch, const std::string& path);
void saveInBatch(SaveBatch& batch, const std::string& path, std::string_view bytes,
                 std::function<void()> whenInPlace = {});
