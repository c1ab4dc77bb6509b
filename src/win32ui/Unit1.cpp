/*
 * Builds the main window on raw Win32 and serves it. The constructor makes the window, then the
 * path group, the options group, the tool bar and the keyboard shortcuts. handleMessage sends
 * commands, control colours and owner-draw requests to the private helpers, and user actions go
 * through dispatch to the handlers of MainWindowBehaviour. The overrides of that class's virtual
 * methods show what they are given in the controls or read the controls' state back. folderLines_
 * keeps the folder lines last shown, so the owner-drawn folder list can give each line its picture
 * and indent.
 */
#include "win32ui/Unit1.h"

#include "optimizer/optimize_options.h"
#include "platform/drives.h"
#include "win32ui/Unit2.h"
#include "win32ui/application_window.h"
#include "win32ui/controls.h"
#include "win32ui/dispatch.h"
#include "win32ui/message_box.h"
#include "win32ui/wide_text.h"
#include "win32ui/win32_api.h"
#include "win32ui/window_fonts.h"
#include "window_logic/window_texts.h"

TForm1* Form1 = nullptr;

namespace {

// The controls' own identifiers, apart from the tool buttons' commands.
enum Control : int {
    // Numbering starts at 1, so no control shares the id 0 that the group boxes are created with.
    // These ids also stay apart from the tool commands 101 to 106, which command() switches on as
    // well.
    IdDCBox = 1,
    IdDLBox,
    IdFLBox,
    IdLabPath,
    IdEditPath,
    IdEditMask,
    IdLabCount,
    IdCBoxProbels,
    IdCBoxEmpty,
    IdCBoxComments,
    IdCBoxReturn,
};

// navy is the text colour of every control, list line and the path label. maskGrey is the mask
// edit's background, paired with the maskBackground_ brush in controlColour.
constexpr COLORREF navy = RGB(0, 0, 128);
constexpr COLORREF maskGrey = RGB(224, 224, 224);
// Heights in pixels. measureLine hands the drive combo driveLineHeight and the folder list
// folderLineHeight. The file list gets fileLineHeight through LB_SETITEMHEIGHT.
constexpr int folderLineHeight = 16;
constexpr int fileLineHeight = 13;
constexpr int driveLineHeight = 16;
// Pixels per folder level: a line at level 3 is indented 18 pixels.
constexpr int indentStep = 6;
constexpr int pictureSize = 16;
// EM_LIMITTEXT uses this to cap the mask edit at 8 characters.
constexpr int maskLength = 8;

// The pictures of the drive and folder lists, in this order.
enum LinePicture : int {
    // Each value is an index into linePictures_, so the order must match the resource names passed
    // to pictureList in createPathGroup.
    FixedDrive,
    RemovableDrive,
    NetworkDrive,
    CdRomDrive,
    RamDisk,
    OpenFolder,
    CurrentFolder,
    ClosedFolder,
};

// Fixed, and any value outside the listed cases, falls through to FixedDrive.
int drivePicture(DriveKind kind) {
    switch (kind) {
    case DriveKind::Removable:
        return RemovableDrive;
    case DriveKind::Network:
        return NetworkDrive;
    case DriveKind::CdRom:
        return CdRomDrive;
    case DriveKind::RamDisk:
        return RamDisk;
    case DriveKind::Fixed:
        break;
    }
    return FixedDrive;
}

// Subfolder, and any value outside the listed cases, gets ClosedFolder.
int folderPicture(FolderLine::Kind kind) {
    switch (kind) {
    case FolderLine::Kind::Ancestor:
        return OpenFolder;
    case FolderLine::Kind::Current:
        return CurrentFolder;
    case FolderLine::Kind::Subfolder:
        break;
    }
    return ClosedFolder;
}

// Only BST_CHECKED counts, so an indeterminate box reads as unticked.
bool ticked(HWND checkBox) {
    return ::SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A list line: its background and text in the list's colours, its picture before the text.
void drawPictureLine(const DRAWITEMSTRUCT& line, HIMAGELIST pictures, int picture, int indent) {
    const bool selected = (line.itemState & ODS_SELECTED) != 0;
    ::FillRect(line.hDC, &line.rcItem,
               ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An itemID of -1 comes for an empty list or a combo with no selection. Only the background is
    // painted then.
    if (line.itemID == static_cast<UINT>(-1))
        return;
    // Centres the picture vertically. On a 16-pixel line with the 16-pixel picture, the offset is
    // 0.
    const int pictureTop =
        line.rcItem.top + (line.rcItem.bottom - line.rcItem.top - pictureSize) / 2;
    ::ImageList_Draw(pictures, picture, line.hDC, line.rcItem.left + 2 + indent, pictureTop,
                     ILD_TRANSPARENT);
    // The text is read back from the control, which keeps its lines' strings (HASSTRINGS). The
    // message pair is chosen by CtlType.
    const auto length = static_cast<int>(::SendMessageW(
        line.hwndItem, line.CtlType == ODT_COMBOBOX ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, line.itemID,
        0));
    // One extra place for the NUL the control writes. A negative length, the error value, is
    // treated as 0.
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    ::SendMessageW(line.hwndItem, line.CtlType == ODT_COMBOBOX ? CB_GETLBTEXT : LB_GETTEXT,
                   line.itemID, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    RECT textPlace = line.rcItem;
    // The text starts after a 2-pixel margin, the indent, the 16-pixel picture and a 4-pixel gap.
    // At level 0 that is 22 pixels from the left.
    textPlace.left += 2 + indent + pictureSize + 4;
    ::SetBkMode(line.hDC, TRANSPARENT);
    ::SetTextColor(line.hDC, selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : navy);
    ::DrawTextW(line.hDC, text.c_str(), static_cast<int>(text.size()), &textPlace,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // No focus rectangle is drawn on the combo's closed edit part.
    if ((line.itemState & ODS_FOCUS) != 0 && (line.itemState & ODS_COMBOBOXEDIT) == 0)
        ::DrawFocusRect(line.hDC, &line.rcItem);
}

} // namespace

// The drive list is handed to MainWindowBehaviour before the body runs, so fillDriveList can read
// driveList().
TForm1::TForm1(HINSTANCE instance) : MainWindowBehaviour(listDrives()) {
    // Made before any control exists, because controlColour hands it to the mask edit on each
    // WM_CTLCOLOREDIT.
    maskBackground_ = ::CreateSolidBrush(maskGrey);
    create(instance, L"TForm1", wideText(texts::applicationTitle),
           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS, {330, 373},
           true);
    setMainForm(handle());
    // Tab follows the order of creation, so the path group, then the options group, then the tool
    // bar gives the Tab order.
    createPathGroup();
    createOptionsGroup();
    createToolBar();
    createShortcuts();
}

TForm1::~TForm1() {
    // Runs first, so the window and its controls are gone before the image lists and brush they
    // draw with are freed.
    destroyWindow();
    ::ImageList_Destroy(toolPictures_);
    ::ImageList_Destroy(linePictures_);
    ::DeleteObject(maskBackground_);
}

void TForm1::createPathGroup() {
    const HFONT font = windowFont();
    GBox_Path = createControl(handle(), L"BUTTON", wideText(texts::pathGroup),
                              BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, {8, 8, 312, 220},
                              0, font);
    // Child controls send their notifications to their parent, which for the controls below is
    // GBox_Path rather than the form.
    passNotificationsToForm(GBox_Path);
    // Eight 16×16 pictures, in LinePicture order.
    linePictures_ =
        pictureList(pictureSize, pictureSize,
                    {L"DRIVE_FIXED", L"DRIVE_REMOVABLE", L"DRIVE_NETWORK", L"DRIVE_CDROM",
                     L"DRIVE_RAM", L"FOLDER_OPEN", L"FOLDER_CURRENT", L"FOLDER_CLOSED"});
    // Created in the order of the Tab key, which follows the order of creation.
    FLBox = createControl(GBox_Path, L"LISTBOX", L"",
                          LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                          WS_EX_CLIENTEDGE, {160, 24, 136, 127}, IdFLBox, font);
    ::SendMessageW(FLBox, LB_SETITEMHEIGHT, 0, fileLineHeight);
    // Read-only: only drawPath writes the current folder here.
    Edit_Path = createControl(GBox_Path, L"EDIT", L"", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP,
                              WS_EX_CLIENTEDGE, {60, 160, 236, 22}, IdEditPath, font);
    // Starts with the mask *.htm*. Each change reaches Edit_MaskChange, as UTF-8, through
    // command().
    Edit_Mask = createControl(GBox_Path, L"EDIT", L"*.htm*", ES_AUTOHSCROLL | WS_TABSTOP,
                              WS_EX_CLIENTEDGE, {60, 186, 92, 22}, IdEditMask, font);
    ::SendMessageW(Edit_Mask, EM_LIMITTEXT, maskLength, 0);
    // An owner-drawn drop-down list. Its line height comes from measureLine and its lines from
    // drawDriveLine. The 200-pixel height includes the dropped list.
    DCBox = createControl(GBox_Path, L"COMBOBOX", L"",
                          CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL |
                              WS_TABSTOP,
                          0, {16, 24, 136, 200}, IdDCBox, font);
    // An owner-drawn folder list. drawFolderLine paints each line from folderLines_ at the same
    // index.
    DLBox =
        createControl(GBox_Path, L"LISTBOX", L"",
                      LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP,
                      WS_EX_CLIENTEDGE, {16, 50, 136, 100}, IdDLBox, font);
    // SS_OWNERDRAW hands the painting to drawPathLabel, which reads the window text back.
    Lab_Path = createControl(GBox_Path, L"STATIC", withCrLf(texts::pathLabel), SS_OWNERDRAW, 0,
                             {16, 160, 50, 46}, IdLabPath, font);
    // Shows whatever drawCount passes, centred both ways.
    Lab_Count = createControl(GBox_Path, L"STATIC", L"", SS_CENTER | SS_CENTERIMAGE, 0,
                              {160, 186, 136, 22}, IdLabCount, font);
    // The drives are listed once, at creation.
    fillDriveList();
}

// Each line's item data holds its LinePicture index, and drawDriveLine reads it back. The combo is
// not sorted, so lines keep the drive list's order.
void TForm1::fillDriveList() {
    for (const Drive& drive : driveList().drives()) {
        const auto line = ::SendMessageW(DCBox, CB_ADDSTRING, 0,
                                         reinterpret_cast<LPARAM>(wideText(drive.text).c_str()));
        ::SendMessageW(DCBox, CB_SETITEMDATA, static_cast<WPARAM>(line), drivePicture(drive.kind));
    }
}

void TForm1::createOptionsGroup() {
    const HFONT font = windowFont();
    GBox_Opt = createControl(handle(), L"BUTTON", wideText(texts::optionsGroup),
                             BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, {8, 232, 312, 104},
                             0, font);
    passNotificationsToForm(GBox_Opt);
    // Each check box sits 16 pixels in, 280 wide and 16 high, at the given top, with its starting
    // tick.
    const auto checkBox = [&](std::string_view caption, int top, int id, bool tick) {
        const HWND box =
            createControl(GBox_Opt, L"BUTTON", wideText(caption), BS_AUTOCHECKBOX | WS_TABSTOP, 0,
                          {16, top, 280, 16}, id, font);
        ::SendMessageW(box, BM_SETCHECK, tick ? BST_CHECKED : BST_UNCHECKED, 0);
        return box;
    };
    // A default OptimizeOptions supplies the starting ticks. checkedOptions later reads the boxes
    // back into the same four fields.
    const OptimizeOptions atStart;
    CBox_Probels = checkBox(texts::trimCaption, 24, IdCBoxProbels, atStart.trim);
    CBox_Empty = checkBox(texts::emptyLinesCaption, 40, IdCBoxEmpty, atStart.emptyLines);
    CBox_Comments = checkBox(texts::commentsCaption, 56, IdCBoxComments, atStart.comments);
    CBox_Return = checkBox(texts::lineBreaksCaption, 72, IdCBoxReturn, atStart.lineBreaks);
}

void TForm1::createToolBar() {
    // Six 20×16 pictures. ToolItem::button's second argument indexes them in this order.
    toolPictures_ = pictureList(20, 16,
                                {L"TOOL_OPTIMIZE_ALL", L"TOOL_OPTIMIZE_ONE", L"TOOL_BROWSER",
                                 L"TOOL_TEXT", L"TOOL_HELP", L"TOOL_CLOSE"});
    // Three pairs of buttons: 8 pixels inside a pair, 16 between pairs.
    ToolBar1 =
        ::createToolBar(handle(), {16, 344, 296, 22}, {40, 22}, toolPictures_,
                        {ToolItem::button(TBut_All, 0, texts::optimizeAllHint), ToolItem::gap(8),
                         ToolItem::button(TBut_One, 1, texts::optimizeOneHint), ToolItem::gap(16),
                         ToolItem::button(TBut_Brauz, 2, texts::browserHint), ToolItem::gap(8),
                         ToolItem::button(TBut_Text, 3, texts::textHint), ToolItem::gap(16),
                         ToolItem::button(TBut_Help, 4, texts::helpHint), ToolItem::gap(8),
                         ToolItem::button(TBut_Close, 5, texts::closeHint)});
}

// The tool bar takes no focus: its commands have keys of their own for the keyboard.
void TForm1::createShortcuts() {
    // Each shortcut sends the same command id as its button, so command() runs the same handler
    // for the key and for the click.
    ACCEL shortcuts[] = {
        {FVIRTKEY | FCONTROL | FSHIFT, VK_RETURN, TBut_All},
        {FVIRTKEY | FCONTROL, VK_RETURN, TBut_One},
        {FVIRTKEY, VK_F12, TBut_Brauz},
        {FVIRTKEY, VK_F3, TBut_Text},
        {FVIRTKEY, VK_F1, TBut_Help},
        {FVIRTKEY | FCONTROL, 'Q', TBut_Close},
    };
    setAccelerators(::CreateAcceleratorTableW(shortcuts, static_cast<int>(std::size(shortcuts))));
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // LOWORD is the control or command id. HIWORD is the notification code, which is 1 for an
        // accelerator.
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        // Covers the edits, statics, list boxes, check boxes and group boxes.
        return controlColour(message, reinterpret_cast<HDC>(wParam),
                             reinterpret_cast<HWND>(lParam));
    case WM_MEASUREITEM:
        measureLine(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DRAWITEM:
        drawLine(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_SYSCOMMAND:
        // The main window's minimize box minimizes the whole program.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            minimizeApplication();
            return 0;
        }
        break;
    case WM_CLOSE:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    // All other messages, and system commands other than minimize, get the default handling.
    return Form::handleMessage(message, wParam, lParam);
}

// Returns true only for the two keys it handles itself. WM_CHAR is always passed on after
// FormKeyPress has seen it.
bool TForm1::previewKey(const MSG& message) {
    if (message.message == WM_CHAR) {
        dispatch([&] { FormKeyPress(static_cast<char32_t>(message.wParam)); });
        return false;
    }
    // Escape in the drive list's open list only closes that list.
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
        ::SendMessageW(DCBox, CB_GETDROPPEDSTATE, 0, 0) != 0) {
        ::SendMessageW(DCBox, CB_SHOWDROPDOWN, FALSE, 0);
        return true;
    }
    // The folder list opens its highlighted line on Enter, as on a double click.
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && message.hwnd == DLBox) {
        dispatch([&] { openFolderLine(highlightedFolderLine()); });
        return true;
    }
    return false;
}

void TForm1::command(int id, int notification) {
    switch (id) {
    case TBut_All:
        dispatch([this] { TBut_AllClick(); });
        break;
    case TBut_One:
        dispatch([this] { TBut_OneClick(); });
        break;
    case TBut_Brauz:
        dispatch([this] { TBut_BrauzClick(); });
        break;
    case TBut_Text:
        dispatch([this] { TBut_TextClick(); });
        break;
    case TBut_Help:
        dispatch([this] { TBut_HelpClick(); });
        break;
    case TBut_Close:
        dispatch([this] { TBut_CloseClick(); });
        break;
    case IdEditMask:
        if (notification == EN_CHANGE)
            dispatch([this] { Edit_MaskChange(utf8Text(windowText(Edit_Mask))); });
        break;
    case IdDLBox:
        if (notification == LBN_DBLCLK)
            dispatch([this] { openFolderLine(highlightedFolderLine()); });
        break;
    case IdDCBox: {
        // A drive is chosen when the list closes on it, or by the arrow keys on the closed
        // list; not while the open list only follows the mouse or the keys.
        const bool dropped = ::SendMessageW(DCBox, CB_GETDROPPEDSTATE, 0, 0) != 0;
        // Down on the closed list sends CBN_SELCHANGE while not dropped, and the drive is chosen.
        // Moving over the open list sends CBN_SELCHANGE while dropped, which is ignored until
        // CBN_CLOSEUP.
        if ((notification == CBN_SELCHANGE && !dropped) || notification == CBN_CLOSEUP) {
            // The line is read now and captured by value, so chooseDrive gets the line chosen at
            // this notification.
            const auto line = static_cast<int>(::SendMessageW(DCBox, CB_GETCURSEL, 0, 0));
            dispatch([this, line] { chooseDrive(line); });
        }
        break;
    }
    default:
        break;
    }
}

// The text is always navy. The mask edit gets the grey brush, list boxes the window colour, and
// everything else the button face. System colour brushes need no freeing.
LRESULT TForm1::controlColour(UINT message, HDC context, HWND control) {
    ::SetTextColor(context, navy);
    if (control == Edit_Mask) {
        ::SetBkColor(context, maskGrey);
        return reinterpret_cast<LRESULT>(maskBackground_);
    }
    const int background = message == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_BTNFACE;
    ::SetBkColor(context, ::GetSysColor(background));
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(background));
}

void TForm1::measureLine(MEASUREITEMSTRUCT& line) const {
    // Only the owner-drawn fixed controls ask. Any id but the drive combo gets the folder height.
    line.itemHeight = line.CtlID == IdDCBox ? driveLineHeight : folderLineHeight;
}

void TForm1::drawLine(const DRAWITEMSTRUCT& line) const {
    switch (line.CtlID) {
    case IdDCBox:
        drawDriveLine(line);
        break;
    case IdDLBox:
        drawFolderLine(line);
        break;
    case IdLabPath:
        drawPathLabel(line);
        break;
    default:
        break;
    }
}

// fillDriveList stored the picture index as item data.
void TForm1::drawDriveLine(const DRAWITEMSTRUCT& line) const {
    const auto picture = static_cast<int>(line.itemData);
    drawPictureLine(line, linePictures_, picture, 0);
}

void TForm1::drawFolderLine(const DRAWITEMSTRUCT& line) const {
    const auto index = static_cast<std::size_t>(line.itemID);
    // An empty list, or a line with no entry in folderLines_, is drawn with picture 0 and no
    // indent.
    if (line.itemID == static_cast<UINT>(-1) || index >= folderLines_.size()) {
        drawPictureLine(line, linePictures_, 0, 0);
        return;
    }
    const FolderLine& folder = folderLines_[index];
    // A Subfolder at level 2 gets ClosedFolder indented 12 pixels.
    drawPictureLine(line, linePictures_, folderPicture(folder.kind), folder.level * indentStep);
}

// "Папка", an empty line and "Тип", centred as a block, so that each word stands beside its
// field.
void TForm1::drawPathLabel(const DRAWITEMSTRUCT& label) const {
    const std::wstring text = windowText(label.hwndItem);
    ::FillRect(label.hDC, &label.rcItem, ::GetSysColorBrush(COLOR_BTNFACE));
    // DT_CALCRECT measures with the same window font used for drawing. The previous font is
    // restored before returning.
    const HGDIOBJ oldFont = ::SelectObject(label.hDC, windowFont());
    RECT block = label.rcItem;
    ::DrawTextW(label.hDC, text.c_str(), static_cast<int>(text.size()), &block,
                DT_CALCRECT | DT_LEFT | DT_NOPREFIX);
    const int height = block.bottom - block.top;
    block = label.rcItem;
    // The block is centred by half the leftover height. A 46-pixel label with text 39 high moves
    // down 3 pixels.
    block.top += (label.rcItem.bottom - label.rcItem.top - height) / 2;
    ::SetBkMode(label.hDC, TRANSPARENT);
    ::SetTextColor(label.hDC, navy);
    ::DrawTextW(label.hDC, text.c_str(), static_cast<int>(text.size()), &block,
                DT_LEFT | DT_NOPREFIX);
    ::SelectObject(label.hDC, oldFont);
}

void TForm1::drawPath(const std::string& folder) {
    ::SetWindowTextW(Edit_Path, wideText(folder).c_str());
}

void TForm1::drawCount(const std::string& text) {
    ::SetWindowTextW(Lab_Count, wideText(text).c_str());
}

// Redraw is off while refilling, so the list is not repainted line by line. It is scrolled to the
// top, then invalidated once redraw is back on.
void TForm1::drawFileNames(const std::vector<std::string>& names) {
    ::SendMessageW(FLBox, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(FLBox, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : names)
        ::SendMessageW(FLBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wideText(name).c_str()));
    ::SendMessageW(FLBox, LB_SETTOPINDEX, 0, 0);
    ::SendMessageW(FLBox, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(FLBox, nullptr, TRUE);
}

void TForm1::drawFolderLines(const std::vector<FolderLine>& lines, int highlighted) {
    // The copy is stored first, so drawFolderLine finds each line's kind and level whenever the
    // list paints it.
    folderLines_ = lines;
    ::SendMessageW(DLBox, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(DLBox, LB_RESETCONTENT, 0, 0);
    for (const FolderLine& line : lines)
        ::SendMessageW(DLBox, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(wideText(line.name).c_str()));
    ::SendMessageW(DLBox, LB_SETCURSEL, static_cast<WPARAM>(highlighted), 0);
    ::SendMessageW(DLBox, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(DLBox, nullptr, TRUE);
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so showing a drive does not run chooseDrive again.
void TForm1::drawDrive(int index) {
    ::SendMessageW(DCBox, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int TForm1::fileListCursor() const {
    return static_cast<int>(::SendMessageW(FLBox, LB_GETCARETINDEX, 0, 0));
}

bool TForm1::fileEntrySelected(int index) const {
    // LB_GETSEL gives a positive value for selected, 0 for not, and -1 on error. Comparing with 0
    // reads an error as not selected.
    return ::SendMessageW(FLBox, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

// The file list allows a single selection, so this replaces any earlier one. An index of -1 clears
// it.
void TForm1::selectFileEntry(int index) {
    ::SendMessageW(FLBox, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int TForm1::highlightedFolderLine() const {
    // Gives -1 (LB_ERR) when no line is highlighted. Both callers pass the value on unchanged to
    // openFolderLine.
    return static_cast<int>(::SendMessageW(DLBox, LB_GETCURSEL, 0, 0));
}

OptimizeOptions TForm1::checkedOptions() const {
    OptimizeOptions options;
    options.trim = ticked(CBox_Probels);
    options.emptyLines = ticked(CBox_Empty);
    options.comments = ticked(CBox_Comments);
    options.lineBreaks = ticked(CBox_Return);
    return options;
}

void TForm1::setPartsEnabled(bool enabled) {
    // Disabling a parent window stops input to its children, and every control is a child of one
    // of these three.
    for (const HWND part : {GBox_Path, GBox_Opt, ToolBar1})
        ::EnableWindow(part, enabled ? TRUE : FALSE);
    ::SetCursor(::LoadCursorW(nullptr, enabled ? IDC_ARROW : IDC_WAIT));
}

void TForm1::showMessage(std::string_view text) {
    messageBox(text);
}

void TForm1::openWithDesktop(const std::string& path) {
    ::ShellExecuteW(handle(), L"open", wideText(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TForm1::showHelpWindow() {
    Form2->showInFront();
}

void TForm1::closeWindow() {
    ::SendMessageW(handle(), WM_CLOSE, 0, 0);
}
