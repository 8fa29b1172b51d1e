/*
 * Runs the whole editor in one process on a fixed string of key bytes. Running out of bytes is an
 * exception thrown by the keyboard and caught in run(), so it unwinds through whatever prompt or
 * command was reading. File names pass a check against the scratch directory before they reach the
 * real file service. The invariants are checked ahead of each key and once more when the run ends.
 */
#include "support/fuzz_editor.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <stdexcept>

#include "model/document.hpp"
#include "app/main_loop.hpp"
#include "core/changes.hpp"
#include "screen/screen.hpp"
#include "app/startup.hpp"
#include "app/error_recovery.hpp"
#include "model/editor_error.hpp"

namespace okupad::fuzz {

void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    std::abort();
}

PcKey ByteKeyboard::readKey() {
    // Runs ahead of the empty test, so what the last key did is checked as well.
    if (beforeKey) beforeKey();
    if (rest_.empty()) throw InputEnded{};
    // A 0 needs a byte behind it to be extended: 00 3B is one key with scan code 3B, while a 0 as
    // the very last byte is plain character 0.
    const bool extended = rest_[0] == '\0' && rest_.size() >= 2;
    PcKey key = extended ? PcKey::extended(static_cast<unsigned char>(rest_[1]))
                         : PcKey::character(static_cast<unsigned char>(rest_[0]));
    rest_.remove_prefix(extended ? 2 : 1);
    return key;
}

bool ByteKeyboard::keyWaiting(std::chrono::milliseconds) { return !rest_.empty(); }

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "okupad-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's in place, so the pattern has to be a writable string and holds the
    // real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // Leaves the directory before deleting it; the error_code overloads keep the destructor from
    // throwing.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

void SandboxFiles::confine(const std::string& name) const {
    // Folds ".." by text alone, without following links. Joining an absolute name drops the root,
    // so such a name passes only if it spells out the root itself.
    std::filesystem::path path = (root_ / resolve(name)).lexically_normal();
    // Compares whole path components: with root /t/a, the name ../ab becomes /t/ab and stops at
    // "ab", though it begins with the same letters; x becomes /t/a/x and gets through the whole
    // root.
    auto [end, unused] = std::mismatch(root_.begin(), root_.end(), path.begin(), path.end());
    if (end != root_.end()) throw DosError(err::pathNotFound);
}

FileHandle SandboxFiles::open(const std::string& name, FileMode mode) {
    confine(name);
    return PosixFiles::open(name, mode);
}

bool SandboxFiles::exists(const std::string& name) {
    try {
        confine(name);
    } catch (const DosError&) {
        // A name outside the root is simply absent here, where open, remove and rename fail with
        // an error.
        return false;
    }
    return PosixFiles::exists(name);
}

void SandboxFiles::remove(const std::string& name) {
    confine(name);
    PosixFiles::remove(name);
}

void SandboxFiles::rename(const std::string& from, const std::string& to) {
    confine(from);
    confine(to);
    PosixFiles::rename(from, to);
}

void SandboxFiles::keepCopy(const std::string& name, const std::string& copyName) {
    confine(name);
    confine(copyName);
    PosixFiles::keepCopy(name, copyName);
}

std::vector<std::string> SandboxFiles::list(const std::string& pattern) {
    try {
        confine(pattern);
    } catch (const DosError& e) {
        if (e.code() == err::pathNotFound) return {};
        throw;
    }
    return PosixFiles::list(pattern);
}

// Handing over to another program ends the run: run() catches this like any other end of the
// program.
void QuietProcesses::replaceWith(const std::string&, const Environment&) { throw ProgramEnd{0}; }

std::string promptText(std::string_view bytes) {
    std::string text;
    for (char c : bytes)
        if (c != '\r' && c != '\x1b' && c != '\0') text += c;
    return text;
}

void checkInvariants(const Editor& ed) {
    OKUPAD_FUZZ_CHECK(ed.doc.lastLine() >= 0 && ed.doc.lastLine() <= Document::maxLines);
    OKUPAD_FUZZ_CHECK(ed.doc.usedSlots() <= Document::maxLines);
    OKUPAD_FUZZ_CHECK(ed.state.copyBuffer.size() <= 100);
}

// The keyboard keeps only a view of the key bytes, so the caller's buffer must outlive the editor.
FuzzEditor::FuzzEditor(std::string_view keyBytes, std::string commandLine)
    : keys(keyBytes), files(dir.path()), ed(console, keys, files, processes, sound, std::move(commandLine)) {
    keys.beforeKey = [this] { checkInvariants(ed); };
}

void FuzzEditor::run() {
    // The same recovery as runEditor and mainLoop, the window's rules asserted where it changes.
    try {
        ResumePoint at = ResumePoint::restartView;
        try {
            at = startUp(ed);
        } catch (const DosError& e) {
            // A failed start still gives a place to resume, so the loop below is entered either
            // way.
            at = errorRecovery(ed, e.code(), referenceOf(e, ed.step));
        }
        ed.state.session.document.adoptPendingName();
        startHistory(ed);
        LoopPosition position{at};
        // Has no exit of its own: only InputEnded or ProgramEnd leaves it. Both may also come out
        // of errorRecovery, which reads keys itself; thrown inside a handler, they skip its
        // neighbours and reach the outer try.
        for (;;) {
            try {
                position = runResumePoint(ed, position);
            } catch (const DosError& e) {
                position = {errorRecovery(ed, e.code(), referenceOf(e, ed.step))};
            } catch (const std::bad_alloc&) {
                // bad_alloc carries no reference of its own, so the editor's current step serves
                // as one.
                position = {errorRecovery(ed, err::outOfMemory, ed.step)};
            }
        }
    } catch (const InputEnded&) {
    } catch (const ProgramEnd&) {
    }
    checkInvariants(ed);
}

}  // namespace okupad::fuzz
