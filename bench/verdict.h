#pragma once

// How a figure did against its target, as the summaries print it: one at most the target
// passes.
inline const char* verdict(double figure, double target) {
    return figure <= target ? "PASS" : "MISS";
}
