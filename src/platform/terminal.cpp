#include "platform/terminal.hpp"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>

#include "platform/cp437.hpp"
#include "platform/key_decoder.hpp"
#include "platform/terminal_colours.hpp"

namespace okupad {

namespace {

constexpr const char* tooSmallText = "Terminal too small: need 80 x 25";
constexpr const char* metaSendsEscapeOn = "\x1b[?1036h";
constexpr const char* metaSendsEscapeOff = "\x1b[?1036l";

// Signal state: set by the handlers, read by the editor's own code.
volatile std::sig_atomic_t hangupFlag = 0;
volatile std::sig_atomic_t resizeFlag = 0;

// What a crash or exit() needs to give the terminal back without curses:
// the bytes that leave the full-screen mode and the modes the shell had.
struct EmergencyRestore {
    volatile std::sig_atomic_t armed = 0;
    int fd = -1;
    termios shellModes{};
    std::array<char, 512> bytes{};
    std::size_t length = 0;
};
EmergencyRestore emergency;

void emergencyRestore() {
    if (!emergency.armed) return;
    emergency.armed = 0;
    ssize_t ignored = ::write(emergency.fd, emergency.bytes.data(), emergency.length);
    (void)ignored;
    ::tcsetattr(emergency.fd, TCSANOW, &emergency.shellModes);
}

extern "C" void onHangup(int) { hangupFlag = 1; }
extern "C" void onResize(int) { resizeFlag = 1; }
extern "C" void onCrash(int sig) {
    emergencyRestore();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
extern "C" void onExit() { emergencyRestore(); }

constexpr std::array<int, 3> hangupSignals = {SIGHUP, SIGTERM, SIGINT};
constexpr std::array<int, 4> crashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

void writeAll(int fd, const char* text) {
    std::size_t length = std::strlen(text);
    while (length > 0) {
        ssize_t n = ::write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

void appendCapability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
    std::size_t length = std::strlen(value);
    if (emergency.length + length > emergency.bytes.size()) return;
    std::memcpy(emergency.bytes.data() + emergency.length, value, length);
    emergency.length += length;
}

bool looksLikeXterm() {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::strncmp(term, "xterm", 5) == 0;
}

}  // namespace

struct Terminal::Impl {
    Console& console;
    int fd = -1;
    std::FILE* out = nullptr;
    std::FILE* in = nullptr;
    SCREEN* screen = nullptr;
    bool utf8 = false;
    bool xterm = false;
    bool active = false;  // curses owns the terminal
    bool tooSmall = false;
    bool shadowValid = false;
    int cursorState = -1;
    int bellsRung = 0;
    int colours = 0;
    int pairs = 0;
    std::array<std::array<Cell, Console::cols>, Console::rows> shadow{};
    std::array<struct sigaction, hangupSignals.size()> oldHangup{};
    struct sigaction oldResize {};
    std::array<struct sigaction, crashSignals.size()> oldCrash{};

    explicit Impl(Console& c) : console(c) {}
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    void open();
    void installSignals();
    void restoreSignals();
    void setUpCurses();
    void rawModes() const;
    void initColours();
    void checkSize();
    void draw(int row, int col, const Cell& cell);
    void flush();
};

Terminal::Impl::~Impl() {
    if (screen != nullptr) delscreen(screen);
    if (in != nullptr) std::fclose(in);
    if (out != nullptr)
        std::fclose(out);
    else if (fd >= 0)
        ::close(fd);
    if (emergency.fd == fd) emergency.fd = -1;
}

void Terminal::Impl::open() {
    fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    if (fd < 0 || tcgetattr(fd, &emergency.shellModes) != 0) throw std::runtime_error("okupad needs a terminal");
    out = fdopen(fd, "w");
    int inFd = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (inFd >= 0) in = fdopen(inFd, "r");
    if (in == nullptr && inFd >= 0) ::close(inFd);
    if (out == nullptr || in == nullptr) throw std::runtime_error("cannot open the terminal");
    emergency.fd = fd;
}

void Terminal::Impl::installSignals() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a waiting poll() or read() returns at once
    action.sa_handler = onHangup;
    for (std::size_t i = 0; i < hangupSignals.size(); ++i) sigaction(hangupSignals[i], &action, &oldHangup[i]);
    action.sa_handler = onResize;
    sigaction(SIGWINCH, &action, &oldResize);
    action.sa_handler = onCrash;
    for (std::size_t i = 0; i < crashSignals.size(); ++i) sigaction(crashSignals[i], &action, &oldCrash[i]);
}

void Terminal::Impl::restoreSignals() {
    for (std::size_t i = 0; i < hangupSignals.size(); ++i) sigaction(hangupSignals[i], &oldHangup[i], nullptr);
    sigaction(SIGWINCH, &oldResize, nullptr);
    for (std::size_t i = 0; i < crashSignals.size(); ++i) sigaction(crashSignals[i], &oldCrash[i], nullptr);
}

// Every key must reach the editor: no signals, no flow control, no
// literal-next or discard characters, CR kept apart from LF, all 8 bits.
void Terminal::Impl::rawModes() const {
    termios modes{};
    if (tcgetattr(fd, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK | INPCK);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    modes.c_cflag |= CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &modes);
}

void Terminal::Impl::initColours() {
    if (!has_colors() || start_color() == ERR) return;
    colours = COLORS;
    pairs = COLOR_PAIRS;
    const short foregrounds = (colours >= 16 && pairs >= 128) ? 16 : 8;
    if (pairs < 64) return;
    for (short fg = 0; fg < foregrounds; ++fg)
        for (short bg = 0; bg < 8; ++bg)
            if (short pair = colourPair(fg, bg); pair != 0) init_pair(pair, fg, bg);
}

void Terminal::Impl::setUpCurses() {
    screen = newterm(nullptr, out, in);
    if (screen == nullptr) throw std::runtime_error("unknown terminal type: set TERM");
    set_term(screen);
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);  // the input bytes are decoded by decodeKeys
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    idlok(stdscr, TRUE);  // lets curses scroll lines instead of resending them
    idcok(stdscr, TRUE);
    leaveok(stdscr, FALSE);
    rawModes();
    def_prog_mode();
    initColours();

