#pragma once

#include "optimizer/optimize_options.h"

#include <string>

// A second, deliberately naive optimizer that follows the rules of the pass word for word
// (a settling run is the pass again until its output stays the same),
// kept only to check the real one against. It is slow on purpose (every search starts at
// the beginning of the text), so feed it small inputs. Where the rendering is kept, the
// page's kept ranges (the optimizer's own scanner, checked against an HTML parser on its
// own) stand in the text as one byte each while the passes run.
std::string referenceOptimize(const std::string& bytes, const OptimizeOptions& options);

// Every line break of text (CR LF, a lone CR, a lone LF) written as lineBreak.
std::string withLineBreaks(const std::string& text, const std::string& lineBreak);
