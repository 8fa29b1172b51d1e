#include "app/startup.hpp"

#include <optional>
#include <string>

#include "model/blanks.hpp"
#include "model/text_form.hpp"
#include "app/alt_keys.hpp"
#include "core/changes.hpp"
#include "screen/screen.hpp"
#include "app/error_recovery.hpp"
#include "files/load.hpp"
#include "app/session.hpp"
#include "core/work_files.hpp"
#include "edits/window_edits.hpp"
#include "format/layout.hpp"
#include "model/editor_error.hpp"
#include "edits/window_edits.hpp"

namespace okupad {

namespace {

constexpr const char* configurationFile = "OKUPAD2.INI";
constexpr std::size_t configurationLimit = std::size_t{64} * 1024;

// Reads the configuration's items the way a sequential INPUT does: items end
// at a comma or a line end, a quoted item may hold commas, and a whole-line
// read takes the rest of the current line.
class ItemReader {
public:
    explicit ItemReader(std::string text) : text_(std::move(text)) {}

    // Leading blanks are skipped, and one separator after the item is used up. An empty item, as
    // between two commas, gives an empty string; only the end of the text gives nullopt.
    std::optional<std::string> item() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
        if (pos_ >= text_.size()) return std::nullopt;
        std::string value;
        if (text_[pos_] == '"') {
            std::size_t close = text_.find('"', pos_ + 1);
            // Without a closing quote, the item runs to the end of the text, across commas and
            // line ends.
            std::size_t stop = close == std::string::npos ? text_.size() : close;
            value = text_.substr(pos_ + 1, stop - pos_ - 1);
            pos_ = stop == text_.size() ? stop : stop + 1;
            while (pos_ < text_.size() && text_[pos_] != ',' && !atLineEnd()) ++pos_;
        } else {
            while (pos_ < text_.size() && text_[pos_] != ',' && !atLineEnd()) value += text_[pos_++];
            // Only unquoted items lose their trailing blanks; quotes keep them.
            value = withoutTrailingBlanks(std::move(value));
        }
        skipSeparator();
        return value;
    }

    // Takes the number at the item's start. Nullopt stands both for the end of the text and for a
    // number that does not fit, so callers stop reading in either case.
    std::optional<int> integer() {
        std::optional<std::string> text = item();
        if (!text) return std::nullopt;
        const LeadingInteger number = leadingInteger(*text);
        if (!number.fits) return std::nullopt;  // overflow ends the reading
        return number.value;
    }

    std::optional<std::string> wholeLine() {
        if (pos_ >= text_.size()) return std::nullopt;
        std::string value;
        while (pos_ < text_.size() && !atLineEnd()) value += text_[pos_++];
        skipSeparator();
        return value;
    }

private:
    bool atLineEnd() const { return text_[pos_] == '\r' || text_[pos_] == '\n'; }
    // Uses up one separator at most, with CR LF counted as one. Two commas in a row therefore
    // still leave an empty item between them.
    void skipSeparator() {
        if (pos_ >= text_.size()) return;
        if (text_[pos_] == '\r') {
            ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        } else if (text_[pos_] == ',' || text_[pos_] == '\n') {
            ++pos_;
        }
    }

    std::string text_;
    std::size_t pos_ = 0;
};

std::optional<std::string> configurationText(Files& files) {
    try {
        if (!files.exists(configurationFile)) return std::nullopt;
        FileHandle file = files.open(configurationFile, FileMode::read);
        std::string text;
        // The size is tested before each line, so the last one read may take the text past 65536
        // bytes. Every line is given the same ending, whatever the file used.
        while (!files.atEnd(file) && text.size() < configurationLimit) {
            text += files.readLine(file, configurationLimit) + "\r\n";
        }
        files.close(file);
        return text;
    } catch (const DosError&) {
        // An unreadable file counts as a missing one, and the caller uses its defaults.
        return std::nullopt;
    }
}

// Where the work files cannot be made, a directory of the user's own takes
// them, and row 25 says where at the first status display.
void placeWorkFiles(Editor& ed) {
    WorkFiles& work = ed.state.session.work;
    if (ed.files.writable(work.directory())) return;
    const std::optional<std::string> own = ed.files.privateDirectory();
    if (!own) return;  // making the work file reports the refusal
    work.moveFilesTo(*own);
    ed.state.menu.addNotice("Work files in " + *own);
}

// A work directory that the file system refuses as a name (a NUL byte in it,
// far too long) would fail every later file command, and fatally at a save:
// it is reported, and the editor works in the current directory instead.
void createWorkFileInAUsableDirectory(Editor& ed, bool startFileFollows) {
    try {
        createWorkFile(ed, startFileFollows);
        return;
    } catch (const DosError& error) {
        if (error.code() != err::badFileName || ed.state.session.work.directory().empty()) {
            reportStartUpFailure(ed, error);
            return;
        }
        showStartUpFailure(ed, error);
    }
    ed.state.session.work.useDirectory({});
    placeWorkFiles(ed);
    runStartStep(ed, [&] { createWorkFile(ed, startFileFollows); });
}

}  // namespace

