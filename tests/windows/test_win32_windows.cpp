// brisklet.exe's three windows, made once in this process as start-up makes them, in a
// folder of pages: what Win32 reports of them (sizes, places, texts, tool bars, tab order),
// and their commands run by the messages that their buttons and keys send.
#include "file_bytes.h"
#include "message_box_closer.h"
#include "platform/win32/long_path.h"
#include "scratch_folder.h"
#include "win32ui/Unit1.h"
#include "win32ui/Unit2.h"
#include "win32ui/Unit3.h"
#include "win32ui/startup.h"
#include "window_logic/window_texts.h"
#include "window_probe.h"

#include <algorithm>
#include <commctrl.h>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>
#include <windows.h>

namespace {

// Blanks around lines, an empty line, a line of blanks, a comment, no final line break.
const std::string page = "  a  \r\n\r\n \t \r\n<!--c-->b\r\n  c";
// The page after a pass with the ticks at start: trimmed, no empty line, no comment.
const std::string pageWithTicksAtStart = "a\r\nb\r\nc\r\n";
// A line wider than the viewer, for word wrap.
const std::string longLine = [] {
    std::string line;
    for (int word = 0; word < 100; ++word)
        line += "word ";
    return line;
}();

// The start folder's pages, in the order the file list sorts them, and a file that the
// mask leaves out.
const std::vector<std::pair<const char*, std::string>> startPages = {
    {"all1.htm", page}, {"all2.htm", page},     {"all3.htm", page},     {"b.htm", page},
    {"ro.htm", page},   {"view.htm", "a\r\nb"}, {"wrap.htm", longLine}, {"notes.txt", page},
};
constexpr int listedPages = 7;

ScratchFolder* startFolder = nullptr;

// The folder and its pages exist before the windows, which read the working folder when
// they are made; the windows are made once, as a start of Wine costs seconds.
class Windows : public testing::Environment {
  public:
    void SetUp() override {
        folder_ = std::make_unique<ScratchFolder>();
        startFolder = folder_.get();
        for (const auto& [name, bytes] : startPages)
            writeBytes(folder_->path() / name, bytes);
        std::filesystem::create_directory(folder_->path() / "sub");
        ::GetCurrentDirectoryW(MAX_PATH, before_);
        ASSERT_TRUE(::SetCurrentDirectoryW(folder_->path().c_str()));
        createWindows(::GetModuleHandleW(nullptr));
        ASSERT_NE(Form1, nullptr);
        ASSERT_NE(Form2, nullptr);
        ASSERT_NE(Form3, nullptr);
        Form1->show();
    }
    void TearDown() override {
        destroyWindows();
        ::SetCurrentDirectoryW(before_);
        folder_.reset();
    }

