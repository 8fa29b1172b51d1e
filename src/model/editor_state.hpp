#pragma once
// The editor's state: the window, the block, the layout settings, the
// session and the menu.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/alt_scan_codes.hpp"
#include "platform/files.hpp"
#include "model/window.hpp"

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

// A file as the editor last read or wrote it: where it is (as Files::resolve
// names it) and its stamp then.
struct KnownFile {
    std::string path;
    FileStamp stamp;
};

struct SessionState {
    std::string fileName;
    std::string documentName;
    // A name restored from a hand-off, which the document takes once the start file is loaded.
    std::optional<std::string> pendingDocumentName;
    bool adoptPendingName() {
        if (!pendingDocumentName) return false;
        documentName = *std::exchange(pendingDocumentName, std::nullopt);
        return true;
    }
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

// Rows 24 and 25 show the menu texts numbered index() and the one after it
// (1 to 6; the sixth is followed by the first).
class MenuState {
public:
    int index() const { return index_; }
    void advance() { index_ = index_ % 6 + 1; }
    void showBanner() { index_ = 6; }
    const std::string& text(int number) const { return texts_[static_cast<std::size_t>(number - 1)]; }
    // A message the next showing of the status puts over row 25, once.
    void setNotice(std::string notice) { notice_ = std::move(notice); }
    std::optional<std::string> takeNotice() {
        if (notice_.empty()) return std::nullopt;
        return std::exchange(notice_, {});
    }

private:
    int index_ = 6;
    std::string notice_;
    std::array<std::string, 6> texts_ = initialMenuTexts();
};

struct EditorState {
    Window window;
    LayoutSettings layout;
    Colours colours;
    BlockState block;
    std::vector<std::string> copyBuffer;  // its size is the copy count, at most 100
    // Whether the next overflow of an inserting row may join its carried words to the line below.
    bool carryMergeArmed = false;
    SessionState session;
    MenuState menu;
    bool insertMode = true;
    std::string lastSearch;
    std::array<AltKey, altKeyCount> altKeyTable = builtInAltKeys();
};

}  // namespace okupad
