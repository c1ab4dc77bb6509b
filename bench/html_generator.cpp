/*
 * Generates reproducible synthetic HTML pages for benchmarks: a seeded splitmix64 generator drives
 * every choice, so a given seed and shape give the same bytes. buildPage runs a PageWriter through
 * a fixed order: it writes the head, adds randomly chosen blocks until the byte count nears the
 * requested size, then closes the page. Accumulated text goes to a flush callback whenever it
 * reaches 1 MiB, and once more at the end. The writer carries state across calls: nesting depth,
 * per-page and per-block indent and line end, a byte total that survives flushes, and the offset
 * at which the next HTML comment is due. generatePage gathers the output into a string,
 * writePageFile streams it to one file, and writePageFolder writes a numbered series of pages.
 */
#include "html_generator.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// splitmix64 and plain modulo: fully specified, unlike the standard distributions, whose
// output differs between standard libraries.
class Random {
  public:
    // The whole state is this one 64-bit counter, so two generators built from the same seed
    // produce identical sequences.
    explicit Random(std::uint64_t seed) : state_(seed) {}

    // Each call advances the counter by a fixed odd step and then scrambles the result with shifts
    // and multiplies, yielding one 64-bit value.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Inclusive on both ends and requires low <= high. For example, between(2, 7) takes next() % 6
    // and adds 2, giving 2..7. The modulo leaves a slight bias, which the fixed output across
    // libraries outweighs.
    std::size_t between(std::size_t low, std::size_t high) {
        return low + static_cast<std::size_t>(next() % (high - low + 1));
    }
    // True for `percent` of the 100 residues, so chance(0) is never true and chance(100) is always
    // true.
    bool chance(unsigned percent) { return next() % 100 < percent; }
    // Takes the array length from the type, so callers pass fixed arrays directly and every
    // element can be chosen.
    template <class T, std::size_t N> const T& pick(const T (&items)[N]) {
        return items[next() % N];
    }

  private:
    // Advanced only by next(); between, chance and pick all draw through it, so the order of calls
    // fixes every later value.
    std::uint64_t state_;
};

using Words = std::vector<std::string_view>;

// Vocabulary for pages that beginPage marks as English; word() draws from it uniformly.
const Words englishWords = {
    "the",      "of",      "and",      "to",       "in",       "is",      "for",      "on",
    "that",     "with",    "as",       "by",       "this",     "at",      "from",     "page",
    "site",     "news",    "price",    "order",    "service",  "company", "contact",  "product",
    "new",      "our",     "about",    "more",     "year",     "time",    "you",      "we",
    "can",      "will",    "all",      "catalog",  "delivery", "city",    "street",   "phone",
    "office",   "quality", "work",     "project",  "client",   "offer",   "best",     "free",
    "online",   "help",    "search",   "home",     "list",     "article", "photo",    "gallery",
    "report",   "market",  "season",   "team",     "today",    "special", "discount", "winter",
    "summer",   "members", "download", "software", "version",  "update",  "forum",    "event",
    "schedule", "results", "school",   "library",  "history",  "museum",  "garden",   "travel"};

// The pages of Cyrillic sites are UTF-8 here: multi-byte letters, as such sites carry.
const Words russianWords = {
    "и",      "в",        "на",       "с",          "по",      "для",     "не",        "что",
    "это",    "как",      "от",       "компания",   "сайт",    "новости", "цены",      "заказ",
    "услуги", "доставка", "контакты", "каталог",    "товары",  "город",   "улица",     "телефон",
    "офис",   "качество", "работа",   "проект",     "клиент",  "лучший",  "бесплатно", "помощь",
    "поиск",  "главная",  "статья",   "фото",       "отчёт",   "рынок",   "сезон",     "команда",
    "год",    "время",    "мы",       "вы",         "наш",     "все",     "более",     "скидки",
    "зима",   "лето",     "школа",    "библиотека", "история", "музей",   "сад",       "отдых"};

// Names used in section comments around blocks and in banner-style comments written by
// commentLines.
constexpr std::string_view sectionNames[] = {
    "header",   "menu",        "news",         "content",    "sidebar",   "banner",
    "footer",   "counter",     "search",       "catalog",    "gallery",   "price list",
    "contacts", "left column", "right column", "main table", "top links", "login form"};
