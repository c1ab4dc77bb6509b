#pragma once

#include <string>

// Turns text into its joined text in place: its lines by the line split, each trimmed of its
// blank ends when trim is set, the blank ones dropped when dropBlank is set, each followed
// by CR LF. Lines that end in a lone CR or LF grow by a byte; when the joined text would
// overtake the bytes still to be read, those are moved further back into room added
// behind them, so a page never needs a second buffer of its size. Gives whether the text
// came out as it went in.
bool joinLinesInPlace(std::string& text, bool trim, bool dropBlank);
