#pragma once

#include <string>

// Edits of the joined text, each in place and in linear time.

// Removes every comment: from the first "<!--" through the first "-->" that begins at or
// after it ("<!-->" and "<!--->" are whole comments). Comments do not nest. The result is
// the one of searching again from the start after each removal, so an opener that a
// removal forms across its seam ("<!<!--x-->--") goes too. A "<!--" without a closing
// "-->" and the rest of the text after it stay as they are.
void removeComments(std::string& text);

// Removes every CR LF pair, including pairs that a removal brings together ("\r\r\n\n").
void removeCrLfPairs(std::string& text);

// Writes each line break of a joined text (where every CR is one of a CR LF) as a single LF.
void crLfToLf(std::string& text);
