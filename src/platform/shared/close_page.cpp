/*
 * Frees a page file when its owning handle releases it.
 */
#include "platform/page_file.h"
#include "platform/system/page_file.h"

void ClosePage::operator()(PageFile* page) const {
    delete page;
}
