#pragma once

#include <string>

// Completes the write in place that a killed run left on the page named in a journal of
// the folder. A page that cannot be opened or written now keeps its journal for a later run.
void completeLeftOverWrite(const std::string& folder, const std::string& page);