// Pool for class attributes, CSS selectors, form field names and script ids; repeats within a page
// are expected.
constexpr std::string_view classNames[] = {
    "main",  "content", "left", "right", "menu",  "item", "title", "text",  "date",
    "small", "bold",    "link", "box",   "row",   "col",  "wrap",  "inner", "clear",
    "price", "photo",   "btn",  "nav",   "block", "odd",  "even",  "note",  "header-top"};
// Path segments joined by url(); one to three are chosen per link, so a URL can repeat a segment.
constexpr std::string_view pathParts[] = {"news",    "about",    "catalog",  "price", "contacts",
                                          "img",     "files",    "articles", "2009",  "2011",
                                          "archive", "products", "services", "docs",  "gallery",
                                          "forum",   "download", "partners", "faq",   "events"};
// Sentences occasionally use one of these in place of a space between words.
constexpr std::string_view entities[] = {"&nbsp;", "&mdash;", "&laquo;", "&raquo;",
                                         "&copy;", "&amp;",   "&quot;",  "&hellip;"};
// Trailing or blank-line whitespace that endLine and blankLines occasionally add before a line
// end.
constexpr std::string_view blanks[] = {" ", "  ", "\t", " \t ", "    ", "\t\t"};
// Colours for inline CSS rules and gallery image borders.
constexpr std::string_view colors[] = {"#333333", "#ffffff", "#cc0000", "#f4f4f4",
                                       "#0055aa", "#999",    "#000",    "#e8eef7"};

// Writes one page line by line into out_. It tracks depth for indentation, inCode_ to keep
// comments out of scripts and styles, and total_ as the running byte count, which flushes do not
// reset.
class PageWriter {
  public:
    // A commentSpacing of zero turns off spacing-driven comments and lets block() add begin/end
    // section markers instead. Otherwise comments appear about every commentSpacing bytes.
    PageWriter(std::uint64_t seed, std::size_t commentSpacing)
        : random_(seed), commentSpacing_(commentSpacing) {
        planNextComment();
    }

    // Callers may clear this buffer after taking its bytes; the writer only appends to it, and
    // written() keeps counting regardless.
    std::string& pending() { return out_; }
    // Counts every byte written, including bytes already flushed, so it measures the whole page
    // size.
    std::size_t written() const { return total_; }

    // Must be called once before block() and endPage(). It fixes the page's language, indent unit
    // and line end, then writes the doctype, head and the opening body and wrapper div. Those two
    // stay open until endPage closes them.
    void beginPage(std::size_t size) {
        // Pages are about half Russian and half English.
        words_ = random_.chance(50) ? &russianWords : &englishWords;
        // Two of the eight indent entries repeat, so two spaces, four spaces and a tab each come
        // up a quarter of the time.
        pageIndent_ = random_.pick(indentUnits);
        pageLineEnd_ = random_.chance(55) ? "\r\n" : "\n";
        indent_ = pageIndent_;
        lineEnd_ = pageLineEnd_;

        // Strict pages get the short doctype and a lang attribute; the rest get the XHTML
        // Transitional pair.
        const bool strict = random_.chance(40);
        line(strict ? "<!DOCTYPE html>"
                    : "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
        line(strict ? "<html lang=\"en\">" : "<html xmlns=\"http://www.w3.org/1999/xhtml\">");
        open("head");
        line(random_.chance(50)
                 ? "<meta charset=\"utf-8\">"
                 : "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />");
        line("<title>" + words(random_.between(2, 7)) + "</title>");
        line("<meta name=\"keywords\" content=\"" + words(random_.between(4, 12)) + "\" />");
        line("<meta name=\"description\" content=\"" + sentence() + "\" />");
        // Pages of 4000 bytes or fewer keep a bare head, so small targets are not filled by
        // stylesheet and script links alone.
        if (size > 4000) {
            line("<link rel=\"stylesheet\" type=\"text/css\" href=\"" + url(".css") + "\" />");
            line("<script type=\"text/javascript\" src=\"" + url(".js") + "\"></script>");
            if (random_.chance(30))
                line("<!--[if lt IE 9]><script src=\"/js/html5shiv.js\"></script><![endif]-->");
            if (random_.chance(60))
                styleBlock();
            if (random_.chance(40))
                scriptBlock();
        }
        close("head");
        // Adds zero to two empty lines, which sometimes carry stray whitespace.
        blankLines();
        open("body" + attribute("class", className()));
        open("div" + attribute("id", "wrapper"));
    }

    // Writes one top-level block sized against `room`, the bytes still wanted. Each block re-rolls
    // indent and line end, so a page can mix styles the way pasted code does.
    void block(std::size_t room) {
        indent_ = random_.chance(85) ? pageIndent_ : random_.pick(indentUnits);
        // A block pasted from elsewhere keeps the line ends of the editor it came from.
        lineEnd_ = random_.chance(85) ? pageLineEnd_ : (pageLineEnd_[0] == '\r' ? "\n" : "\r\n");
        // Begin/end markers appear only when spacing-driven comments are off, so the two kinds of
        // comments never mix on one page.
        const bool marked = commentSpacing_ == 0 && random_.chance(30);
        const std::string_view name = random_.pick(sectionNames);
        if (marked)
            line("<!-- begin " + std::string(name) + " -->");
        anyBlock(room);
        if (marked)
            line(random_.chance(50) ? "<!-- end " + std::string(name) + " -->"
                                    : "<!-- /" + std::string(name) + " -->");
        blankLines();
    }

    // Closes the wrapper div, body and html opened by beginPage. depth_ returns to zero here only
    // if every block closed what it opened.
    void endPage() {
        close("div");
        close("body");
        line("</html>");
        // Many editors leave the last line without a line end.
        if (random_.chance(20) && out_.size() >= lineEnd_.size()) {
            // The last bytes put are always the final line end from endLine. Trimming adjusts
            // total_ too, so written() still matches the bytes handed out.
            out_.resize(out_.size() - lineEnd_.size());
            total_ -= lineEnd_.size();
        }
    }

  private:
    // Per-page and per-block indent units. The empty entry yields unindented pages.
    static constexpr std::string_view indentUnits[] = {"  ", "    ", "\t", "  ",
                                                       "\t", "    ", " ",  ""};

    // Uses the language list picked in beginPage; before beginPage it defaults to English.
    std::string word() { return std::string((*words_)[random_.next() % words_->size()]); }

    std::string words(std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                text += ' ';
            text += word();
        }
        return text;
    }

