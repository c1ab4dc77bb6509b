#pragma once

#include <filesystem>

// The floor brisklet-cli is measured against: what any tool that rewrites files pays to
// read, write and flush the same bytes, as cp followed by sync.

// Flushes everything written so far, so that a step does not pay for the one before it.
void syncAll();

// Removes the path and flushes, so that its freed blocks stay out of the next flush.
void removeAndSync(const std::filesystem::path& path);

// cp -r of from to to, followed by sync: the wall-clock seconds it takes.
double timeCopy(const std::filesystem::path& from, const std::filesystem::path& to);

// The same with every copied file flushed on its own: what the safe save adds to a plain
// copy.
double timeCopyAndFlushEach(const std::filesystem::path& from, const std::filesystem::path& to);
