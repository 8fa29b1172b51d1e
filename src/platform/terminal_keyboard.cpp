#include "platform/terminal_keyboard.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "platform/key_decoder.hpp"
#include "platform/terminfo.hpp"

namespace okupad {

namespace {
// A read at least this long comes from more than typing.
constexpr std::size_t burstRead = 64;
// A paste that stops coming for this long is taken as far as it came, and
// is over: what comes after it are keys again, so that a paste whose end
// never comes cannot take every later key as text.
constexpr std::chrono::milliseconds pasteGap(1000);

std::chrono::milliseconds escapeDelay() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr || *text == '\0') return std::chrono::milliseconds(25);
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0) return std::chrono::milliseconds(25);
    return std::chrono::milliseconds(std::min(value, 10000L));
}
}  // namespace

TerminalKeyboard::TerminalKeyboard(Terminal& terminal, std::unique_ptr<ModifierQuery> modifiers, std::size_t pasteKept)
    : terminal_(terminal),
      escDelay_(escapeDelay()),
      modifiers_(std::move(modifiers)),
      terminalKeys_(readTerminalKeys(terminal.inputFd())),
      pasteKept_(pasteKept) {}

PcKey TerminalKeyboard::readKey() {
    fill(std::chrono::milliseconds::max());
    PcKey key = pendingKeys_.front();
    pendingKeys_.pop_front();
    if (key.isPaste()) {
        paste_ = std::move(pendingPastes_.front());
        pendingPastes_.pop_front();
    }
    if (key.isMouse()) {
        mouse_ = pendingMice_.front();
        pendingMice_.pop_front();
    }
    return key;
}

MouseReport TerminalKeyboard::takeMouse() { return mouse_; }

void TerminalKeyboard::placeMice(DecodedKeys& decoded) {
    if (decoded.mice.empty()) return;
    std::vector<PcKey> keys;
    std::vector<MouseReport> mice;
    std::size_t next = 0;
    for (PcKey key : decoded.keys) {
        if (!key.isMouse()) {
            keys.push_back(key);
            continue;
        }
        MouseReport report = decoded.mice[next++];
        report.row = terminal_.consoleRowAt(report.row);
        if (report.row == 0 || report.col > CellGrid::cols) continue;
        if (report.action == MouseReport::Action::press) pressed_ = report;
        if (report.action == MouseReport::Action::release) {
            report.fromRow = pressed_.row;
            report.fromCol = pressed_.col;
            pressed_ = {};
        }
        keys.push_back(key);
        mice.push_back(report);
    }
    decoded.keys = std::move(keys);
    decoded.mice = std::move(mice);
}

std::string TerminalKeyboard::takePaste() { return std::move(paste_); }

bool TerminalKeyboard::keyWaiting(std::chrono::milliseconds timeout) {
    return !pendingKeys_.empty() || fill(timeout);
}

void TerminalKeyboard::decode(bool final) {
    // The paste at the front, whose text was taken as it came, gives a key of
    // its own only when some of its text is left.
    const std::string_view rest = std::string_view(pendingBytes_).substr(std::min(pendingBytes_.size(), pasteStart.size()));
    const bool restOfPaste = !rest.empty() && rest.substr(0, pasteEnd.size()) != pasteEnd;
    DecodedKeys decoded = decodeKeys(pendingBytes_, final, terminalKeys_);
    pendingBytes_.erase(0, decoded.consumed);
    if (!pasteSoFar_.empty()) {
        if (restOfPaste) {
            pasteSoFar_ += decoded.pastes.front();
            decoded.pastes.front() = std::move(pasteSoFar_);
        } else {
            decoded.keys.insert(decoded.keys.begin(), PcKey::paste());
            decoded.pastes.insert(decoded.pastes.begin(), std::move(pasteSoFar_));
        }
        pasteSoFar_ = std::string();
        if (pasteLacking_) ++decoded.bells;
        pasteLacking_ = false;
    }
    placeMice(decoded);
    if (modifiers_) decoded.keys = withHeldControl(std::move(decoded.keys), *modifiers_);
    pendingKeys_.insert(pendingKeys_.end(), decoded.keys.begin(), decoded.keys.end());
    pendingPastes_.insert(pendingPastes_.end(), std::make_move_iterator(decoded.pastes.begin()),
                          std::make_move_iterator(decoded.pastes.end()));
    pendingMice_.insert(pendingMice_.end(), decoded.mice.begin(), decoded.mice.end());
    for (int i = 0; i < decoded.bells; ++i) terminal_.grid().bell();
}

