#include "platform/terminal.hpp"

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
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/key_decoder.hpp"
#include "platform/screen_painter.hpp"
#include "platform/terminfo.hpp"

namespace okupad {

namespace {

constexpr const char* metaSendsEscapeOn = "\x1b[?1036h";
constexpr const char* metaSendsEscapeOff = "\x1b[?1036l";
// Pasted text comes bracketed, so that it is told from typed keys.
constexpr const char* bracketedPasteOn = "\x1b[?2004h";
constexpr const char* bracketedPasteOff = "\x1b[?2004l";

// Signal state: set by the handlers, read by the editor's own code.
volatile std::sig_atomic_t hangupFlag = 0;  // the signal that asked the editor to end
volatile std::sig_atomic_t resizeFlag = 0;
volatile std::sig_atomic_t stopFlag = 0;      // SIGTSTP: give the terminal back and stop
volatile std::sig_atomic_t continueFlag = 0;  // SIGCONT: take the terminal again

// What a crash or exit() needs to give the terminal back without running
// the display code: the bytes that leave the full-screen mode and the modes
// the shell had.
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

std::string tooSmallText(int rows, int cols) {
    return "Terminal is " + std::to_string(cols) + " x " + std::to_string(rows) + ": okupad needs " +
           std::to_string(CellGrid::cols) + " x " + std::to_string(leastRows) + " or more; resize the window";
}

extern "C" void onHangup(int sig) {
    if (hangupFlag == 0) hangupFlag = sig;
}
extern "C" void onResize(int) { resizeFlag = 1; }
extern "C" void onStop(int) { stopFlag = 1; }
extern "C" void onContinue(int) { continueFlag = 1; }
extern "C" void onCrash(int sig) {
    emergencyRestore();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
extern "C" void onExit() { emergencyRestore(); }

// Every signal that would end the editor on the spot, but for the crashes,
// ends it as a hang-up does: the text rescued, the terminal given back.
// The real-time signals are numbered at run time, so the list is built.
std::vector<int> endingSignals() {
    std::vector<int> signals = {SIGHUP,  SIGTERM,   SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR,  SIGIO,   SIGSTKFLT};
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
    return signals;
}
const std::vector<int> hangupSignals = endingSignals();
// A write to a closed pipe or past the file size limit then fails with an
// error code, which the editor reports, instead of ending it mid-save.
constexpr std::array<int, 2> writeSignals = {SIGPIPE, SIGXFSZ};
constexpr std::array<int, 7> crashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool looksLikeXterm() {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::strncmp(term, "xterm", 5) == 0;
}

}  // namespace

struct Terminal::Impl {
    CellGrid& grid;
    int fd = -1;
    bool utf8 = false;
    bool xterm = false;
    bool mouse = false;  // mouse reports asked for
    bool active = false;  // the editor owns the terminal
    bool tooSmall = false;
    int rows = CellGrid::rows;
    int cols = CellGrid::cols;
    int bellsRung = 0;
    std::string bell;
    termios programModes{};
    std::optional<ScreenPainter> painter;
    std::vector<struct sigaction> oldHangup = std::vector<struct sigaction>(hangupSignals.size());
    struct sigaction oldResize {};
    struct sigaction oldStop {};
    struct sigaction oldContinue {};
    std::array<struct sigaction, crashSignals.size()> oldCrash{};
    std::array<struct sigaction, writeSignals.size()> oldWrite{};

