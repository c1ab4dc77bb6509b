#include "optimizer/steps.h"

#include "optimizer/text_edits.h"

void trimStep(WorkList& list) {
    list.trimAllLines();
}

void emptyLineStep(WorkList& list) {
    list.removeBlankLines();
}

// A removed comment begins with "<" and ends with ">", so it never splits a CR LF and the
// text stays joined.
void commentStep(WorkList& list) {
    list.editJoinedText(removeComments, WorkList::EditKeeps::JoinedShape);
}

// The joined text holds no CR or LF outside its CR LF pairs, so without them it is one
// line, or none when it is empty.
void lineBreakStep(WorkList& list) {
    list.editJoinedText(
        [](std::string& text) {
            removeCrLfPairs(text);
            if (!text.empty())
                text += "\r\n";
        },
        WorkList::EditKeeps::JoinedShape);
}

void applySteps(WorkList& list, const OptimizeOptions& options) {
    if (options.trim)
        trimStep(list);
    if (options.emptyLines)
        emptyLineStep(list);
    if (options.comments)
        commentStep(list);
    if (options.lineBreaks)
        lineBreakStep(list);
}