std::string readConfiguration(Editor& ed) {
    EditorState& s = ed.state;
    // A file that ends early keeps the line length and tab stops read before.
    std::string tabStopText;
    auto useDefaults = [&] {
        s.session.work.useDirectory({});
        s.colours.textFg = 7;
        s.colours.textBg = 0;
        s.colours.markFg = 0;
        s.colours.markBg = 7;
        return tabStopText;
    };
    std::optional<std::string> text = configurationText(ed.files);
    if (!text) return useDefaults();
    ItemReader reader(*text);
    auto workDirectory = reader.item();
    if (!workDirectory) return useDefaults();
    s.session.work.useDirectory(*workDirectory);
    auto lineLength = reader.integer();
    if (!lineLength) return useDefaults();
    s.layout.configuredLineLength = *lineLength;
    auto tabLine = reader.wholeLine();
    if (!tabLine) return useDefaults();
    tabStopText = *tabLine;
    auto textFg = reader.integer();
    auto textBg = textFg ? reader.integer() : std::nullopt;
    auto markFg = textBg ? reader.integer() : std::nullopt;
    auto markBg = markFg ? reader.integer() : std::nullopt;
    if (!markBg) return useDefaults();
    s.colours.textFg = *textFg;
    s.colours.textBg = *textBg;
    s.colours.markFg = *markFg;
    s.colours.markBg = *markBg;
    return tabStopText;
}

ResumePoint startUp(Editor& ed) {
    EditorState& s = ed.state;
    ed.console.setMode(0);
    ed.files.closeAll();
    std::string tabStopText = readConfiguration(ed);
    ed.files.closeAll();
    placeWorkFiles(ed);
    const SessionStart start = startSession(ed);
    const std::optional<std::string>& startFile = start.startFile;
    const StartRecovery recovery = start.recovery;
    s.layout.lineLength = 79;
    s.layout.leftMargin = 1;
    s.menu.showBanner();
    if (s.layout.configuredLineLength > 20 && s.layout.configuredLineLength < 80) s.layout.lineLength = s.layout.configuredLineLength;
    parseTabStops(s, tabStopText);
    buildRuler(s);
    runStartStep(ed, [&] { loadAltKeys(ed); });
    createWorkFileInAUsableDirectory(ed, startFile.has_value());
    ResumePoint entry = ResumePoint::restartView;
    if (startFile && loadFile(ed, *startFile)) entry = ResumePoint::redisplayStatus;
    // The load drew the window where the state file put it.
    if (fitWindowToText(ed) && entry == ResumePoint::redisplayStatus) redrawWindow(ed);
    if (recovery == StartRecovery::recovered) {
        redrawWindow(ed);
        entry = ResumePoint::redisplayStatus;
    }
    if (recovery != StartRecovery::waiting && recovery != StartRecovery::recovered) announceRescuedText(ed);
    return entry;
}

}  // namespace okupad

namespace okupad {

void runEditor(Editor& ed) {
    ResumePoint entry = ResumePoint::restartView;
    try {
        entry = startUp(ed);
    } catch (const DosError& e) {
        entry = errorRecovery(ed, e.code(), referenceOf(e, ed.step), e.fileName());
    }
    ed.state.session.document.adoptPendingName();
    startHistory(ed);
    mainLoop(ed, entry);
}

}  // namespace okupad
