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

std::span<const CleanUp> cleanUps() {
    static constexpr CleanUp table[] = {
        {"trim", &OptimizeOptions::trim, trimStep, "no-trim", false,
         "keep leading and trailing blanks of lines"},
        {"empty lines", &OptimizeOptions::emptyLines, emptyLineStep, "no-empty", false,
         "keep empty lines"},
        {"comments", &OptimizeOptions::comments, commentStep, "no-comments", false,
         "keep <!-- comments -->"},
        {"line breaks", &OptimizeOptions::lineBreaks, lineBreakStep, "join-lines", true,
         "remove all line breaks (the page becomes one line)"},
    };
    return table;
}

void applySteps(WorkList& list, const OptimizeOptions& options) {
    for (const CleanUp& cleanUp : cleanUps())
        if (options.*cleanUp.flag)
            cleanUp.run(list);
}
