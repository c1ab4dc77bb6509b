/*
 * Opens the page at folder and name and completes its interrupted write through a fresh batch,
 * swallowing any failure so the caller carries on.
 */
#include "platform/shared/left_over_write.h"

#include "platform/folder_listing.h"
#include "platform/page_file.h"
#include "platform/save_batch.h"

void completeLeftOverWrite(const std::string& folder, const std::string& page) {
    try {
        const OpenPage opened = openPage(joinPath(folder, page), nullptr);
        SaveBatch saves;
        completeInterruptedWrite(*opened, saves);
    } catch (const std::exception&) {
    }
}
