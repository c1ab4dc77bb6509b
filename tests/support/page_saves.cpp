/*
 * Wraps one page's pass inside a SaveBatch: readForPass opens the page in the batch and returns
 * its bytes, and saveInBatch opens and reads the page before handing it, the new bytes and the
 * optional callback to savePage in that batch.
 */
#include "support/page_saves.h"

#include "platform/page_file.h"
#include "platform/page_save.h"
#include "platform/save_batch.h"

std::string readForPass(SaveBatch& batch, const std::string& path) {
    const OpenPage page = openPage(path, &batch);
    return readPage(*page);
}

void saveInBatch(SaveBatch& batch, const std::string& path, std::string_view bytes,
                 std::function<void()> whenInPlace) {
    OpenPage page = openPage(path, &batch);
    readPage(*page);
    savePage(std::move(page), bytes, batch, std::move(whenInPlace));
}
