#pragma once

#include <string>
#include <string_view>

// Turns text into its joined text in place: its lines by the line split, each trimmed of its
// blank ends when trim is set, the blank ones dropped when dropBlank is set, each followed
// by lineBreak (a last line without a break gets none when endLastLine is clear). Lines
// whose break is shorter grow; when the joined text would overtake the bytes still to be
// read, those are moved further back into room added behind them, so a page never needs a
// second buffer of its size. Gives whether the text came out as it went in.
bool joinLinesInPlace(std::string& text, bool trim, bool dropBlank, std::string_view lineBreak,
                      bool endLastLine = true);