    explicit Impl(CellGrid& g) : grid(g) {}
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    void open();
    void installSignals();
    void restoreSignals();
    void ignoreWriteSignals();
    void restoreWriteSignals();
    void setUp();
    void rawModes();
    std::pair<int, int> windowSize() const;
    void armEmergency();
    void checkSize();
    void flush();
    void enter();
    void leave();
    void retake();
    void jobControl();
};

Terminal::Impl::~Impl() {
    if (fd >= 0) ::close(fd);
    if (emergency.fd == fd) emergency.fd = -1;
}

void Terminal::Impl::open() {
    fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    if (fd < 0 || tcgetattr(fd, &emergency.shellModes) != 0) throw std::runtime_error("no terminal to run in");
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
    action.sa_handler = onContinue;
    sigaction(SIGCONT, &action, &oldContinue);
    // A shell without job control has SIGTSTP ignored; so it stays.
    sigaction(SIGTSTP, nullptr, &oldStop);
    action.sa_handler = onStop;
    if (oldStop.sa_handler != SIG_IGN) sigaction(SIGTSTP, &action, nullptr);
    action.sa_handler = onCrash;
    for (std::size_t i = 0; i < crashSignals.size(); ++i) sigaction(crashSignals[i], &action, &oldCrash[i]);
    ignoreWriteSignals();
}

void Terminal::Impl::ignoreWriteSignals() {
    struct sigaction ignore {};
    sigemptyset(&ignore.sa_mask);
    ignore.sa_handler = SIG_IGN;
    for (std::size_t i = 0; i < writeSignals.size(); ++i) sigaction(writeSignals[i], &ignore, &oldWrite[i]);
}

// An ignored signal stays ignored across exec: the programs the editor
// starts get the dispositions it was given.
void Terminal::Impl::restoreWriteSignals() {
    for (std::size_t i = 0; i < writeSignals.size(); ++i) sigaction(writeSignals[i], &oldWrite[i], nullptr);
}

void Terminal::Impl::restoreSignals() {
    for (std::size_t i = 0; i < hangupSignals.size(); ++i) sigaction(hangupSignals[i], &oldHangup[i], nullptr);
    sigaction(SIGWINCH, &oldResize, nullptr);
    sigaction(SIGCONT, &oldContinue, nullptr);
    sigaction(SIGTSTP, &oldStop, nullptr);
    for (std::size_t i = 0; i < crashSignals.size(); ++i) sigaction(crashSignals[i], &oldCrash[i], nullptr);
    restoreWriteSignals();
}

// Every key must reach the editor: no signals, no flow control, no
// literal-next or discard characters, CR kept apart from LF, all 8 bits.
// Output goes out as written, so that a line feed only moves down.
void Terminal::Impl::rawModes() {
    termios modes = emergency.shellModes;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK | INPCK);
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONLRET);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    modes.c_cflag |= CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    programModes = modes;
    tcsetattr(fd, TCSANOW, &programModes);
}

std::pair<int, int> Terminal::Impl::windowSize() const {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) return {size.ws_row, size.ws_col};
    return {CellGrid::rows, CellGrid::cols};
}

void Terminal::Impl::setUp() {
    TerminalCapabilities caps = readTerminfo(fd);
    bell = caps.audibleBell;
    std::tie(rows, cols) = windowSize();
    painter.emplace(std::move(caps), utf8, rows, cols);
    rawModes();
    enter();
}

// The crash path's bytes follow the terminal's size, which its scroll region reset names.
void Terminal::Impl::armEmergency() {
    std::string bytes = painter->leaveSequence();
    bytes += bracketedPasteOff;
    if (mouse) bytes += mouseReportsOff;
    if (xterm) bytes += metaSendsEscapeOff;
    emergency.length = std::min(bytes.size(), emergency.bytes.size());
    std::memcpy(emergency.bytes.data(), bytes.data(), emergency.length);
    emergency.armed = 1;
}

void Terminal::Impl::enter() {
    std::string bytes = painter->enter();
    bytes += bracketedPasteOn;
    if (mouse) bytes += mouseReportsOn;
    if (xterm) bytes += metaSendsEscapeOn;
    writeAll(fd, bytes);
    active = true;
    tooSmall = false;
    armEmergency();
}

