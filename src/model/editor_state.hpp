#pragma once
// The editor's state: the window, the block, the layout settings, the
// session and the menu.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.hpp"

namespace okupad {

struct AltKey {
    char keyName;
    int scanCode;
    int assignedChar = 0;
};
constexpr int altKeyCount = 47;
std::array<AltKey, altKeyCount> builtInAltKeys();

inline const std::string pressEnterText = "Press Enter: ";

std::array<std::string, 6> initialMenuTexts();

struct EditorState {
    int cursorRow = 2;
    int cursorCol = 1;
    int topLine = 0;
    int leftMargin = 1;
    int lineLength = 79;
    int insertMode = 1;
    int lineDirty = 0;

    int markShown = 0;
    int markFirstLine = 0;
    int markLastLine = 0;
    int markFirstCol = 0;
    int markLastCol = 0;
    int markPending = 0;
    int blockReady = 0;
    std::vector<std::string> copyBuffer;  // its size is the copy count, at most 100

    int textFg = 7;
    int textBg = 0;
    int markFg = 0;
    int markBg = 7;

    std::vector<int> tabStops;  // at most 16, in the order given
    std::string rulerText;
    std::string lineBuffer;

    std::string fileName;
    std::string documentName;
    std::optional<std::string> pendingDocumentName;
    std::string workDirectory;
    std::string workFile1Name;
    std::string workFile2Name;
    std::optional<FileHandle> workFile1;
    std::optional<FileHandle> lessonFile;  // the lesson file being loaded
    std::string startFileName;
    int startFilePending = 0;
    int configuredLineLength = 0;

    int scrollStep = 0;
    std::string promptAnswer;
    int resultFlag = 0;
    int confirmAnswer = 0;
    std::string keyText;
    int menuIndex = 6;
    std::array<std::string, 6> menuTexts = initialMenuTexts();  // numbered 1..6: menuTexts[i - 1]
    std::string blockStatus;
    int pendingEchoRow = 0;
    std::string pendingEchoText;
    int carryMergeArmed = 0;

    std::string lastSearch;
    int protectedFlag = 0;
    int fileKey = 0;
    std::string chosenName;

    std::array<AltKey, altKeyCount> altKeyTable = builtInAltKeys();
    std::vector<std::string> scratchList;
    std::array<bool, 18> displayModeAvailable{};  // modes 1..18

    // The document revision last saved or loaded; any other holds unsaved changes.
    std::uint64_t savedRevision = 0;
    // The console's clearCount() when the window was last drawn whole: while
    // the two agree, no other screen has replaced the window.
    std::uint64_t windowClearCount = 0;
};

}  // namespace okupad
