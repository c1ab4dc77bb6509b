/*
 * Builds the labels that carry a number, path or address by joining a fixed UTF-8 lead to the
 * value; std::to_string gives plain decimal digits with no grouping.
 */
#include "window_logic/window_texts.h"

namespace texts {

std::string fileCount(std::size_t count) {
    return "Всего " + std::to_string(count) + " файлов";
}

std::string viewerTitle(std::string_view path) {
    return "Просмотр файла - " + std::string(path);
}

std::string fileSize(std::size_t length) {
    return "Размер файла -  " + std::to_string(length) + " Байт.    ";
}

std::string lineCount(bool wordWrap, std::size_t lines) {
    // Only the lead depends on wordWrap; the count follows it unchanged.
    const std::string_view lead =
        wordWrap ? "Всего строк с учетом переноса -  " : "Всего строк без учета переноса -  ";
    return std::string(lead) + std::to_string(lines);
}

std::string siteHint() {
    return "Посетить сайт:  " + std::string(makerSite);
}

std::string mailHint() {
    return "Написать мне:  " + std::string(makerMail);
}

} // namespace texts
