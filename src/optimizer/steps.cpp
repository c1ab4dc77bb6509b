#include "optimizer/steps.h"

#include "optimizer/blank_bytes.h"
#include "optimizer/text_edits.h"

void trimStep(WorkList& list, const OptimizeOptions&) {
    list.trimAllLines();
}

void emptyLineStep(WorkList& list, const OptimizeOptions&) {
    list.removeBlankLines();
}

namespace {

bool settles(const OptimizeOptions& options) {
    return options.passes == Passes::UntilSettled;
}

// Lines that are joined next keep the blanks a removal leaves inside them, as a second pass
// would: it trims only the ends of the one line.
SeamTidying seamTidying(std::string_view lineBreak, const OptimizeOptions& options) {
    SeamTidying tidying{lineBreak};
    tidying.keepTextAsText = options.keepRendering;
    if (settles(options) && !options.lineBreaks) {
        tidying.trimLine = options.trim;
        tidying.dropBlankLine = options.emptyLines;
    }
    return tidying;
}

} // namespace

// A removed comment begins with "<" and ends with ">", so it never splits a line break and
// the text stays joined.
void commentStep(WorkList& list, const OptimizeOptions& options) {
    const SeamTidying tidying = seamTidying(list.lineBreak(), options);
    list.editJoinedText([&](std::string& text) { return removeComments(text, tidying); });
}

// The joined text holds no CR or LF outside its line breaks, so without them it is one
// line, or none when it is empty. Where the rendering is kept, the lines are parted as the
// browser shows them: one space shows as a run of line breaks does.
void lineBreakStep(WorkList& list, const OptimizeOptions& options) {
    list.editJoinedText([&](std::string& text) {
        return options.keepRendering ? runLinesTogetherAsShown(text, list.lineBreak())
                                     : runLinesTogether(text, list.lineBreak());
    });
}

std::span<const CleanUp> cleanUps() {
    static constexpr CleanUp table[] = {
        {"trim", &OptimizeOptions::trim, trimStep, "keep-blanks", "no-trim", false,
         "keep leading and trailing blanks of lines"},
        {"empty lines", &OptimizeOptions::emptyLines, emptyLineStep, "keep-empty-lines", "no-empty",
         false, "keep empty lines"},
        {"comments", &OptimizeOptions::comments, commentStep, "keep-comments", "no-comments", false,
         "keep <!-- comments -->"},
        {"line breaks", &OptimizeOptions::lineBreaks, lineBreakStep, "join-lines", nullptr, true,
         "remove all line breaks (the page becomes one line)"},
    };
    return table;
}

namespace {

void applyStepsOnce(WorkList& list, const OptimizeOptions& options) {
    for (const CleanUp& cleanUp : cleanUps())
        if (options.*cleanUp.flag)
            cleanUp.run(list, options);
}

// Whether another pass would change nothing. Trimming, dropping blank lines and joining
// settle in one pass, and the comment step tidies its own seams unless lines are joined.
// Joined, the text is one line (or none), and another pass would trim its ends, drop it
// when blank, or remove a comment that the join brought together. Where the rendering is
// kept, a join brings none together (a space or a zero-width space stands between the
// lines), and the comments left are those that must stay.
bool isSettled(WorkList& list, const OptimizeOptions& options) {
    if (!options.lineBreaks)
        return true;
    std::string_view line = list.joinedText();
    if (line.ends_with(list.lineBreak()))
        line.remove_suffix(list.lineBreak().size());
    if (line.empty())
        return true;
    if (options.trim && (isBlankByte(line.front()) || isBlankByte(line.back())))
        return false;
    if (options.emptyLines && isBlankLine(line))
        return false;
    return !options.comments || options.keepRendering || !holdsComment(line);
}

} // namespace

void applySteps(WorkList& list, const OptimizeOptions& options) {
    applyStepsOnce(list, options);
    while (settles(options) && !isSettled(list, options))
        applyStepsOnce(list, options);
}
