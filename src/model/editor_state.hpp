#pragma once
// The editor's state: the window, the block, the layout settings, the
// session and the menu.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/alt_scan_codes.hpp"
#include "platform/files.hpp"

namespace okupad {

struct AltKey {
    char keyName;
    int scanCode;
    int assignedChar = 0;
};
constexpr std::size_t altKeyCount = altScanCodes.size();
std::array<AltKey, altKeyCount> builtInAltKeys();

inline const std::string pressEnterText = "Press Enter: ";

std::array<std::string, 6> initialMenuTexts();

// Where the window stands over the document and where the cursor is in it.
struct WindowState {
    int cursorRow = 2;
    int cursorCol = 1;
    int topLine = 0;
    int cursorLine() const { return topLine + cursorRow - 1; }
    // The console's clearCount() when the window was last drawn whole: while
    // the two agree, no other screen has replaced the window.
    std::uint64_t clearCount = 0;
};

struct LayoutSettings {
    int leftMargin = 1;
    int lineLength = 79;
    int configuredLineLength = 0;
    std::vector<int> tabStops;  // at most 16, in the order given
    std::string rulerText;
};

struct Colours {
    int textFg = 7;
    int textBg = 0;
    int markFg = 0;
    int markBg = 7;
};

// The rectangle marked with F9, and the note the status line shows for it.
struct BlockState {
    bool shown = false;    // highlighted on the screen
    bool pending = false;  // the first corner is set, the second not yet
    bool ready = false;    // the copy buffer holds the block
    int firstLine = 0;
    int lastLine = 0;
    int firstCol = 0;
    int lastCol = 0;
    std::string status;
};

// What a word wrap on the last window row leaves for the next redraw.
struct WrapState {
    int pendingEchoRow = 0;
    std::string pendingEchoText;
    bool carryMergeArmed = false;
    bool blankTyped = false;  // the main loop's last key typed a blank
};

// A file as the editor last read or wrote it: where it is (as Files::resolve
// names it) and its stamp then.
struct KnownFile {
    std::string path;
    FileStamp stamp;
};

struct SessionState {
    std::string fileName;
    std::string documentName;
    std::optional<std::string> pendingDocumentName;
    std::string workDirectory;
    std::string workFile1Name;
    std::string workFile2Name;
    std::optional<FileHandle> workFile1;
    std::optional<FileHandle> lessonFile;  // the lesson file being loaded
    std::string startFileName;
    bool startFilePending = false;
    bool protectedLesson = false;  // the lesson being loaded is in the protected form
    int fileKey = 0;
    std::array<bool, 18> displayModeAvailable{};  // modes 1..18
    // The document revision last saved or loaded; any other holds unsaved changes.
    std::uint64_t savedRevision = 0;
    // A file that a load left lines of out or cut short: its first save asks.
    std::optional<std::string> cutFileName;
    // The file the document was last loaded from or saved to, so that a save
    // over it can tell whether something else has changed it since.
    std::optional<KnownFile> knownFile;
};

struct MenuState {
    int index = 6;
    std::string notice;  // written over row 25 by the next status display, once
    std::array<std::string, 6> texts = initialMenuTexts();  // numbered 1..6: texts[i - 1]
};

struct EditorState {
    WindowState window;
    LayoutSettings layout;
    Colours colours;
    BlockState block;
    std::vector<std::string> copyBuffer;  // its size is the copy count, at most 100
    WrapState wrap;
    SessionState session;
    MenuState menu;
    bool insertMode = true;
    std::string lastSearch;
    std::array<AltKey, altKeyCount> altKeyTable = builtInAltKeys();
};

}  // namespace okupad