    emergency.length = 0;
    appendCapability("sgr0");
    appendCapability("cnorm");
    appendCapability("rmcup");
    if (xterm) {
        writeAll(fd, metaSendsEscapeOn);
        std::size_t length = std::strlen(metaSendsEscapeOff);
        if (emergency.length + length <= emergency.bytes.size()) {
            std::memcpy(emergency.bytes.data() + emergency.length, metaSendsEscapeOff, length);
            emergency.length += length;
        }
    }
    active = true;
    emergency.armed = 1;
}

void Terminal::Impl::checkSize() {
    if (!resizeFlag) return;
    resizeFlag = 0;
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
    clearok(curscr, TRUE);
    erase();
    shadowValid = false;
}

void Terminal::Impl::draw(int row, int col, const Cell& cell) {
    TerminalStyle style = terminalStyle(cell.fg, cell.bg, colours, pairs);
    attr_t attrs = A_NORMAL;
    if (style.bold) attrs |= A_BOLD;
    if (style.blink) attrs |= A_BLINK;
    if (style.reverse) attrs |= A_REVERSE;
    std::array<wchar_t, 2> text{static_cast<wchar_t>(cp437ToAscii(cell.ch)), 0};
    if (utf8) {
        auto glyph = static_cast<wchar_t>(cp437ToUnicode(cell.ch));
        if (wcwidth(glyph) == 1) text[0] = glyph;
    }
    cchar_t wide{};
    setcchar(&wide, text.data(), attrs, style.pair, nullptr);
    mvadd_wch(row - 1, col - 1, &wide);  // ERR at the last cell only means the cursor cannot move on
}

void Terminal::Impl::flush() {
    if (!active) return;
    checkSize();
    const bool fits = LINES >= Console::rows && COLS >= Console::cols;
    if (!fits) {
        if (!tooSmall) {
            erase();
            mvaddstr(0, 0, tooSmallText);
            tooSmall = true;
            shadowValid = false;
        }
    } else {
        if (tooSmall) {
            erase();
            tooSmall = false;
        }
        for (int row = 1; row <= Console::rows; ++row) {
            if (shadowValid && !console.rowChanged(row)) continue;
            for (int col = 1; col <= Console::cols; ++col) {
                const Cell& cell = console.cellAt(row, col);
                Cell& seen = shadow[row - 1][col - 1];
                if (shadowValid && seen == cell) continue;
                draw(row, col, cell);
                seen = cell;
            }
        }
        console.markFlushed();
        shadowValid = true;
        move(console.cursorRow() - 1, console.cursorCol() - 1);
    }
    int cursor = fits && console.cursorShown() ? 1 : 0;
    if (cursor != cursorState) {
        curs_set(cursor);
        cursorState = cursor;
    }
    for (; bellsRung < console.bellCount(); ++bellsRung) beep();
    refresh();
}

Terminal::Terminal(Console& console) : impl_(std::make_unique<Impl>(console)) {
    static const bool exitHookRegistered = (std::atexit(onExit), true);
    (void)exitHookRegistered;
    std::setlocale(LC_CTYPE, "");
    impl_->utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    impl_->xterm = looksLikeXterm();
    impl_->bellsRung = console.bellCount();
    impl_->open();
    // Before curses starts, so that it leaves these signals to us.
    impl_->installSignals();
    try {
        impl_->setUpCurses();
    } catch (...) {
        impl_->restoreSignals();
        throw;
    }
}

Terminal::~Terminal() {
    restore();
    impl_->restoreSignals();
}

void Terminal::flush() { impl_->flush(); }

void Terminal::suspend() {
    if (!impl_->active) return;
    flush();  // what the editor wrote last ("Run OKU Program...") is seen before the hand-over
    def_prog_mode();
    endwin();
    if (impl_->xterm) writeAll(impl_->fd, metaSendsEscapeOff);
    impl_->active = false;
    emergency.armed = 0;
}

void Terminal::resume() {
    if (impl_->active || impl_->screen == nullptr) return;
    if (impl_->xterm) writeAll(impl_->fd, metaSendsEscapeOn);
    reset_prog_mode();
    impl_->active = true;
    emergency.armed = 1;
    resizeFlag = 1;  // the size may have changed meanwhile; this also repaints
    impl_->flush();
}

void Terminal::restore() {
    if (!impl_->active) return;
    endwin();
    if (impl_->xterm) writeAll(impl_->fd, metaSendsEscapeOff);
    impl_->active = false;
    emergency.armed = 0;
}

bool Terminal::hangupRequested() const { return hangupFlag != 0; }

int Terminal::inputFd() const { return impl_->fd; }

Console& Terminal::console() const { return impl_->console; }

// --- keyboard ---------------------------------------------------------------

namespace {
std::chrono::milliseconds escapeDelay() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr || *text == '\0') return std::chrono::milliseconds(25);
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0) return std::chrono::milliseconds(25);
    return std::chrono::milliseconds(std::min(value, 10000L));
}
}  // namespace

