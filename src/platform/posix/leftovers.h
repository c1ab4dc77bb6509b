#pragma once

#include <string>
#include <vector>

// The hidden files that saves left in a folder (see leftover_names.h).
struct Leftovers {
    std::vector<std::string> temporaries;
    std::vector<std::string> journals;
};

// The temporary files and journals in the folder (a descriptor); none when it cannot be read.
Leftovers listLeftovers(int folder);
