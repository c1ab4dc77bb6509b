#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The windows' own texts, in UTF-8, written once for every front end: the program's title,
// its notices, the captions and hints of the controls, the labels that carry numbers.
namespace texts {

inline constexpr std::string_view applicationTitle = "Brisklet  ver " BRISKLET_VERSION;

// Notices (message boxes).
inline constexpr std::string_view noFileToOptimize = "Выбери файл для оптимизации !";
inline constexpr std::string_view folderHasNoFiles = "Папка не содержит файлов !";
inline constexpr std::string_view noFileToView = "Выбери файл для просмотра !";

// The main window.
inline constexpr std::string_view pathGroup = "  Папка с файлами  ";
inline constexpr std::string_view pathLabel = "Папка\n\nТип";
inline constexpr std::string_view optionsGroup = "  Действия  ";
inline constexpr std::string_view trimCaption = "Убрать ведущие и ведомые пробелы строк";
inline constexpr std::string_view emptyLinesCaption = "Убрать пустые строки";
inline constexpr std::string_view commentsCaption = "Убрать комментарии";
inline constexpr std::string_view lineBreaksCaption = "Убрать символы перевода строки";
inline constexpr std::string_view optimizeAllHint = "Оптимизировать все файлы";
inline constexpr std::string_view optimizeOneHint = "Оптимизировать выбранный файл";
inline constexpr std::string_view browserHint = "Просмотр в обозревателе";
inline constexpr std::string_view textHint = "Просмотр текста";
inline constexpr std::string_view helpHint = "Помощь";
inline constexpr std::string_view closeHint = "Закрыть";
// "Всего 5 файлов": the word after the number never changes.
std::string fileCount(std::size_t count);

// The viewer.
inline constexpr std::string_view previousHint = "Предыдущий файл (Ctrl+Влево)";
inline constexpr std::string_view nextHint = "Следующий файл (Ctrl+Вправо)";
inline constexpr std::string_view wrapHint = "Перенос строк (Ctrl+W)";
inline constexpr std::string_view closeViewerHint = "Закрыть просмотр (Escape)";
inline constexpr std::string_view copyCaption = "Копировать";
// "Просмотр файла - " and the path.
std::string viewerTitle(std::string_view path);
// "Размер файла -  1234 Байт.    ".
std::string fileSize(std::size_t length);
// "Всего строк с учетом переноса -  3" or "Всего строк без учета переноса -  3".
std::string lineCount(bool wordWrap, std::size_t lines);

// The help window.
inline constexpr std::string_view helpTitle = "Помощь";
inline constexpr std::string_view makerSite = "Brisklet.example.org";
inline constexpr std::string_view makerMail = "Author@Brisklet.example.org";
inline constexpr std::string_view makerName = "Павел Скоров";
inline constexpr std::string_view dateline = "Москва, 2024";
// "Посетить сайт:  " and the site; "Написать мне:  " and the mail address.
std::string siteHint();
std::string mailHint();

} // namespace texts