void Terminal::Impl::leave() {
    emergency.armed = 0;
    std::string bytes = painter->leave();
    bytes += bracketedPasteOff;
    if (mouse) bytes += mouseReportsOff;
    if (xterm) bytes += metaSendsEscapeOff;
    writeAll(fd, bytes);
    tcsetattr(fd, TCSANOW, &emergency.shellModes);
    active = false;
}

// The terminal as the editor left it may have been changed meanwhile: its
// modes, what it shows, its size.
void Terminal::Impl::retake() {
    tcsetattr(fd, TCSANOW, &programModes);
    enter();
    resizeFlag = 1;
}

// Stopped, the editor leaves the terminal to the shell as it found it, and
// continued it takes it again and paints everything.
void Terminal::Impl::jobControl() {
    if (stopFlag) {
        stopFlag = 0;
        const bool owned = active;
        if (owned) leave();
        struct sigaction standard {};
        sigemptyset(&standard.sa_mask);
        standard.sa_handler = SIG_DFL;
        struct sigaction ours {};
        sigaction(SIGTSTP, &standard, &ours);
        std::raise(SIGTSTP);
        // raise() returns once the editor is continued.
        // cppcheck-suppress unreachableCode
        sigaction(SIGTSTP, &ours, nullptr);
        continueFlag = 0;
        if (owned) retake();
    }
    if (continueFlag) {
        continueFlag = 0;
        if (active) retake();
    }
}

void Terminal::Impl::checkSize() {
    if (!resizeFlag) return;
    resizeFlag = 0;
    std::tie(rows, cols) = windowSize();
    painter->resize(rows, cols);
    tooSmall = false;
    armEmergency();
}

void Terminal::Impl::flush() {
    jobControl();
    if (!active) return;
    checkSize();
    std::string bytes;
    if (painter->fits()) {
        bytes = painter->paint(grid);
        grid.markFlushed();
        tooSmall = false;
    } else if (!tooSmall) {
        bytes = painter->paintMessage(tooSmallText(rows, cols));
        tooSmall = true;
    }
    // Bells rung since the last flush sound once: a burst of refused keys is one warning, not a long noise.
    if (bellsRung < grid.bellCount()) bytes += bell;
    bellsRung = grid.bellCount();
    writeAll(fd, bytes);
}

Terminal::Terminal(CellGrid& grid, bool mouse) : impl_(std::make_unique<Impl>(grid)) {
    static const bool exitHookRegistered = (std::atexit(onExit), true);
    (void)exitHookRegistered;
    std::setlocale(LC_CTYPE, "");
    impl_->utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    impl_->xterm = looksLikeXterm();
    impl_->mouse = mouse;
    impl_->bellsRung = grid.bellCount();
    impl_->open();
    impl_->installSignals();
    try {
        impl_->setUp();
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
    flush();
    impl_->leave();
    // The program starts on a cleared screen that still shows what the
    // editor wrote last ("Run OKU Program...").
    writeAll(impl_->fd, impl_->painter->handOver(impl_->grid));
    impl_->restoreWriteSignals();
}

void Terminal::resume() {
    if (impl_->active) return;
    impl_->ignoreWriteSignals();
    tcsetattr(impl_->fd, TCSANOW, &impl_->programModes);
    impl_->enter();
    resizeFlag = 1;  // the size may have changed meanwhile
    impl_->flush();
}

void Terminal::restore() {
    if (impl_->active) impl_->leave();
}

bool Terminal::hangupRequested() const { return hangupFlag != 0; }

int Terminal::endingSignal() const { return hangupFlag; }

int Terminal::inputFd() const { return impl_->fd; }

CellGrid& Terminal::grid() const { return impl_->grid; }

bool Terminal::tooSmall() const { return impl_->tooSmall; }

int Terminal::consoleRowAt(int terminalRow) const {
    if (impl_->tooSmall || !impl_->painter->fits()) return 0;
    return impl_->painter->consoleRowAt(terminalRow);
}

void Terminal::markHungUp() {
    if (hangupFlag == 0) hangupFlag = SIGHUP;
}

}  // namespace okupad