TerminalKeyboard::TerminalKeyboard(Terminal& terminal) : terminal_(terminal), escDelay_(escapeDelay()) {}

std::string TerminalKeyboard::readKey() {
    fill(std::chrono::milliseconds::max());
    std::string key = std::move(pendingKeys_.front());
    pendingKeys_.erase(pendingKeys_.begin());
    return key;
}

bool TerminalKeyboard::keyWaiting(std::chrono::milliseconds timeout) {
    return !pendingKeys_.empty() || fill(timeout);
}

void TerminalKeyboard::decode(bool final) {
    DecodedKeys decoded = decodeKeys(pendingBytes_, final);
    pendingBytes_.erase(0, decoded.consumed);
    for (std::string& key : decoded.keys) pendingKeys_.push_back(std::move(key));
    for (int i = 0; i < decoded.bells; ++i) terminal_.console().bell();
}

bool TerminalKeyboard::fill(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const bool forever = timeout == std::chrono::milliseconds::max();
    const Clock::time_point deadline = forever ? Clock::time_point::max() : Clock::now() + timeout;
    const int fd = terminal_.inputFd();
    while (pendingKeys_.empty()) {
        if (hangupFlag) throw HangUp{};
        terminal_.flush();
        int wait = -1;
        if (!pendingBytes_.empty()) {
            wait = static_cast<int>(escDelay_.count());
        } else if (!forever) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait = static_cast<int>(std::clamp<long long>(left, 0, 1'000'000'000));
        }
        pollfd request{fd, POLLIN, 0};
        int ready = ::poll(&request, 1, wait);
        if (ready < 0) {
            if (errno == EINTR) continue;
            hangupFlag = 1;
            throw HangUp{};
        }
        if (ready == 0) {
            if (!pendingBytes_.empty())
                decode(true);
            else if (!forever && Clock::now() >= deadline)
                return false;
            continue;
        }
        if ((request.revents & POLLIN) == 0) {  // POLLHUP, POLLERR: the terminal is gone
            hangupFlag = 1;
            throw HangUp{};
        }
        std::array<char, 512> buffer{};
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            hangupFlag = 1;
            throw HangUp{};
        }
        // Keys typed while the screen cannot be shown are dropped.
        if (terminal_.impl_->tooSmall) continue;
        pendingBytes_.append(buffer.data(), static_cast<std::size_t>(n));
        decode(false);
    }
    return true;
}

}  // namespace okupad