    // Builds 4 to 16 words. Only a lowercase ASCII first letter is capitalised, so Russian
    // sentences keep a lowercase start. Each word has a 1-in-25 chance each of becoming a link,
    // bold, emphasis or a classed span, and 85% of sentences end with a full stop.
    std::string sentence() {
        std::string text;
        const std::size_t count = random_.between(4, 16);
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                text += random_.chance(6) ? std::string(random_.pick(entities)) : " ";
            std::string piece = word();
            if (i == 0 && piece[0] >= 'a' && piece[0] <= 'z')
                piece[0] = static_cast<char>(piece[0] - 'a' + 'A');
            switch (random_.between(0, 24)) {
            case 0:
                piece = "<a href=\"" + url(".html") + "\">" + piece + " " + word() + "</a>";
                break;
            case 1:
                piece = "<b>" + piece + "</b>";
                break;
            case 2:
                piece = "<em>" + piece + "</em>";
                break;
            case 3:
                piece = "<span class=\"" + className() + "\">" + piece + "</span>";
                break;
            default:
                break;
            }
            text += piece;
        }
        text += random_.chance(85) ? "." : (random_.chance(50) ? "!" : "?");
        return text;
    }

    // Builds one to three segments, then a number from 1 to 9999 and the extension. For example,
    // two parts and ".css" can give "/news/img/42.css", while headerBlock's "/" gives
    // "/about/17/".
    std::string url(std::string_view extension) {
        std::string path;
        const std::size_t parts = random_.between(1, 3);
        for (std::size_t i = 0; i < parts; ++i) {
            path += '/';
            path += random_.pick(pathParts);
        }
        return path + "/" + std::to_string(random_.between(1, 9999)) + std::string(extension);
    }

    std::string className() { return std::string(random_.pick(classNames)); }

    // Returns the text with a leading space, so it appends straight after a tag name. Values are
    // inserted without escaping.
    static std::string attribute(std::string_view name, std::string_view value) {
        return " " + std::string(name) + "=\"" + std::string(value) + "\"";
    }

    // Writes dd.mm.yyyy with days capped at 28, so every date is valid. The 10 characters and
    // terminator fit the 16-byte buffer.
    std::string date() {
        char text[16];
        std::snprintf(text, sizeof text, "%02zu.%02zu.%04zu", random_.between(1, 28),
                      random_.between(1, 12), random_.between(2001, 2014));
        return text;
    }

    // Values of 1000 and above get a non-breaking-space thousands separator. For 12345: 12345 /
    // 1000 = 12; 1000 + 345 = 1345, whose first digit is dropped; the result is "12&nbsp;345".
    // Adding 1000 keeps leading zeros, so 7007 gives "7&nbsp;007".
    std::string number() {
        const std::size_t value = random_.between(10, 250000);
        return value >= 1000 ? std::to_string(value / 1000) + "&nbsp;" +
                                   std::to_string(1000 + value % 1000).substr(1)
                             : std::to_string(value);
    }

    // The only path to out_ besides endPage's trim, so total_ always matches the bytes appended.
    void put(std::string_view bytes) {
        out_ += bytes;
        total_ += bytes.size();
    }

    void endLine() {
        if (random_.chance(5))
            put(random_.pick(blanks));
        put(lineEnd_);
    }

    // Indents by depth_, then writes the text. When a comment is due it either trails this line
    // (25%) or follows as comment lines after the line end. An inline comment replans the
    // threshold, so only one of the two happens.
    void line(std::string_view text) {
        for (std::size_t i = 0; i < depth_; ++i)
            put(indent_);
        put(text);
        if (commentDue() && random_.chance(25)) {
            put(" <!-- " + words(random_.between(1, 4)) + " -->");
            planNextComment();
        }
        endLine();
        if (commentDue())
            commentLines();
    }

    // Uses the block's current line end, so blank lines follow any per-block switch.
    void blankLines() {
        const std::size_t count = random_.between(0, 2);
        for (std::size_t i = 0; i < count; ++i) {
            if (random_.chance(30))
                put(random_.pick(blanks));
            put(lineEnd_);
        }
    }

    // Takes the tag and its attributes without angle brackets and indents later lines one level
    // deeper. Every open needs a matching close to keep depth_ and the markup balanced.
    void open(std::string_view tagAndAttributes) {
        line("<" + std::string(tagAndAttributes) + ">");
        ++depth_;
    }

    // Decrements depth before writing, so the closing tag lines up with its opening tag. Clamping
    // at zero keeps an extra close from wrapping the unsigned depth.
    void close(std::string_view tag) {
        depth_ = depth_ > 0 ? depth_ - 1 : 0;
        line("</" + std::string(tag) + ">");
    }

    // Comments that the spacing asks for; never inside a script or a style, where pages
    // do not put them.

    bool commentDue() const { return commentSpacing_ != 0 && !inCode_ && total_ >= nextComment_; }

    // Sets the threshold between half and one and a half times the spacing past the current total.
    // For example, with a spacing of 1000 and 20000 bytes written, the next comment comes due
    // between 20500 and 21500. A spacing of zero leaves the threshold at total_, but commentDue
    // ignores it.
    void planNextComment() {
        nextComment_ = total_ + random_.between(commentSpacing_ / 2, commentSpacing_ * 3 / 2);
    }

    // Replans before writing, so the comment's own lines do not immediately trigger another
    // comment. Case 0 writes a two-sentence block comment, case 1 a banner, case 2 a comment with
    // an empty div, and the other seven cases a short one-line comment.
    void commentLines() {
        planNextComment();
        switch (random_.between(0, 9)) {
        case 0:
            line("<!--");
            ++depth_;
            line(sentence());
            line(sentence());
            --depth_;
            line("-->");
            break;
        case 1:
            line("<!-- ======== " + std::string(random_.pick(sectionNames)) + " ======== -->");
            break;
        case 2:
            line("<!-- " + std::string(random_.pick(sectionNames)) + " -->" + "<div class=\"" +
                 className() + "\"></div>");
            break;
        default:
            line("<!-- " + words(random_.between(1, 6)) + " -->");
            break;
        }
    }

    // Draws from 20 equal slots: nested wrappers take six, articles four, tables and news lists
    // two each, and the other kinds one each. Nested layouts and articles therefore make up half
    // the blocks.
    void anyBlock(std::size_t room) {
        switch (random_.between(0, 19)) {
        case 0:
            headerBlock();
            break;
        case 1:
        case 2:
        case 3:
        case 4:
            articleBlock(room);
            break;
        case 5:
        case 6:
            tableBlock(room);
            break;
        case 7:
            scriptBlock();
            break;
        case 8:
            styleBlock();
            break;
        case 9:
            formBlock();
            break;
        case 10:
        case 11:
            newsBlock(room);
            break;
        case 12:
            galleryBlock(room);
            break;
        case 13:
            footerBlock();
            break;
        default:
            nestedBlock(room);
            break;
        }
    }

    // Logo link plus a menu list; only the first item is marked active, and menu links end in a
    // slash.
    void headerBlock() {
        open("div" + attribute("id", "header"));
        line("<a href=\"/\"><img src=\"" + url(".gif") + "\" width=\"" +
             std::to_string(random_.between(100, 400)) + "\" height=\"" +
             std::to_string(random_.between(40, 120)) + "\" border=\"0\" alt=\"" + words(3) +
             "\" /></a>");
        open("ul" + attribute("class", "menu"));
        const std::size_t items = random_.between(3, 9);
        for (std::size_t i = 0; i < items; ++i)
            line("<li" + std::string(i == 0 ? " class=\"active\"" : "") + "><a href=\"" + url("/") +
                 "\">" + words(random_.between(1, 2)) + "</a></li>");
        close("ul");
        close("div");
    }

    // Writes 1 to 6 sentences in one of three forms. A whole paragraph on one line takes 30%;
    // otherwise the text is wrapped, either between <p> and </p> lines of their own or with the
    // opener and closer attached to the first and last wrapped lines.
    void paragraph() {
        std::string text;
        const std::size_t sentences = random_.between(1, 6);
        for (std::size_t i = 0; i < sentences; ++i)
            text += (i > 0 ? " " : "") + sentence();
        const std::string opener = random_.chance(70) ? "<p>" : "<p class=\"" + className() + "\">";
        // What a WYSIWYG editor writes: the whole paragraph on one line.
        if (random_.chance(30)) {
            line(opener + text + "</p>");
            return;
        }
        const bool ownLines = random_.chance(40);
        if (ownLines)
            open(opener.substr(1, opener.size() - 2));
        else
            text = opener + text;
        // The width is counted in bytes, so Cyrillic lines, with two bytes per letter, hold fewer
        // letters.
        const std::size_t width = random_.between(60, 110);
        std::string_view rest = text;
        while (!rest.empty()) {
            std::size_t cut = rest.size();
            if (rest.size() > width) {
                // Breaks at the last space at or before `width`. For example, with width 60 and a
                // space at 57, the piece is 57 bytes and the space is dropped. With no usable
                // space, it breaks at the first space after `width` or takes the whole rest.
                cut = rest.rfind(' ', width);
                if (cut == std::string_view::npos || cut == 0)
                    cut = std::min(rest.find(' ', width), rest.size());
            }
            const std::string_view piece = rest.substr(0, cut);
            // Skips the single space at the cut. The min covers a cut at the very end, where no
            // space follows.
            rest.remove_prefix(std::min(cut + 1, rest.size()));
            line(!ownLines && rest.empty() ? std::string(piece) + "</p>" : std::string(piece));
        }
        if (ownLines)
            close("p");
    }

    void articleBlock(std::size_t room) {
        open("div" + attribute("class", random_.chance(50) ? "article" : className()));
        const std::string level = std::to_string(random_.between(1, 3));
        line("<h" + level + ">" + words(random_.between(2, 8)) + "</h" + level + ">");
        if (random_.chance(50))
            line("<div class=\"date\">" + date() + "</div>");
        const std::size_t paragraphs =
            random_.between(1, std::clamp<std::size_t>(room / 500, 1, 6));
        for (std::size_t i = 0; i < paragraphs; ++i) {
            paragraph();
            if (random_.chance(15))
                blankLines();
        }
        if (random_.chance(40))
            line("<p class=\"more\"><a href=\"" + url(".html") + "\">" + word() +
                 "&nbsp;&raquo;</a></p>");
        close("div");
    }

    // Writes a header row plus `rows` body rows, since the loop runs to rows inclusive. Body rows
    // alternate odd/even classes, and numbers appear only in body cells past the first column.
    void tableBlock(std::size_t room) {
        open("table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"" +
             std::to_string(random_.between(0, 6)) + "\"" + attribute("class", className()));
        const std::size_t columns = random_.between(2, 6);
        // Assumes about 45 bytes per cell. For example, room 5000 with 4 columns gives 5000 / 180
        // = 27, so 2 to 27 body rows; the count never exceeds 30.
        const std::size_t rows =
            random_.between(2, std::clamp<std::size_t>(room / (columns * 45), 2, 30));
        // Chosen once per table, so a table either packs each row onto one line or gives each cell
        // its own line.
        const bool rowPerLine = random_.chance(40);
        for (std::size_t row = 0; row <= rows; ++row) {
            const std::string cellTag = row == 0 ? "th" : "td";
            std::vector<std::string> cells;
            for (std::size_t column = 0; column < columns; ++column) {
                const bool numeric = row > 0 && column > 0 && random_.chance(60);
                cells.push_back("<" + cellTag + (numeric ? " align=\"right\">" : ">") +
                                (numeric ? number() : words(random_.between(1, 3))) + "</" +
                                cellTag + ">");
            }
            const std::string rowOpener =
                row == 0 ? "tr" : "tr" + attribute("class", row % 2 ? "odd" : "even");
            if (rowPerLine) {
                std::string text = "<" + rowOpener + ">";
                for (const std::string& cell : cells)
                    text += cell;
                line(text + "</tr>");
            } else {
                open(rowOpener);
                for (const std::string& cell : cells)
                    line(cell);
                close("tr");
            }
        }
        close("table");
    }

    // Sets inCode_ while writing the script, so comment insertion never lands in JavaScript. It
    // writes one to three toggle functions and, in 40% of scripts, an analytics snippet.
    void scriptBlock() {
        open(random_.chance(50) ? "script type=\"text/javascript\"" : "script");
        // Set after the opening tag line, so a comment may still follow that line, but none can
        // appear inside the script.
        inCode_ = true;
        // Scripts hidden from browsers of the nineties, as old pages still have them.
        const bool hidden = random_.chance(15);
        if (hidden)
            line("<!--");
        const std::size_t functions = random_.between(1, 3);
        for (std::size_t i = 0; i < functions; ++i) {
            const std::string id = className() + std::to_string(random_.between(1, 99));
            line("function toggle_" + id + "(link, state) {");
            ++depth_;
            line("var box = document.getElementById('" + id + "');");
            if (random_.chance(50))
                line("// " + words(random_.between(2, 7)));
            line("if (box && box.style.display == 'none') {");
            ++depth_;
            line("box.style.display = 'block';");
            line("link.className = 'open';");
            --depth_;
            line("} else {");
            ++depth_;
            line("box.style.display = 'none';");
            --depth_;
            line("}");
            line("return false;");
            --depth_;
            line("}");
            if (random_.chance(30))
                put(lineEnd_);
        }
        if (random_.chance(40)) {
            line("var _gaq = _gaq || [];");
            line("_gaq.push(['_setAccount', 'UA-" + std::to_string(random_.between(10000, 99999)) +
                 "-1']);");
            line("_gaq.push(['_trackPageview']);");
        }
        if (hidden)
            line("//-->");
        inCode_ = false;
        close("script");
    }

    // Like scriptBlock, wraps the rules in inCode_. About 30% of rules fit on one line; the rest
    // span several lines, sometimes after a CSS comment.
    void styleBlock() {
        open("style type=\"text/css\"");
        inCode_ = true;
        const std::size_t rules = random_.between(2, 8);
        for (std::size_t i = 0; i < rules; ++i) {
            // The selector is a class or id from the class pool followed by a, td or p; td and p
            // each take a quarter.
            const std::string selector =
                (random_.chance(50) ? "." : "#") + className() + " " +
                std::string(random_.chance(50) ? "a" : (random_.chance(50) ? "td" : "p"));
            if (random_.chance(30)) {
                line(selector + " { color: " + std::string(random_.pick(colors)) + "; }");
                continue;
            }
            if (random_.chance(20))
                line("/* " + words(random_.between(1, 5)) + " */");
            line(selector + " {");
            ++depth_;
            line("color: " + std::string(random_.pick(colors)) + ";");
            line("margin: " + std::to_string(random_.between(0, 20)) + "px 0;");
            if (random_.chance(50))
                line("font: " + std::to_string(random_.between(10, 16)) +
                     "px Verdana, Arial, sans-serif;");
            --depth_;
            line("}");
        }
        inCode_ = false;
        close("style");
    }

    // Each field's name and id are a class name plus the field index, so names within one form are
    // distinct.
    void formBlock() {
        open("form action=\"" + url(".php") + "\" method=\"" +
             (random_.chance(50) ? "post" : "get") + "\"" + attribute("class", className()));
        const std::size_t fields = random_.between(1, 5);
        for (std::size_t i = 0; i < fields; ++i) {
            const std::string name = className() + std::to_string(i);
            line("<label for=\"" + name + "\">" + words(random_.between(1, 3)) + ":</label>");
            line("<input type=\"text\" name=\"" + name + "\" id=\"" + name + "\" size=\"" +
                 std::to_string(random_.between(10, 40)) + "\" value=\"\" />");
        }
        if (random_.chance(40)) {
            open("select name=\"" + className() + "\"");
            const std::size_t options = random_.between(2, 6);
            for (std::size_t i = 0; i < options; ++i)
                line("<option value=\"" + std::to_string(i) + "\">" + word() + "</option>");
            close("select");
        }
        line("<input type=\"submit\" value=\"" + word() + "\" class=\"btn\" />");
        close("form");
    }

    void newsBlock(std::size_t room) {
        open("ul" + attribute("class", "news"));
        // Roughly one item per 160 bytes of room, capped at 15. About 60% of items fit on one
        // line; the rest open an li with the date and link on separate lines.
        const std::size_t items = random_.between(1, std::clamp<std::size_t>(room / 160, 1, 15));
        for (std::size_t i = 0; i < items; ++i) {
            const std::string link =
                "<a href=\"" + url(".html") + "\">" + words(random_.between(3, 10)) + "</a>";
            if (random_.chance(60)) {
                line("<li><span class=\"date\">" + date() + "</span> " + link + "</li>");
            } else {
                open("li");
                line("<span class=\"date\">" + date() + "</span>");
                line(link);
                close("li");
            }
        }
        close("ul");
    }

    void galleryBlock(std::size_t room) {
        open("div" + attribute("class", "gallery"));
        // Roughly one thumbnail per 300 bytes of room, capped at 12. Each thumbnail links to a
        // large image with the same number.
        const std::size_t items = random_.between(1, std::clamp<std::size_t>(room / 300, 1, 12));
        for (std::size_t i = 0; i < items; ++i) {
            const std::string number = std::to_string(random_.between(100, 9999));
            line("<a href=\"/img/big/" + number +
                 ".jpg\" target=\"_blank\" onclick=\"return show(this);\"><img src=\"/img/small/" +
                 number + ".jpg\" width=\"120\" height=\"90\" alt=\"" +
                 words(random_.between(1, 4)) + "\" title=\"" + words(random_.between(1, 4)) +
                 "\" style=\"border: 1px solid " + std::string(random_.pick(colors)) +
                 "; margin: 2px;\" /></a>");
        }
        close("div");
    }

    void footerBlock() {
        open("div" + attribute("id", "footer"));
        line("<p>&copy; " + std::to_string(random_.between(1998, 2008)) + "&ndash;" +
             std::to_string(random_.between(2009, 2014)) + " " + words(2) + "</p>");
        line("<p><a href=\"" + url(".html") + "\">" + word() + "</a> | <a href=\"" + url(".html") +
             "\">" + word() + "</a></p>");
        if (random_.chance(50)) {
            open("script type=\"text/javascript\"");
            inCode_ = true;
            line("document.write('<img src=\"//counter.example.net/hit?r' + escape(document."
                 "referrer) + ';' + Math.random() + '\" width=\"1\" height=\"1\" alt=\"\">');");
            inCode_ = false;
            close("script");
        }
        close("div");
    }

    // Table and div layouts of older sites: boxes within boxes around the content.
    void nestedBlock(std::size_t room) {
        const std::size_t levels = random_.between(2, 6);
        const bool tables = random_.chance(40);
        for (std::size_t i = 0; i < levels; ++i) {
            if (tables) {
                open("table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\"");
                open("tr");
                open("td valign=\"top\"" + attribute("class", className()));
            } else {
                open("div" + attribute("class", className()));
            }
        }
        // The one to three inner blocks share the room equally; articles take half of the draws.
        const std::size_t inner = random_.between(1, 3);
        for (std::size_t i = 0; i < inner; ++i) {
            switch (random_.between(0, 3)) {
            case 0:
                newsBlock(room / inner);
                break;
            case 1:
                tableBlock(room / inner);
                break;
            default:
                articleBlock(room / inner);
                break;
            }
        }
        for (std::size_t i = 0; i < levels; ++i) {
            if (tables) {
                close("td");
                close("tr");
                close("table");
            } else {
                close("div");
            }
        }
    }

    // The single source of every choice on the page, seeded once by the constructor.
    Random random_;
    const std::size_t commentSpacing_;
    // Byte offset in total_ at which the next spacing-driven comment becomes due.
    std::size_t nextComment_ = 0;
    std::string out_;
    // Running count of all bytes written. Flushing out_ does not reset it.
    std::size_t total_ = 0;
    std::size_t depth_ = 0;
    bool inCode_ = false;
    const Words* words_ = &englishWords;
    // The page-wide indent and line end fixed by beginPage. indent_ and lineEnd_ hold the current
    // block's choice, which block() resets from these.
    std::string_view pageIndent_;
    std::string_view indent_;
    std::string_view pageLineEnd_;
    std::string_view lineEnd_;
};