// The text of an unfinished paste is taken from the pending bytes as it
// comes, all but what may be the start of its end marker.
void TerminalKeyboard::takePasted() {
    const std::size_t keep = pasteEnd.size() - 1;
    if (pendingBytes_.size() <= pasteStart.size() + keep) return;
    const std::string_view bytes = std::string_view(pendingBytes_).substr(pasteStart.size(), pendingBytes_.size() - pasteStart.size() - keep);
    std::size_t used = bytes.size();
    if (pasteSoFar_.size() < pasteKept_) {
        // Grown no further than the text kept needs, with room for the line
        // breaks of what follows.
        if (pasteSoFar_.size() + bytes.size() > pasteSoFar_.capacity())
            pasteSoFar_.reserve(std::min(pasteKept_ + 2 * buffer_.size(),
                                         std::max(2 * pasteSoFar_.capacity(), pasteSoFar_.size() + bytes.size())));
        const PastedBytes pasted = appendPasted(pasteSoFar_, bytes, false);
        used = pasted.used;
        pasteLacking_ = pasteLacking_ || pasted.lacking;
    } else {
        std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(pasteSoFar_), [](char c) { return c == '\r' || c == '\n'; });
    }
    pendingBytes_.erase(pasteStart.size(), used);
}

bool TerminalKeyboard::inPaste() const { return pendingBytes_.compare(0, pasteStart.size(), pasteStart) == 0; }

bool TerminalKeyboard::fill(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const bool forever = timeout == std::chrono::milliseconds::max();
    const Clock::time_point deadline = forever ? Clock::time_point::max() : Clock::now() + timeout;
    const int fd = terminal_.inputFd();
    while (pendingKeys_.empty()) {
        if (terminal_.hangupRequested()) throw HangUp{terminal_.endingSignal()};
        pollfd request{fd, POLLIN, 0};
        // After a large read (a paste, keys faster than the screen) more input
        // may already be waiting: it is read first, and the screen drawn once
        // it has been handled. After a key or two the screen is drawn at once.
        int ready = lastRead_ >= burstRead ? ::poll(&request, 1, 0) : 0;
        if (ready == 0) terminal_.flush();
        int wait = -1;
        if (!pendingBytes_.empty()) {
            wait = static_cast<int>((inPaste() ? pasteGap : escDelay_).count());
        } else if (!forever) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait = static_cast<int>(std::clamp<long long>(left, 0, 1'000'000'000));
        }
        if (ready == 0) ready = ::poll(&request, 1, wait);
        if (ready < 0) {
            if (errno == EINTR) continue;
            terminal_.markHungUp();
            throw HangUp{terminal_.endingSignal()};
        }
        if (ready == 0) {
            if (!pendingBytes_.empty())
                decode(true);
            else if (!forever && Clock::now() >= deadline)
                return false;
            continue;
        }
        if ((request.revents & POLLIN) == 0) {  // POLLHUP, POLLERR: the terminal is gone
            terminal_.markHungUp();
            throw HangUp{terminal_.endingSignal()};
        }
        ssize_t n = ::read(fd, buffer_.data(), buffer_.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            terminal_.markHungUp();
            throw HangUp{terminal_.endingSignal()};
        }
        lastRead_ = static_cast<std::size_t>(n);
        // Keys typed while the screen cannot be shown are refused, and the bell says so.
        if (terminal_.tooSmall()) {
            terminal_.grid().bell();
            continue;
        }
        const std::size_t searchFrom = pendingBytes_.size() - std::min(pendingBytes_.size(), pasteEnd.size() - 1);
        pendingBytes_.append(buffer_.data(), static_cast<std::size_t>(n));
        // A long paste comes in many reads; only its end is worth decoding.
        if (inPaste() && pendingBytes_.find(pasteEnd, std::max(searchFrom, pasteStart.size())) == std::string::npos) {
            takePasted();
            continue;
        }
        decode(false);
    }
    return true;
}

}  // namespace okupad