  private:
    std::unique_ptr<ScratchFolder> folder_;
    wchar_t before_[MAX_PATH] = {};
};

testing::Environment* const windows = testing::AddGlobalTestEnvironment(new Windows);

// The start folder as the system writes it, as the windows show it.
std::wstring folderPath() {
    wchar_t path[MAX_PATH] = {};
    ::GetFullPathNameW(startFolder->path().c_str(), MAX_PATH, path, nullptr);
    return path;
}

std::wstring pathOf(const wchar_t* name) {
    return folderPath() + L"\\" + name;
}

std::filesystem::path fileOf(const char* name) {
    return startFolder->path() / name;
}

// The message loop's steps for each message: the form's own keys first, as the program's
// loop does.
void handleWaitingMessages() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        Form* form = Form::holding(message.hwnd);
        if (form && form->preTranslate(message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// A key pressed and let go in window, through the message loop.
void pressKey(HWND window, WPARAM key) {
    ::PostMessageW(window, WM_KEYDOWN, key, 1);
    ::PostMessageW(window, WM_KEYUP, key, 0xC0000001);
    handleWaitingMessages();
}

// A key pressed with Ctrl held, as the shortcuts read Ctrl: from the thread's key state.
void pressKeyWithCtrl(HWND window, WPARAM key) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    pressKey(window, key);
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
}

// A tool button's or a shortcut's command, as its click sends it to the form.
void runCommand(const Form& form, int command) {
    ::SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
    handleWaitingMessages();
}

void selectFile(const wchar_t* name) {
    const LRESULT index =
        ::SendMessageW(Form1->FLBox, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name));
    ASSERT_GE(index, 0) << "no entry " << toUtf8(name);
    ::SendMessageW(Form1->FLBox, LB_SETCURSEL, WPARAM(index), 0);
}

void selectNothing() {
    ::SendMessageW(Form1->FLBox, LB_SETCURSEL, WPARAM(-1), 0);
}

int selectedIndex() {
    return int(::SendMessageW(Form1->FLBox, LB_GETCURSEL, 0, 0));
}

bool ticked(HWND box) {
    return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void tick(HWND box, bool on) {
    ::SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

void tickAsAtStart() {
    tick(Form1->CBox_Probels, true);
    tick(Form1->CBox_Empty, true);
    tick(Form1->CBox_Comments, true);
    tick(Form1->CBox_Return, false);
}

// A new mask typed into Edit_Mask: its change re-reads the file list.
void typeMask(const wchar_t* mask) {
    ::SetWindowTextW(Form1->Edit_Mask, mask);
    handleWaitingMessages();
}

int fileCount() {
    return int(::SendMessageW(Form1->FLBox, LB_GETCOUNT, 0, 0));
}

// --- What the windows are at start (before any command changes them) ------------------

TEST(AtStart, OnlyTheMainWindowIsShownWithTheTitleAndItsClientArea) {
    EXPECT_TRUE(::IsWindowVisible(Form1->handle()));
    EXPECT_FALSE(::IsWindowVisible(Form2->handle()));
    EXPECT_FALSE(::IsWindowVisible(Form3->handle()));
    EXPECT_EQ(textOf(Form1->handle()), L"Brisklet  ver 1.0");
    EXPECT_EQ(clientArea(Form1->handle()), (Area{0, 0, 330, 373}));
    const LONG style = ::GetWindowLongW(Form1->handle(), GWL_STYLE);
    EXPECT_FALSE(style & WS_THICKFRAME) << "the main window cannot be resized";
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    // In the middle of the desktop.
    RECT frame{}, desktop{};
    ::GetWindowRect(Form1->handle(), &frame);
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
    EXPECT_LE(std::abs((frame.left + frame.right) - (desktop.left + desktop.right)), 1);
    EXPECT_LE(std::abs((frame.top + frame.bottom) - (desktop.top + desktop.bottom)), 1);
}

TEST(AtStart, TheFolderTheMaskTheCountAndTheFirstFileSelected) {
    wchar_t working[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, working);
    EXPECT_EQ(textOf(Form1->Edit_Path), working);
    EXPECT_EQ(textOf(Form1->Edit_Path), folderPath());
    EXPECT_TRUE(::GetWindowLongW(Form1->Edit_Path, GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(textOf(Form1->Edit_Mask), L"*.htm*");
    EXPECT_EQ(::SendMessageW(Form1->Edit_Mask, EM_GETLIMITTEXT, 0, 0), 8);
    EXPECT_EQ(textOf(Form1->Lab_Count), L"Всего 7 файлов");
    ASSERT_EQ(fileCount(), listedPages);
    for (int i = 0; i < listedPages; ++i)
        EXPECT_EQ(listEntry(Form1->FLBox, i), toUtf16(startPages[std::size_t(i)].first));
    EXPECT_EQ(selectedIndex(), 0);
}

TEST(AtStart, CaptionsAndTicks) {
    EXPECT_EQ(textOf(Form1->GBox_Path), L"  Папка с файлами  ");
    EXPECT_EQ(textOf(Form1->GBox_Opt), L"  Действия  ");
    EXPECT_EQ(textOf(Form1->Lab_Path), L"Папка\r\n\r\nТип");
    const std::tuple<HWND, const wchar_t*, bool> boxes[] = {
        {Form1->CBox_Probels, L"Убрать ведущие и ведомые пробелы строк", true},
        {Form1->CBox_Empty, L"Убрать пустые строки", true},
        {Form1->CBox_Comments, L"Убрать комментарии", true},
        {Form1->CBox_Return, L"Убрать символы перевода строки", false},
    };
    for (const auto& [box, caption, tickedAtStart] : boxes) {
        EXPECT_EQ(textOf(box), caption);
        EXPECT_EQ(ticked(box), tickedAtStart) << toUtf8(caption);
    }
}

// The drive list names every drive; Wine's C: is a fixed disk, with its label in brackets.
TEST(AtStart, TheDriveListHoldsDriveC) {
    std::vector<std::wstring> entries;
    for (int i = 0; i < comboCount(Form1->DCBox); ++i)
        entries.push_back(comboEntry(Form1->DCBox, i));
    EXPECT_TRUE(std::ranges::any_of(entries,
                                    [](const std::wstring& entry) {
                                        return entry.starts_with(L"c: [") && entry.ends_with(L"]");
                                    }))
        << "entries: " << entries.size();
    // The start folder's drive is the one shown.
    const int shown = int(::SendMessageW(Form1->DCBox, CB_GETCURSEL, 0, 0));
    ASSERT_GE(shown, 0);
    const wchar_t drive = static_cast<wchar_t>(std::towlower(folderPath()[0]));
    const std::wstring driveEntry = std::wstring(1, drive) + L":";
    EXPECT_EQ(comboEntry(Form1->DCBox, shown).substr(0, 2), driveEntry);
}

// The chain from the drive's root down to the start folder, its line highlighted, then its
// subfolders.
TEST(AtStart, TheFolderListShowsTheChainAndTheSubfolders) {
    const std::wstring path = folderPath();
    std::vector<std::wstring> expected = {path.substr(0, 3)};
    for (std::size_t at = 3; at < path.size();) {
        const std::size_t end = std::min(path.find(L'\\', at), path.size());
        expected.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    const int current = int(expected.size()) - 1;
    expected.push_back(L"sub");
    std::vector<std::wstring> lines;
    const int count = int(::SendMessageW(Form1->DLBox, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        lines.push_back(listEntry(Form1->DLBox, i));
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(::SendMessageW(Form1->DLBox, LB_GETCURSEL, 0, 0), current);
}

struct ControlRow {
    const char* name;
    HWND control;
    HWND parent;
    Area area;
};

// Every control at its place in its parent's client area (pixels at 96 dpi). The drive
// list's height is the system's, only its width is fixed.
TEST(AtStart, EveryControlLiesAtItsPlaceInItsParent) {
    const HWND form = Form1->handle();
    const HWND path = Form1->GBox_Path;
    const HWND options = Form1->GBox_Opt;
    const ControlRow rows[] = {
        {"GBox_Path", Form1->GBox_Path, form, {8, 8, 312, 220}},
        {"DLBox", Form1->DLBox, path, {16, 50, 136, 100}},
        {"FLBox", Form1->FLBox, path, {160, 24, 136, 127}},
        {"Lab_Path", Form1->Lab_Path, path, {16, 160, 50, 46}},
        {"Edit_Path", Form1->Edit_Path, path, {60, 160, 236, 22}},
        {"Edit_Mask", Form1->Edit_Mask, path, {60, 186, 92, 22}},
        {"Lab_Count", Form1->Lab_Count, path, {160, 186, 136, 22}},
        {"GBox_Opt", Form1->GBox_Opt, form, {8, 232, 312, 104}},
        {"CBox_Probels", Form1->CBox_Probels, options, {16, 24, 280, 16}},
        {"CBox_Empty", Form1->CBox_Empty, options, {16, 40, 280, 16}},
        {"CBox_Comments", Form1->CBox_Comments, options, {16, 56, 280, 16}},
        {"CBox_Return", Form1->CBox_Return, options, {16, 72, 280, 16}},
        {"ToolBar1", Form1->ToolBar1, form, {16, 344, 296, 22}},
    };
    for (const ControlRow& row : rows) {
        EXPECT_EQ(::GetParent(row.control), row.parent) << row.name;
        EXPECT_EQ(placeIn(row.control, row.parent), row.area) << row.name;
    }
    const Area drives = placeIn(Form1->DCBox, path);
    EXPECT_EQ(::GetParent(Form1->DCBox), path);
    EXPECT_EQ((Area{drives.left, drives.top, drives.width, 0}), (Area{16, 24, 136, 0}));
}

TEST(AtStart, TheWindowsDirectChildrenAreTheTwoGroupsAndTheToolBar) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(Form1->handle(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    std::ranges::sort(children);
    std::vector<HWND> expected = {Form1->GBox_Path, Form1->GBox_Opt, Form1->ToolBar1};
    std::ranges::sort(expected);
    EXPECT_EQ(children, expected);
}

struct ColourRow {
    const char* name;
    HWND control;
    UINT message;
    COLORREF text;
    COLORREF background;
};

// What a control's parent answers when the control asks for its colours: the text colour
// it sets and the brush it gives for the background.
std::pair<COLORREF, COLORREF> coloursOf(HWND control, UINT message) {
    const HDC context = ::CreateCompatibleDC(nullptr);
    const auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessageW(::GetParent(control), message, WPARAM(context), LPARAM(control)));
    const COLORREF text = ::GetTextColor(context);
    ::DeleteDC(context);
    LOGBRUSH fill{};
    if (!brush || !::GetObjectW(brush, sizeof fill, &fill))
        return {text, CLR_INVALID};
    return {text, fill.lbColor};
}

// Navy text throughout the main window; the mask field light grey, the path field on the
// group box's face; the help text yellow on teal, its links lime.
TEST(AtStart, TheWindowsColours) {
    const COLORREF navy = RGB(0, 0, 128);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF teal = RGB(0, 128, 128);
    const ColourRow rows[] = {
        {"Edit_Mask", Form1->Edit_Mask, WM_CTLCOLOREDIT, navy, RGB(224, 224, 224)},
        {"Edit_Path", Form1->Edit_Path, WM_CTLCOLORSTATIC, navy, face},
        {"Lab_Count", Form1->Lab_Count, WM_CTLCOLORSTATIC, navy, face},
        {"CBox_Probels", Form1->CBox_Probels, WM_CTLCOLORSTATIC, navy, face},
        {"Memo1", Form2->Memo1, WM_CTLCOLORSTATIC, RGB(255, 255, 0), teal},
        {"SText_Site", Form2->SText_Site, WM_CTLCOLORSTATIC, RGB(0, 255, 0), teal},
        {"SText_Post", Form2->SText_Post, WM_CTLCOLORSTATIC, RGB(0, 255, 0), teal},
    };
    for (const ColourRow& row : rows) {
        const auto [text, background] = coloursOf(row.control, row.message);
        EXPECT_EQ(text, row.text) << row.name;
        EXPECT_EQ(background, row.background) << row.name;
    }
}

struct FontRow {
    const char* name;
    HWND control;
    const wchar_t* face;
    int characterHeight;
    bool bold;
    bool underlined;
};

// Each window's one font, the help window's three: the face, the character height in
// pixels (the cell less its internal leading), bold and underline.
TEST(AtStart, TheWindowsFonts) {
    const FontRow rows[] = {
        {"FLBox", Form1->FLBox, L"MS Sans Serif", 11, false, false},
        {"Edit_Mask", Form1->Edit_Mask, L"MS Sans Serif", 11, false, false},
        {"CBox_Probels", Form1->CBox_Probels, L"MS Sans Serif", 11, false, false},
        {"GBox_Path", Form1->GBox_Path, L"MS Sans Serif", 11, false, false},
        {"Lab_Count", Form1->Lab_Count, L"MS Sans Serif", 11, false, false},
        {"Memo1", Form2->Memo1, L"MS Sans Serif", 13, false, false},
        {"Memo2", Form2->Memo2, L"MS Sans Serif", 13, false, false},
        {"SText_PName", Form2->SText_PName, L"Times New Roman", 20, true, false},
        {"SText_Site", Form2->SText_Site, L"MS Sans Serif", 13, false, true},
        {"SText_Post", Form2->SText_Post, L"MS Sans Serif", 13, false, true},
        {"Lab_Size", Form3->Lab_Size, L"MS Sans Serif", 11, false, false},
    };
    for (const FontRow& row : rows) {
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(row.control, WM_GETFONT, 0, 0));
        LOGFONTW shape{};
        ASSERT_TRUE(font && ::GetObjectW(font, sizeof shape, &shape)) << row.name;
        EXPECT_EQ(std::wstring(shape.lfFaceName), row.face) << row.name;
        EXPECT_EQ(shape.lfHeight, -row.characterHeight) << row.name;
        EXPECT_EQ(shape.lfWeight >= FW_BOLD, row.bold) << row.name;
        EXPECT_EQ(shape.lfUnderline != 0, row.underlined) << row.name;
    }
    EXPECT_EQ(::SendMessageW(Form1->FLBox, LB_GETITEMHEIGHT, 0, 0), 13) << "FLBox's lines";
    EXPECT_EQ(::SendMessageW(Form1->DLBox, LB_GETITEMHEIGHT, 0, 0), 16) << "DLBox's lines";
}

struct ButtonRow {
    const char* name;
    int command;
    Area area;
    const wchar_t* hint;
};

// Six buttons of 40 x 22 in three pairs: 8 pixels inside a pair, 16 between pairs.
TEST(AtStart, TheToolBarsButtonsTheirGapsAndHints) {
    const ButtonRow rows[] = {
        {"TBut_All", TForm1::TBut_All, {0, 0, 40, 22}, L"Оптимизировать все файлы"},
        {"TBut_One", TForm1::TBut_One, {48, 0, 40, 22}, L"Оптимизировать выбранный файл"},
        {"TBut_Brauz", TForm1::TBut_Brauz, {104, 0, 40, 22}, L"Просмотр в обозревателе"},
        {"TBut_Text", TForm1::TBut_Text, {152, 0, 40, 22}, L"Просмотр текста"},
        {"TBut_Help", TForm1::TBut_Help, {208, 0, 40, 22}, L"Помощь"},
        {"TBut_Close", TForm1::TBut_Close, {256, 0, 40, 22}, L"Закрыть"},
    };
    for (const ButtonRow& row : rows) {
        EXPECT_EQ(buttonPlace(Form1->ToolBar1, row.command), row.area) << row.name;
        EXPECT_EQ(buttonHint(Form1->ToolBar1, row.command), row.hint) << row.name;
    }
}

// Tab goes from the file list through the nine controls and back; the tool bar takes none.
TEST(AtStart, TabOrder) {
    const std::pair<const char*, HWND> order[] = {
        {"FLBox", Form1->FLBox},
        {"Edit_Path", Form1->Edit_Path},
        {"Edit_Mask", Form1->Edit_Mask},
        {"DCBox", Form1->DCBox},
        {"DLBox", Form1->DLBox},
        {"CBox_Probels", Form1->CBox_Probels},
        {"CBox_Empty", Form1->CBox_Empty},
        {"CBox_Comments", Form1->CBox_Comments},
        {"CBox_Return", Form1->CBox_Return},
        {"FLBox", Form1->FLBox},
    };
    const auto nameOf = [&order](HWND window) -> std::string {
        for (const auto& [name, control] : order)
            if (window == control || ::IsChild(control, window))
                return name;
        return "another window (" + toUtf8(classOf(window)) + ")";
    };
    std::vector<std::string> expected, reported;
    HWND at = Form1->FLBox;
    for (const auto& [name, control] : order) {
        expected.push_back(name);
        reported.push_back(nameOf(at));
        at = ::GetNextDlgTabItem(Form1->handle(), at, FALSE);
    }
    EXPECT_EQ(reported, expected);
}

TEST(AtStart, TheHelpWindowsSizeAndControls) {
    EXPECT_EQ(textOf(Form2->handle()), L"Помощь");
    EXPECT_EQ(clientArea(Form2->handle()), (Area{0, 0, 392, 423}));
    const LONG helpStyle = ::GetWindowLongW(Form2->handle(), GWL_STYLE);
    EXPECT_FALSE(helpStyle & WS_THICKFRAME);
    EXPECT_EQ(helpStyle & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
              WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    const HWND form = Form2->handle();
    const ControlRow rows[] = {
        {"Memo1", Form2->Memo1, form, {0, 0, 392, 423}},
        {"Memo2", Form2->Memo2, form, {1, 1, 373, 74}},
        {"SText_Site", Form2->SText_Site, form, {106, 32, 160, 16}},
        {"SText_Post", Form2->SText_Post, form, {126, 51, 120, 16}},
    };
    for (const ControlRow& row : rows)
        EXPECT_EQ(placeIn(row.control, row.parent), row.area) << row.name;
    const Area name = placeIn(Form2->SText_PName, form);
    EXPECT_EQ((Area{name.left, name.top, 0, 0}), (Area{52, 8, 0, 0}));
    EXPECT_EQ(textOf(Form2->SText_PName), L"Brisklet  ver 1.0");
    EXPECT_EQ(textOf(Form2->SText_Site), toUtf16(texts::makerSite));
    const auto hint = [](HWND link) {
        return toolTipText(Form2->LinkHints, Form2->handle(), reinterpret_cast<UINT_PTR>(link));
    };
    EXPECT_EQ(hint(Form2->SText_Site), L"Посетить сайт:  " + toUtf16(texts::makerSite));
    EXPECT_EQ(hint(Form2->SText_Post), L"Написать мне:  " + toUtf16(texts::makerMail));
    EXPECT_TRUE(::GetWindowLongW(Form2->Memo1, GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(::GetWindowLongW(Form2->Memo2, GWL_STYLE) & WS_TABSTOP);
}

// The help text at the bottom, the about block over it and the three texts over that; the
// about block holds three empty lines and the dateline, the help text 76 lines, the first
// five empty.
TEST(AtStart, TheHelpTextAndTheAboutBlockOverIt) {
    std::vector<HWND> topDown;
    for (HWND child = ::GetWindow(Form2->handle(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT))
        topDown.push_back(child);
    ASSERT_GE(topDown.size(), 5u);
    EXPECT_EQ(topDown.back(), Form2->Memo1);
    EXPECT_EQ(topDown[topDown.size() - 2], Form2->Memo2);
    EXPECT_EQ(textOf(Form2->Memo2), L"\r\n\r\n\r\n" + toUtf16(texts::dateline));
    std::vector<std::wstring> lines;
    const std::wstring help = textOf(Form2->Memo1);
    for (std::size_t at = 0;;) {
        const std::size_t end = help.find(L"\r\n", at);
        lines.push_back(help.substr(at, end - at));
        if (end == std::wstring::npos)
            break;
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 76u);
    EXPECT_EQ(std::vector<std::wstring>(lines.begin(), lines.begin() + 5),
              std::vector<std::wstring>(5));
    EXPECT_FALSE(lines[5].empty());
}

TEST(AtStart, TheViewersSizeToolBarAndHints) {
    EXPECT_EQ(outerSize(Form3->handle()), (Area{0, 0, 600, 450}));
    const LONG viewerStyle = ::GetWindowLongW(Form3->handle(), GWL_STYLE);
    EXPECT_EQ(viewerStyle & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
              WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    const Area bar = placeIn(Form3->ToolBar1, Form3->handle());
    EXPECT_EQ((Area{bar.left, bar.top, 0, bar.height}), (Area{0, 0, 0, 24}));
    const ButtonRow rows[] = {
        {"TBut_Prev", TForm3::TBut_Prev, {0, 0, 23, 22}, L"Предыдущий файл (Ctrl+Влево)"},
        {"TBut_Next", TForm3::TBut_Next, {23, 0, 23, 22}, L"Следующий файл (Ctrl+Вправо)"},
        {"TBut_Wrap", TForm3::TBut_Wrap, {54, 0, 23, 22}, L"Перенос строк (Ctrl+W)"},
        {"TBut_Close", TForm3::TBut_Close, {85, 0, 23, 22}, L"Закрыть просмотр (Escape)"},
    };
    for (const ButtonRow& row : rows) {
        EXPECT_EQ(buttonPlace(Form3->ToolBar1, row.command), row.area) << row.name;
        EXPECT_EQ(buttonHint(Form3->ToolBar1, row.command), row.hint) << row.name;
    }
    EXPECT_FALSE(buttonLooksPressed(Form3->ToolBar1, TForm3::TBut_Wrap));
    const Area gap = placeIn(Form3->Lab_Sep, Form3->ToolBar1);
    EXPECT_EQ((Area{gap.left, 0, gap.width, 0}), (Area{108, 0, 24, 0}));
    EXPECT_EQ(placeIn(Form3->Lab_Size, Form3->ToolBar1).left, 132);
}

// --- Commands --------------------------------------------------------------------------

TEST(OneFile, NothingSelectedGivesTheNoticeAndChangesNothing) {
    selectNothing();
    SeenBox box;
    {
        const MessageBoxCloser closer(box, Form1->handle());
        runCommand(*Form1, TForm1::TBut_One);
    }
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.caption, L"Brisklet  ver 1.0");
    EXPECT_EQ(box.text, L"Выбери файл для оптимизации !");
    EXPECT_FALSE(box.hasIcon);
    EXPECT_EQ(box.buttons, L"OK");
    EXPECT_FALSE(box.mainWindowEnabled) << "the main window takes no input under the box";
    EXPECT_TRUE(::IsWindowEnabled(Form1->handle()));
    for (const auto& [name, bytes] : startPages)
        EXPECT_EQ(readBytes(fileOf(name)), bytes) << name;
}

struct TickRow {
    const char* name;
    bool trim, empty, comments, lineBreaks;
    std::string written;
};

// The selected file is rewritten with the ticked clean-ups, every line ending in CR LF.
TEST(OneFile, EachTickHasItsEffectOnTheSelectedFile) {
    const TickRow rows[] = {
        {"none: only the line ends change", false, false, false, false,
         "  a  \r\n\r\n \t \r\n<!--c-->b\r\n  c\r\n"},
        {"trim", true, false, false, false, "a\r\n\r\n\r\n<!--c-->b\r\nc\r\n"},
        {"empty lines", false, true, false, false, "  a  \r\n<!--c-->b\r\n  c\r\n"},
        {"comments", false, false, true, false, "  a  \r\n\r\n \t \r\nb\r\n  c\r\n"},
        {"line breaks", false, false, false, true, "  a   \t <!--c-->b  c\r\n"},
        {"the ticks at start", true, true, true, false, pageWithTicksAtStart},
        {"all four", true, true, true, true, "abc\r\n"},
    };
    for (const TickRow& row : rows) {
        writeBytes(fileOf("b.htm"), page);
        tick(Form1->CBox_Probels, row.trim);
        tick(Form1->CBox_Empty, row.empty);
        tick(Form1->CBox_Comments, row.comments);
        tick(Form1->CBox_Return, row.lineBreaks);
        selectFile(L"b.htm");
        runCommand(*Form1, TForm1::TBut_One);
        EXPECT_EQ(readBytes(fileOf("b.htm")), row.written) << row.name;
    }
    tickAsAtStart();
    EXPECT_EQ(readBytes(fileOf("all1.htm")), page);
}

// A read-only page is refused; the error report names the file, with a full stop added.
TEST(OneFile, AReadOnlyFileGivesTheErrorReport) {
    const std::filesystem::path file = fileOf("ro.htm");
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    selectFile(L"ro.htm");
    SeenBox box;
    {
        const MessageBoxCloser closer(box, Form1->handle());
        runCommand(*Form1, TForm1::TBut_One);
    }
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.caption, L"Brisklet  ver 1.0");
    EXPECT_EQ(box.text, L"Cannot create file " + pathOf(L"ro.htm") + L".");
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(box.buttons, L"OK");
    EXPECT_FALSE(box.mainWindowEnabled) << "the main window takes no input under the report";
    EXPECT_TRUE(::IsWindowEnabled(Form1->handle()));
    EXPECT_EQ(readBytes(file), page);
}

// TBut_All over the files that the mask lists; the count label keeps the folder's count.
TEST(AllFiles, EveryListedFileIsOptimizedAndTheListReadAgain) {
    typeMask(L"all*");
    ASSERT_EQ(fileCount(), 3);
    EXPECT_EQ(textOf(Form1->Lab_Count), L"Всего 7 файлов");
    const std::string others = readBytes(fileOf("b.htm"));
    runCommand(*Form1, TForm1::TBut_All);
    for (const char* name : {"all1.htm", "all2.htm", "all3.htm"})
        EXPECT_EQ(readBytes(fileOf(name)), pageWithTicksAtStart) << name;
    EXPECT_EQ(readBytes(fileOf("b.htm")), others);
    EXPECT_EQ(readBytes(fileOf("notes.txt")), page);
    EXPECT_EQ(fileCount(), 3);
    EXPECT_EQ(selectedIndex(), -1) << "the list is read again: nothing selected";
    for (HWND part : {Form1->GBox_Path, Form1->GBox_Opt, Form1->ToolBar1})
        EXPECT_TRUE(::IsWindowEnabled(part)) << "enabled again after the run";
    typeMask(L"*.htm*");
    EXPECT_EQ(fileCount(), listedPages);
}

TEST(AllFiles, AnEmptyListGivesTheNotice) {
    typeMask(L"zzz*");
    ASSERT_EQ(fileCount(), 0);
    SeenBox box;
    {
        const MessageBoxCloser closer(box);
        runCommand(*Form1, TForm1::TBut_All);
    }
    typeMask(L"*.htm*");
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.caption, L"Brisklet  ver 1.0");
    EXPECT_EQ(box.text, L"Папка не содержит файлов !");
    EXPECT_FALSE(box.hasIcon);
}

// --- The viewer --------------------------------------------------------------------------

TEST(Viewer, NothingSelectedGivesTheNoticeAndTheViewerStaysHidden) {
    selectNothing();
    SeenBox box;
    {
        const MessageBoxCloser closer(box);
        runCommand(*Form1, TForm1::TBut_Text);
    }
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.caption, L"Brisklet  ver 1.0");
    EXPECT_EQ(box.text, L"Выбери файл для просмотра !");
    EXPECT_FALSE(::IsWindowVisible(Form3->handle()));
}

// "a" CR LF "b": 4 characters, 2 lines; then the next file, word wrap, and closing.
TEST(Viewer, ShowsTheFileItsSizeAndLinesStepsWrapsAndCloses) {
    selectFile(L"view.htm");
    runCommand(*Form1, TForm1::TBut_Text);
    ASSERT_TRUE(::IsWindowVisible(Form3->handle()));
    EXPECT_EQ(textOf(Form3->handle()), L"Просмотр файла - " + pathOf(L"view.htm"));
    EXPECT_EQ(textOf(Form3->REdit), L"a\r\nb");
    EXPECT_EQ(textOf(Form3->Lab_Size), L"Размер файла -  4 Байт.    ");
    EXPECT_EQ(textOf(Form3->Lab_SCount), L"Всего строк без учета переноса -  2");

    runCommand(*Form3, TForm3::N_Next);
    EXPECT_EQ(textOf(Form3->handle()), L"Просмотр файла - " + pathOf(L"wrap.htm"));
    EXPECT_EQ(listEntry(Form1->FLBox, selectedIndex()), L"wrap.htm");
    EXPECT_EQ(textOf(Form3->Lab_Size), L"Размер файла -  500 Байт.    ");
    EXPECT_EQ(textOf(Form3->Lab_SCount), L"Всего строк без учета переноса -  1");

    runCommand(*Form3, TForm3::N_Wrap);
    EXPECT_TRUE(buttonLooksPressed(Form3->ToolBar1, TForm3::TBut_Wrap));
    const std::wstring wrapped = textOf(Form3->Lab_SCount);
    const std::wstring withWrap = L"Всего строк с учетом переноса -  ";
    ASSERT_TRUE(wrapped.starts_with(withWrap)) << toUtf8(wrapped);
    EXPECT_GT(std::stoi(wrapped.substr(withWrap.size())), 1) << "the long line is wrapped";
    runCommand(*Form3, TForm3::N_Wrap);
    EXPECT_FALSE(buttonLooksPressed(Form3->ToolBar1, TForm3::TBut_Wrap));
    EXPECT_EQ(textOf(Form3->Lab_SCount), L"Всего строк без учета переноса -  1");

    // The last entry: next beeps and changes nothing.
    runCommand(*Form3, TForm3::N_Next);
    EXPECT_EQ(textOf(Form3->handle()), L"Просмотр файла - " + pathOf(L"wrap.htm"));

    runCommand(*Form3, TForm3::N_Close);
    EXPECT_FALSE(::IsWindowVisible(Form3->handle()));
}

TEST(Viewer, EscapeHidesIt) {
    selectFile(L"view.htm");
    runCommand(*Form1, TForm1::TBut_Text);
    ASSERT_TRUE(::IsWindowVisible(Form3->handle()));
    pressKey(Form3->REdit, VK_ESCAPE);
    EXPECT_FALSE(::IsWindowVisible(Form3->handle()));
}

// Ctrl+Left and Ctrl+Right in the text view step through the main window's list.
TEST(Viewer, CtrlLeftAndCtrlRightStepThroughTheList) {
    selectFile(L"view.htm");
    runCommand(*Form1, TForm1::TBut_Text);
    pressKeyWithCtrl(Form3->REdit, VK_RIGHT);
    EXPECT_EQ(textOf(Form3->handle()), L"Просмотр файла - " + pathOf(L"wrap.htm"));
    pressKeyWithCtrl(Form3->REdit, VK_LEFT);
    EXPECT_EQ(textOf(Form3->handle()), L"Просмотр файла - " + pathOf(L"view.htm"));
    EXPECT_EQ(listEntry(Form1->FLBox, selectedIndex()), L"view.htm");
    runCommand(*Form3, TForm3::N_Close);
}

// Word wrap stays on for the next file and after the viewer is hidden and shown again.
TEST(Viewer, WordWrapStaysOnAcrossFilesAndShowings) {
    selectFile(L"view.htm");
    runCommand(*Form1, TForm1::TBut_Text);
    runCommand(*Form3, TForm3::N_Wrap);
    runCommand(*Form3, TForm3::N_Next);
    const std::wstring withWrap = L"Всего строк с учетом переноса -  ";
    EXPECT_TRUE(textOf(Form3->Lab_SCount).starts_with(withWrap));
    runCommand(*Form3, TForm3::N_Close);
    selectFile(L"view.htm");
    runCommand(*Form1, TForm1::TBut_Text);
    EXPECT_EQ(textOf(Form3->Lab_SCount), withWrap + L"2");
    EXPECT_TRUE(buttonLooksPressed(Form3->ToolBar1, TForm3::TBut_Wrap));
    runCommand(*Form3, TForm3::N_Wrap);
    runCommand(*Form3, TForm3::N_Close);
}

// A file that another program writes cannot be opened: the error report names it, the
// title names it already, the text is empty and the labels still tell of the file before.
TEST(Viewer, AFileHeldForWritingGivesTheErrorReport) {
    selectFile(L"view.htm");
    runCommand(*Form1, TForm1::TBut_Text);
    const HANDLE writer =
        ::CreateFileW(fileOf("wrap.htm").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    selectFile(L"wrap.htm");
    SeenBox box;
    {
        const MessageBoxCloser closer(box);
        runCommand(*Form1, TForm1::TBut_Text);
    }
    ::CloseHandle(writer);
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, L"Cannot open file " + pathOf(L"wrap.htm") + L".");
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(textOf(Form3->handle()), L"Просмотр файла - " + pathOf(L"wrap.htm"));
    EXPECT_EQ(textOf(Form3->REdit), L"");
    EXPECT_EQ(textOf(Form3->Lab_Size), L"Размер файла -  4 Байт.    ");
    runCommand(*Form3, TForm3::N_Close);
}

// --- The help window ---------------------------------------------------------------------

TEST(Help, TheHelpButtonShowsItAndEscapeHidesIt) {
    runCommand(*Form1, TForm1::TBut_Help);
    runCommand(*Form1, TForm1::TBut_Help);
    ASSERT_TRUE(::IsWindowVisible(Form2->handle()));
    // The about block never keeps the focus: it goes on to the help text.
    ::SetFocus(Form2->Memo2);
    handleWaitingMessages();
    EXPECT_EQ(::GetFocus(), Form2->Memo1);
    pressKey(Form2->Memo1, VK_ESCAPE);
    EXPECT_FALSE(::IsWindowVisible(Form2->handle()));
    EXPECT_TRUE(::IsWindowVisible(Form1->handle())) << "only the help window goes";
}

} // namespace