// The page's blocks up to about its size; flush takes the bytes that are ready.
template <class Flush> void buildPage(std::uint64_t seed, const PageShape& shape, Flush&& flush) {
    // Each page has its own writer and generator, so pages depend only on their seed and shape.
    PageWriter writer(seed, shape.commentSpacing);
    writer.beginPage(shape.size);
    // Stops adding blocks once fewer than 40 bytes of room remain, leaving space for the closing
    // tags. For example, size 10000 with 9970 written gives 10010, which is not below 10000, so no
    // block is added. A single block can overshoot, so pages often end larger than the target.
    constexpr std::size_t closingBytes = 40;
    // Hands bytes out once at least 1 MiB is pending, which bounds memory for very large pages;
    // written() is unaffected.
    constexpr std::size_t flushAt = 1 << 20;
    while (writer.written() + closingBytes < shape.size) {
        writer.block(shape.size - writer.written());
        if (writer.pending().size() >= flushAt)
            flush(writer.pending());
    }
    writer.endPage();
    // Final flush after endPage. Callbacks must take the bytes from the buffer.
    flush(writer.pending());
}

// Deleter for unique_ptr, so files close on every exit path, including exceptions.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

// Returns the whole page in memory. The extra eighth of reserve covers typical overshoot of the
// target size.
std::string generatePage(std::uint64_t seed, const PageShape& shape) {
    std::string page;
    page.reserve(shape.size + shape.size / 8);
    buildPage(seed, shape, [&](std::string& ready) {
        page += ready;
        ready.clear();
    });
    return page;
}

