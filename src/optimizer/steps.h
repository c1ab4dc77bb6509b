#pragma once

#include "optimizer/optimize_options.h"
#include "optimizer/work_list.h"

#include <span>

// Each step sees all the options: removing comments in a settling run also tidies what a
// removal leaves, as far as the trim and empty-line steps would.
void trimStep(WorkList& list, const OptimizeOptions& options);
// Drops the lines that are empty or hold only blank bytes. After the trim step a blank
// line has already become empty, so one rule serves with and without it.
void emptyLineStep(WorkList& list, const OptimizeOptions& options);
void commentStep(WorkList& list, const OptimizeOptions& options);
void lineBreakStep(WorkList& list, const OptimizeOptions& options);

// One clean-up: the flag of the options that runs it, what it does, and how the command
// line names it. The table's order is the order they run in, so a new clean-up is a row
// here, a flag in OptimizeOptions and a rule in the tests' reference. A clean-up that edits
// the joined text returns from its edit whether the text changed (even where its size
// stays), for a page that nothing changed is not written.
struct CleanUp {
    const char* name;
    bool OptimizeOptions::*flag;
    void (*run)(WorkList& list, const OptimizeOptions& options);
    const char* option;    // the command line's long option
    const char* oldOption; // its earlier name, still taken, or null
    bool optionTurnsOn;    // whether the option runs the clean-up (otherwise it stops it)
    const char* help;      // the option's line in the usage
};

std::span<const CleanUp> cleanUps();

// The ticked clean-ups in their fixed order: trim, empty lines, comments, line breaks; once,
// or until they change nothing more, as the options say.
void applySteps(WorkList& list, const OptimizeOptions& options);