// Streams the page to a file in flush-sized pieces instead of holding it all. Throws if the file
// cannot be opened, if any write falls short, or if closing fails.
void writePageFile(const std::string& path, std::uint64_t seed, const PageShape& shape) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw std::runtime_error("cannot create " + path);
    bool good = true;
    buildPage(seed, shape, [&](std::string& ready) {
        // Once a write falls short, `good` stays false and later writes are skipped by
        // short-circuit.
        good = good && std::fwrite(ready.data(), 1, ready.size(), file.get()) == ready.size();
        ready.clear();
    });
    // release() hands the file to fclose here so its result can be checked. If a write failed,
    // release is not reached and the unique_ptr closes the file on exit instead.
    if (!good || std::fclose(file.release()) != 0)
        throw std::runtime_error("cannot write " + path);
}

// Writes `count` files named page-00001.html and so on under `folder`, with sizes in [minSize,
// maxSize]. It returns their total bytes and throws on the first file that cannot be written.
std::size_t writePageFolder(const std::string& folder, std::size_t count, std::size_t minSize,
                            std::size_t maxSize, std::uint64_t seed) {
    // One generator gives each page its size and then its seed, in that order. The whole folder is
    // therefore fixed by `seed`, and changing the draw order would change every page.
    Random sizes(seed);
    std::size_t total = 0;
    for (std::size_t i = 1; i <= count; ++i) {
        char name[32];
        // The name starts with a slash, so `folder` is given without a trailing separator. Five
        // digits pad numbers up to 99999.
        std::snprintf(name, sizeof name, "/page-%05zu.html", i);
        // Folder pages use spacing zero, so they get section begin/end markers instead of spaced
        // comments.
        const PageShape shape{sizes.between(minSize, maxSize), 0};
        const std::string page = generatePage(sizes.next(), shape);
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen((folder + name).c_str(), "wb"));
        if (!file || std::fwrite(page.data(), 1, page.size(), file.get()) != page.size() ||
            std::fclose(file.release()) != 0)
            throw std::runtime_error("cannot write " + folder + name);
        total += page.size();
    }
    return total;
}
