#!/usr/bin/env python3
"""Measures what a terminal editor costs an author at the keyboard: bytes sent
to the terminal per key, key-to-last-byte latency, start-up time with a
1500-line lesson, CPU and writes while idle, CPU per key, peak memory and
okupad's own journal write. Runs okupad and
whichever peer editors are installed (nano, vim, joe, micro) on an 80 x 25
pseudo-terminal, side by side.

    python3 bench/bench.py                  # full run, three rounds
    python3 bench/bench.py --quick          # one short round of okupad only
    python3 bench/bench.py --editors okupad,nano --runs 5 --json out.json
"""

import argparse
import fcntl
import json
import os
import random
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vt import Screen  # noqa: E402
from limit import Limit, Terminal  # noqa: E402
import chart  # noqa: E402

ROWS, COLS = 25, 80
TERM = "xterm-256color"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

# --- the lesson -------------------------------------------------------------

WORDS = """
the lesson page shows a question and waits for the answer of the student who
reads it on the screen while the author writes new pages for every course in
the school year with pictures tunes and notes about grammar numbers history
maps science music reading writing counting colours animals plants weather
river mountain city village market harbour station garden kitchen window door
table chair paper pencil teacher pupil class room break bell morning evening
spring summer autumn winter north south east west quick slow bright dark warm
cold early late simple careful patient friendly clever happy brave quiet loud
""".split()

SEED = 1500
# The long lesson the typing scenarios run on: below the 1500 lines okupad
# holds, so that the lines typing adds are not refused.
TYPING_LINES = 1400
# Longer than okupad's journal waits after a change before it writes.
JOURNAL_PAUSE = 1.5


def make_lesson(lines=1500, seed=SEED):
    """Lines of 60 to 79 characters of words; every line has a unique start,
    and the search term occurs in the last line only."""
    rng = random.Random(seed)
    text, starts = [], set()
    while len(text) < lines:
        target = rng.randint(60, 79)
        line = rng.choice(WORDS)
        while True:
            word = rng.choice(WORDS)
            if len(line) + 1 + len(word) > target:
                break
            line += " " + word
        if len(line) < 60 or line[:24] in starts:
            continue
        starts.add(line[:24])
        text.append(line)
    body = "\n".join(text[:-1])
    words = text[-1].split()
    for i in range(len(words) - 2):
        term = " ".join(words[i:i + 3])
        if term not in body:
            return text, term
    return make_lesson(lines, seed + 1)


SHORT_LINE = "lesson text on cards"  # 20 characters; typing starts at column 10
INSERTED = "a quick brown pupil reads the bright page at noon "  # 50 characters
TYPED = ("north wind and sun walk over the bright hills of the quiet village now ")[:70]
SECOND_LINE = "a second card below"
assert len(SHORT_LINE) == 20 and len(INSERTED) == 50 and len(TYPED) == 70


def write_lesson(path, lines):
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("ascii"))


def burst_lines(size, seed=SEED):
    """Lines of 66 to 70 characters of words (short enough for every editor's
    line length) that make `size` bytes typed with Enter between them."""
    rng = random.Random(seed)
    lines, total = [], 0
    while total < size:
        target = rng.randint(66, 70)
        line = rng.choice(WORDS)
        while len(line) < target:
            line += " " + rng.choice(WORDS)
        line = line[:target].rstrip()
        lines.append(line)
        total += len(line) + 1
    excess = total - 1 - size
    if excess > 0:
        lines[-1] = lines[-1][:len(lines[-1]) - excess].rstrip() or "end"
    return lines


# --- keys -------------------------------------------------------------------

KEYS = {
    "<right>": ("\x1b[C", "\x1bOC"),
    "<down>": ("\x1b[B", "\x1bOB"),
    "<left>": ("\x1b[D", "\x1bOD"),
    "<pgdn>": "\x1b[6~",
    "<ins>": "\x1b[2~",
    "<f3>": "\x1bOR",
    "<f4>": "\x1bOS",
    "<f5>": "\x1b[15~",
    "<f7>": "\x1b[18~",
    "<c-home>": "\x1b[1;5H",
    "<c-end>": "\x1b[1;5F",
    "<enter>": "\r",
}


def encode(key, screen):
    code = KEYS.get(key, key)
    if isinstance(code, tuple):
        code = code[1] if screen.app_cursor else code[0]
    return code.encode("utf-8")


# --- editors ----------------------------------------------------------------

class Profile:
    """How one editor does each scenario. A step list holds keys sent without
    measuring; the measured key follows."""

    def __init__(self, name, command, top, bottom, search, load, save, before_typing=(), typeover=(), capacity=None):
        self.name = name
        self.command = command
        self.top = top
        self.bottom = bottom
        self.search = search    # term -> (steps, measured key)
        self.load = load        # (arguments, steps, measured key)
        self.save = save        # (steps, measured key, saved file)
        self.before_typing = list(before_typing)
        self.typeover = list(typeover)
        self.capacity = capacity  # the most lines a document holds; None: no limit


def profiles(okupad, before=None):
    known = {
        "okupad": Profile(
            "okupad", [okupad], "<f3>", "<f4>",
            search=lambda term: (["\x13", term], "<enter>"),
            load=([], ["<f5>", "1"], "<enter>"),
            save=(["<f7>", "<enter>", "R"], "Y", "LESSON.OKU"),
            typeover=["<ins>"], capacity=1500),
        "nano": Profile(
            "nano", ["nano"], "\x1b\\", "\x1b/",
            search=lambda term: (["\x17", term], "<enter>"),
            load=(["NEW.OKU"], ["\x12", "LESSON.OKU"], "<enter>"),
            save=(["\x0f"], "<enter>", "NEW.OKU")),
        "vim": Profile(
            "vim", ["vim", "-u", "NONE", "-N", "-i", "NONE", "-n"], "gg", "G",
            search=lambda term: (["/" + term], "<enter>"),
            load=(["NEW.OKU"], [":r LESSON.OKU"], "<enter>"),
            save=([":w"], "<enter>", "NEW.OKU"),
            before_typing=["i"]),
        "joe": Profile(
            "joe", ["joe"], "\x0bu", "\x0bv",
            search=lambda term: (["\x0bf", term, "<enter>"], "<enter>"),
            load=(["NEW.OKU"], ["\x0br", "LESSON.OKU"], "<enter>"),
            save=(["\x0bd"], "<enter>", "NEW.OKU")),
        "micro": Profile(
            "micro", ["micro"], "<c-home>", "<c-end>",
            search=lambda term: (["\x06", term], "<enter>"),
            load=(["NEW.OKU"], ["\x0f", "LESSON.OKU"], "<enter>"),
            save=([], "\x13", "LESSON.OKU")),
    }
    if before:
        # An earlier build of okupad, for the goals that say "no worse than before".
        known["before"] = Profile(
            "before", [before], "<f3>", "<f4>", search=known["okupad"].search, load=known["okupad"].load,
            save=known["okupad"].save, typeover=known["okupad"].typeover, capacity=known["okupad"].capacity)
    return known


def version_of(name, path):
    commands = {"okupad": [path, "--version"], "nano": ["nano", "--version"],
                "vim": ["vim", "--version"], "micro": ["micro", "-version"]}
    if name == "before":
        commands["before"] = [path, "--version"]
    if name not in commands:
        return ""
    try:
        out = subprocess.run(commands[name], capture_output=True, text=True, timeout=5,
                             stdin=subprocess.DEVNULL).stdout
    except (OSError, subprocess.SubprocessError):
        return ""
    lines = out.strip().splitlines()
    return lines[0].strip() if lines else ""


# --- one editor on a pseudo-terminal ------------------------------------------

class Session:
    def __init__(self, argv, cwd, env):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        # posix_spawn (a vfork) rather than fork: forking this interpreter
        # would cost more than some editors take to start. The new session's
        # first terminal opened becomes its controlling terminal.
        program = shutil.which(argv[0], path=env.get("PATH")) or argv[0]
        actions = [(os.POSIX_SPAWN_CLOSE, master), (os.POSIX_SPAWN_OPEN, 0, os.ttyname(slave), os.O_RDWR, 0),
                   (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2), (os.POSIX_SPAWN_CLOSE, slave)]
        here = os.getcwd()
        os.chdir(cwd)
        try:
            self.started = time.perf_counter()
            self.pid = os.posix_spawn(program, argv, env, file_actions=actions, setsid=True)
        finally:
            os.chdir(here)
        os.close(slave)
        self.fd = master
        self.screen = Screen(ROWS, COLS)
        self.alive = True
        self.limit = None   # a Limit: each measured key keeps the screens before and after it
        self.limits = []    # (before, after) snapshots, worked out once the scenario is done

    def _read(self, timeout):
        """One read: bytes read, 0 on a timeout, -1 when the program is gone."""
        ready, _, _ = select.select([self.fd], [], [], max(0.0, timeout))
        if not ready:
            return 0, None
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        now = time.perf_counter()
        if not data:
            self.alive = False
            return -1, None
        self.screen.feed(data)
        for reply in self.screen.responses:
            os.write(self.fd, reply)
        self.screen.responses.clear()
        return len(data), now

    def settle(self, quiet, wait_first, limit, until=None, give_up=1.5):
        """Reads until no byte came for `quiet` seconds and `until(screen)`
        holds (or nothing came for `give_up` seconds while it does not).
        Returns the bytes read and the time of the last one."""
        begin = time.perf_counter()
        total, last = 0, None
        while self.alive:
            now = time.perf_counter()
            if now - begin > limit:
                break
            if last is None:
                timeout = (limit if until else wait_first) - (now - begin)
                if timeout <= 0:
                    break
            else:
                timeout = quiet - (now - last)
                if timeout <= 0:
                    if until is None or until(self.screen):
                        break
                    if now - last > give_up:
                        break
                    timeout = min(quiet, give_up - (now - last))
            n, at = self._read(timeout)
            if n < 0:
                break
            if n > 0:
                total += n
                last = at
        return total, last

    def send(self, key):
        os.write(self.fd, encode(key, self.screen))

    def key(self, key, quiet):
        """Sends one key; returns its bytes and its key-to-last-byte time."""
        before = self.screen.snapshot() if self.limit else None
        data = encode(key, self.screen)
        sent = time.perf_counter()
        os.write(self.fd, data)
        total, last = self.settle(quiet, wait_first=1.0, limit=10.0)
        if self.limit:
            self.limits.append((before, self.screen.snapshot()))
        return total, (last - sent) if last else None

    def burst(self, data, quiet, until, limit=30.0):
        """Sends `data` as fast as the editor takes it while reading what it
        draws; returns the bytes drawn and the time from the first byte sent to
        the last byte drawn, once the screen shows `until` (None if never).
        The output is followed on the screen only when the editor is quiet,
        so that the model's own speed does not count."""
        before = self.screen.snapshot() if self.limit else None
        flags = fcntl.fcntl(self.fd, fcntl.F_GETFL)
        fcntl.fcntl(self.fd, fcntl.F_SETFL, flags | os.O_NONBLOCK)
        view = memoryview(data)
        pending = []
        total, last = 0, None
        start = time.perf_counter()
        try:
            while self.alive:
                now = time.perf_counter()
                if now - start > limit:
                    return total, None
                if not view:
                    quiet_for = now - (last or start)
                    if quiet_for >= quiet:
                        self.screen.feed(b"".join(pending))
                        pending.clear()
                        self._answer()
                        if until(self.screen):
                            break
                        if quiet_for > 3.0:
                            return total, None
                    timeout = max(0.0, quiet - quiet_for) if quiet_for < quiet else quiet
                else:
                    timeout = 1.0
                ready_r, ready_w, _ = select.select([self.fd], [self.fd] if view else [], [], timeout)
                if ready_r:
                    try:
                        chunk = os.read(self.fd, 1 << 16)
                    except BlockingIOError:
                        chunk = None
                    except OSError:
                        chunk = b""
                    if chunk == b"":
                        self.alive = False
                        break
                    if chunk:
                        last = time.perf_counter()
                        total += len(chunk)
                        pending.append(chunk)
                if ready_w and view:
                    try:
                        n = os.write(self.fd, view[:1 << 16])
                        view = view[n:]
                    except BlockingIOError:
                        pass
        finally:
            fcntl.fcntl(self.fd, fcntl.F_SETFL, flags)
            if pending:
                self.screen.feed(b"".join(pending))
        if self.limit:
            self.limits.append((before, self.screen.snapshot()))
        return total, ((last or start) - start)

    def _answer(self):
        for reply in self.screen.responses:
            os.write(self.fd, reply)
        self.screen.responses.clear()

    def steps(self, keys, quiet):
        for key in keys:
            self.send(key)
            self.settle(quiet, wait_first=0.3, limit=10.0)

    def cpu(self):
        """CPU seconds used so far: from the scheduler's own count (nanoseconds)
        where there is one, else from the clock ticks of /proc/PID/stat."""
        try:
            # Every thread's (micro runs on several).
            total = 0
            for task in os.listdir(f"/proc/{self.pid}/task"):
                with open(f"/proc/{self.pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            return total / 1e9
        except (OSError, IndexError, ValueError):
            pass
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS
        except (OSError, IndexError, ValueError):
            return None

    def peak_memory_kb(self):
        try:
            with open(f"/proc/{self.pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return None

    def writes(self):
        """Write calls made so far (to files and to the terminal alike)."""
        try:
            with open(f"/proc/{self.pid}/io") as f:
                for line in f:
                    if line.startswith("syscw:"):
                        return int(line.split()[1])
        except (OSError, ValueError):
            pass
        return None

    def idle(self, seconds):
        """CPU seconds used and write calls made while nothing is typed for `seconds`."""
        before, written = self.cpu(), self.writes()
        end = time.perf_counter() + seconds
        while self.alive and time.perf_counter() < end:
            self._read(end - time.perf_counter())
        after, written_after = self.cpu(), self.writes()
        return (None if before is None or after is None else after - before,
                None if written is None or written_after is None else written_after - written)

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


# --- scenarios --------------------------------------------------------------

class Bench:
    def __init__(self, args, lesson, term):
        self.args = args
        self.lesson = lesson
        self.term = term
        self.starts = {line[:24]: i for i, line in enumerate(lesson)}
        self.quiet = args.settle / 1000.0
        # Loading, saving and searching may pause between their outputs (file
        # work); their last byte is looked for over a longer quiet time.
        self.slow_quiet = max(self.quiet, 0.3)
        self.limit = Limit(Terminal(TERM))

    def environment(self, home):
        env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
        env.update(TERM=TERM, LANG="C.UTF-8", HOME=home, OKUPAD_TEMPO="0",
                   XDG_CONFIG_HOME=os.path.join(home, ".config"))
        for name in ("TMUX", "STY", "COLORTERM", "VIMINIT", "EXINIT", "MYVIMRC"):
            env.pop(name, None)
        return env

    def directory(self, files):
        """A work directory with `files`: a name, or (name, lines)."""
        work = tempfile.mkdtemp(prefix="okubench-")
        for name in files:
            if isinstance(name, tuple):
                write_lesson(os.path.join(work, name[0]), name[1])
            elif name == "LESSON.OKU":
                write_lesson(os.path.join(work, name), self.lesson)
            elif name == "SHORT.OKU":
                write_lesson(os.path.join(work, name), [SHORT_LINE])
            elif name == "TWO.OKU":
                write_lesson(os.path.join(work, name), [SHORT_LINE, SECOND_LINE])
        return work

    def top_line(self, screen):
        """Index of the first lesson line shown, None when none is shown."""
        best = None
        for row in range(ROWS):
            text = screen.text(row)
            for offset in range(9):
                index = self.starts.get(text[offset:offset + 24])
                if index is not None:
                    best = index if best is None else min(best, index)
                    break
        return best

    def start(self, profile, files, arguments, until=None):
        work = self.directory(files)
        session = Session(profile.command + arguments, work, self.environment(work))
        if profile.name == "okupad":
            session.limit = self.limit
        _, last = session.settle(0.2, wait_first=10.0, limit=10.0, until=until)
        if until is not None and not until(session.screen):
            last = None
        startup = (last - session.started) if last else None
        return session, work, startup

    def finish(self, session, work):
        session.close()
        shutil.rmtree(work, ignore_errors=True)

    def keys(self, session, keys, record):
        cpu = session.cpu()
        for key in keys:
            record.append(session.key(key, self.quiet))
        after = session.cpu()
        return None if cpu is None or after is None else after - cpu

    def run_editor(self, profile):
        """One round of every scenario; returns the figures."""
        n = self.args.counts
        lesson_shown = lambda s: s.contains(self.lesson[0][:24])  # noqa: E731
        fig = {"notes": []}
        per_key = []      # (bytes, latency) over the keystroke scenarios
        cpu_keys = [0.0, 0]
        peaks = []

        def account(cpu, record):
            if cpu is not None:
                cpu_keys[0] += cpu
                cpu_keys[1] += len(record)
            per_key.extend(record)

        deferred = []

        def limit_of(key, screens, per=None):
            """The least bytes of the same keys, on okupad's own screens; worked
            out after the last scenario, so that no editor waits for it."""
            if screens:
                deferred.append((key, screens, per))

        # Start-up with the lesson, idle, Down from the top.
        session, work, startup = self.start(profile, ["LESSON.OKU"], ["LESSON.OKU"], lesson_shown)
        fig["startup_ms"] = None if startup is None else startup * 1000
        rss = session.peak_memory_kb()
        fig["rss_startup_mb"] = rss / 1024 if rss else None
        fig["idle_cpu_s"], fig["idle_writes"] = session.idle(self.args.idle)
        if startup is None:
            fig["notes"].append("no lesson on the first screen")
        else:
            record, deltas, limits = [], [], len(session.limits)
            cpu = session.cpu()
            for _ in range(n["down"]):
                top = self.top_line(session.screen)
                record.append(session.key("<down>", self.quiet))
                after = self.top_line(session.screen)
                deltas.append(None if top is None or after is None else after - top)
            cpu_after = session.cpu()
            row = session.screen.text(session.screen.row)
            if self.lesson[n["down"]][:24] in row:
                account(None if cpu is None or cpu_after is None else cpu_after - cpu, record)
                scrolls = [b for (b, _), d in zip(record, deltas) if d == 1]
                fig["scroll_bytes_per_line"] = statistics.mean(scrolls) if scrolls else None
                fig["down_bytes_per_key"] = statistics.mean(b for b, _ in record)
                screens = session.limits[limits:]
                limit_of("scroll_bytes_per_line", [pair for pair, d in zip(screens, deltas) if d == 1])
                limit_of("down_bytes_per_key", screens)
                fig["down_scrolls"] = len(scrolls)
                fig["down_ms"] = median_ms(record)
            else:
                fig["notes"].append("Down did not reach line %d" % (n["down"] + 1))
        peaks.append(session.peak_memory_kb())
        self.finish(session, work)

        # PgDn, top and bottom, then a search from the top to the last line.
        session, work, startup2 = self.start(profile, ["LESSON.OKU"], ["LESSON.OKU"], lesson_shown)
        if startup2 is not None:
            record, moved, limits = [], 0, len(session.limits)
            cpu = session.cpu()
            for _ in range(n["pgdn"]):
                top = self.top_line(session.screen)
                record.append(session.key("<pgdn>", self.quiet))
                after = self.top_line(session.screen)
                if top is not None and after is not None:
                    moved += after - top
            cpu_after = session.cpu()
            if moved > 0:
                account(None if cpu is None or cpu_after is None else cpu_after - cpu, record)
                fig["pgdn_bytes_per_line"] = sum(b for b, _ in record) / moved
                limit_of("pgdn_bytes_per_line", session.limits[limits:], moved)
                fig["pgdn_lines_per_key"] = moved / len(record)
                fig["pgdn_ms"] = median_ms(record)
            else:
                fig["notes"].append("PgDn did not move the window")

            record, reached, limits = [], True, len(session.limits)
            cpu = session.cpu()
            for _ in range(n["pairs"]):
                record.append(session.key(profile.bottom, self.quiet))
                reached &= session.screen.contains(self.lesson[-1][:24])
                record.append(session.key(profile.top, self.quiet))
                reached &= session.screen.contains(self.lesson[0][:24])
            cpu_after = session.cpu()
            if reached:
                account(None if cpu is None or cpu_after is None else cpu_after - cpu, record)
                fig["topbottom_bytes_per_key"] = statistics.mean(b for b, _ in record)
                limit_of("topbottom_bytes_per_key", session.limits[limits:])
                fig["topbottom_ms"] = median_ms(record)
                steps, measured = profile.search(self.term)
                session.steps(steps, self.quiet)
                found = session.key(measured, self.slow_quiet)
                if session.screen.contains(self.term) and session.screen.contains(self.lesson[-1][:24]):
                    fig["search_bytes"], fig["search_ms"] = found[0], ms(found[1])
                    limit_of("search_bytes", session.limits[-1:])
                else:
                    fig["notes"].append("the search did not show the last line")
            else:
                fig["notes"].append("top and bottom keys did not reach both ends")
        peaks.append(session.peak_memory_kb())
        self.finish(session, work)

        # Inserting in the middle of a 20-character line: the document's only
        # line (okupad shows its end arrow on that row), then the first of two.
        for files, key in ((["SHORT.OKU"], "insert"), (["TWO.OKU"], "insert_free")):
            session, work, _ = self.start(profile, files, files[:1], lambda s: s.contains(SHORT_LINE))
            session.steps(["<right>"] * 9 + profile.before_typing, self.quiet)
            text = INSERTED[:n["insert"]]
            record, limits = [], len(session.limits)
            cpu = self.keys(session, list(text), record)
            expected = SHORT_LINE[:9] + text + SHORT_LINE[9:]
            if session.screen.contains(expected):
                account(cpu, record)
                fig[key + "_bytes_per_key"] = statistics.mean(b for b, _ in record)
                fig[key + "_ms"] = median_ms(record)
                limit_of(key + "_bytes_per_key", session.limits[limits:])
            else:
                fig["notes"].append("inserting in the line did not show the expected text")
            self.finish(session, work)

        # Typeover on an empty row.
        session, work, _ = self.start(profile, [], profile.load[0])
        session.steps(profile.typeover + profile.before_typing, self.quiet)
        text = TYPED[:n["typeover"]]
        record, limits = [], len(session.limits)
        cpu = self.keys(session, list(text), record)
        if session.screen.contains(text.rstrip()):
            account(cpu, record)
            fig["typeover_bytes_per_key"] = statistics.mean(b for b, _ in record)
            limit_of("typeover_bytes_per_key", session.limits[limits:])
            fig["typeover_ms"] = median_ms(record)
            # Changed text, then a pause past okupad's journal second (its one
            # write falls in it): from then on nothing more is written.
            session.idle(JOURNAL_PAUSE)
            _, fig["idle_changed_writes"] = session.idle(self.args.idle)
        else:
            fig["notes"].append("typing on an empty row did not show the text")
        self.finish(session, work)

        # Loading and saving the lesson.
        arguments, steps, measured = profile.load
        session, work, _ = self.start(profile, ["LESSON.OKU"], arguments)
        session.steps(steps, self.quiet)
        loaded = session.key(measured, self.slow_quiet)
        if self.top_line(session.screen) is not None:
            fig["load_ms"], fig["load_bytes"] = ms(loaded[1]), loaded[0]
            steps, measured, target = profile.save
            path = os.path.join(work, target)
            session.steps(steps, self.quiet)
            before = file_state(path)
            saved = session.key(measured, self.slow_quiet)
            if written(path, before) and os.path.getsize(path) > 90000:
                fig["save_ms"], fig["save_bytes"] = ms(saved[1]), saved[0]
            else:
                fig["notes"].append("the save did not write the lesson")
        else:
            fig["notes"].append("loading did not show the lesson")
        peaks.append(session.peak_memory_kb())
        self.finish(session, work)

        # Text arriving faster than anyone types: keys in one burst (a paste
        # into a terminal without bracketed paste), then a bracketed paste.
        for size, label in self.args.bursts:
            for bracketed in (False, True):
                key = ("paste_" if bracketed else "burst_") + label
                lines = burst_lines(size)
                kept = lines[:profile.capacity] if profile.capacity else lines
                expected = kept[-1][:24]
                session, work, _ = self.start(profile, [], profile.load[0])
                session.steps(profile.before_typing, self.quiet)
                data = "\r".join(lines).encode("ascii")
                if bracketed:
                    data = b"\x1b[200~" + data + b"\x1b[201~"
                drawn, took = session.burst(data, self.quiet, lambda s, e=expected: s.contains(e))
                if took is not None:
                    fig[key + "_ms"], fig[key + "_bytes"] = took * 1000, drawn
                    if bracketed:
                        limit_of(key + "_bytes", session.limits[-1:])
                else:
                    fig["notes"].append("%s: the last line kept was not shown within 30 s" % key)
                peaks.append(session.peak_memory_kb())
                self.finish(session, work)

        for key, screens, per in deferred:
            least = [self.limit.bytes(before, after) for before, after in screens]
            fig[key + "_limit"] = sum(least) / (per or len(least))

        latencies = [t for _, t in per_key if t is not None]
        fig["key_ms"] = statistics.median(latencies) * 1000 if latencies else None
        fig["cpu_ms_per_key"] = cpu_keys[0] / cpu_keys[1] * 1000 if cpu_keys[1] else None
        peaks = [p for p in peaks if p]
        fig["peak_rss_mb"] = max(peaks) / 1024 if peaks else None
        fig["keys"] = len(per_key)
        return fig


    def run_scaling(self, profile):
        """okupad's own commands on a short and a long lesson (and F5 over a
        few and many files): how the time grows with the text."""
        fig = {"notes": []}
        for size in (100, 1500):
            lesson, term = make_lesson(size)
            files = [("LESSON.OKU", lesson)]
            shown = lambda s, first=lesson[0][:24]: s.contains(first)  # noqa: E731

            session, work, startup = self.start(profile, files, ["LESSON.OKU"], shown)
            if startup is None:
                fig["notes"].append("%d lines: no lesson on the first screen" % size)
                self.finish(session, work)
                continue
            fig["startup_%d" % size] = startup * 1000
            session.steps(["\x13", term], self.quiet)
            found = session.key("<enter>", self.slow_quiet)
            if session.screen.contains(term) and session.screen.contains(lesson[-1][:24]):
                fig["search_%d" % size] = ms(found[1])
            else:
                fig["notes"].append("%d lines: the search did not show the last line" % size)
            self.finish(session, work)

            session, work, _ = self.start(profile, files, [])
            session.steps(["<f5>", "1"], self.quiet)
            loaded = session.key("<enter>", self.slow_quiet)
            if session.screen.contains(lesson[0][:24]):
                fig["load_%d" % size] = ms(loaded[1])
                path = os.path.join(work, "LESSON.OKU")
                session.steps(["<f7>", "<enter>", "R"], self.quiet)
                before = file_state(path)
                saved = session.key("Y", self.slow_quiet)
                if written(path, before):
                    fig["save_%d" % size] = ms(saved[1])
                else:
                    fig["notes"].append("%d lines: the save did not write the lesson" % size)
            else:
                fig["notes"].append("%d lines: F5 did not load the lesson" % size)
            self.finish(session, work)

            # Every "the" of the lesson becomes "an" (shorter: no line splits
            # in a full document), without questions after the first.
            session, work, _ = self.start(profile, files, ["LESSON.OKU"], shown)
            session.steps(["\x12", "the/an", "<enter>"], self.quiet)
            replaced = session.key("N", self.slow_quiet)
            if session.screen.contains(" an ") and not session.screen.contains(" the "):
                fig["replace_%d" % size] = ms(replaced[1])
            else:
                fig["notes"].append("%d lines: replace-all did not replace" % size)
            self.finish(session, work)

            # The lesson is one paragraph: CTRL-F fills its first 100 lines (a fill stops there).
            session, work, _ = self.start(profile, files, ["LESSON.OKU"], shown)
            before = session.screen.text(1)
            filled = session.key("\x06", self.slow_quiet)
            if session.screen.text(1) != before and session.screen.text(1).startswith(lesson[0].split()[0]):
                fig["fill_%d" % size] = ms(filled[1])
            else:
                fig["notes"].append("%d lines: the fill did not change the text" % size)
            self.finish(session, work)

            fig["journal_%d" % size] = self.journal_write(lesson)
            if os.path.isdir("/dev/shm"):
                fig["journal_memory_%d" % size] = self.journal_write(lesson, "/dev/shm")

            # Typing needs room to grow: a full document refuses new lines.
            typed = min(size, TYPING_LINES)
            self.undo_session(profile, lesson if typed == size else make_lesson(typed)[0], typed, fig)

        for count in (20, 2000):
            files = [("L%04d.OKU" % i, [SHORT_LINE]) for i in range(1, count + 1)]
            session, work, _ = self.start(profile, files, [])
            listed = session.key("<f5>", self.slow_quiet)
            if session.screen.contains("1 )L") and session.screen.contains("Enter choice"):
                fig["f5_%d" % count] = ms(listed[1])
            else:
                fig["notes"].append("F5 over %d files did not list them" % count)
            self.finish(session, work)
        return fig


    def journal_write(self, lesson, memory=None):
        """One write of okupad's recovery journal holding the lesson (ms,
        median), from the small program built beside okupad: in a work
        directory like the other scenarios' (its flush to the disk included),
        or in the memory file system `memory`, where only the editor's own
        work counts."""
        program = os.path.join(os.path.dirname(os.path.abspath(self.args.okupad)), "okupad-journal-bench")
        if not os.access(program, os.X_OK):
            return None
        work = self.directory([("LESSON.OKU", lesson)])
        place = tempfile.mkdtemp(prefix="okubench-", dir=memory) if memory else work
        try:
            out = subprocess.run([program, os.path.join(work, "LESSON.OKU"), place, "50"],
                                 capture_output=True, text=True, timeout=60).stdout
            return float(out.split("median ")[1].split()[0])
        except (subprocess.SubprocessError, IndexError, ValueError):
            return None
        finally:
            shutil.rmtree(work, ignore_errors=True)
            shutil.rmtree(place, ignore_errors=True)

    def undo_session(self, profile, lesson, size, fig):
        """A session that types, deletes, replaces and fills, then types on an
        empty row with all of that in the undo history, undoes everything and
        saves: the file must be the original. Its peak memory is compared with
        a session that only loads and saves the lesson."""
        files = [("LESSON.OKU", lesson)]
        shown = lambda s, first=lesson[0][:24]: s.contains(first)  # noqa: E731
        save = ["<f7>", "<enter>", "R"]
        original = "".join(line + "\r\n" for line in lesson).encode("ascii")

        def saved_text(session, work):
            session.steps(save, self.quiet)
            session.key("Y", self.slow_quiet)
            # The backup shows that the save replaced the lesson.
            if not os.path.exists(os.path.join(work, "LESSON.BAK")):
                return None
            with open(os.path.join(work, "LESSON.OKU"), "rb") as f:
                return f.read()

        session, work, startup = self.start(profile, files, ["LESSON.OKU"], shown)
        if startup is None:
            fig["notes"].append("%d lines: no lesson on the first screen" % size)
            self.finish(session, work)
            return
        saved_text(session, work)
        plain = session.peak_memory_kb()
        self.finish(session, work)

        session, work, _ = self.start(profile, files, ["LESSON.OKU"], shown)
        changes = []
        for _ in range(self.args.counts["undo_rounds"]):
            changes += ["<down>"] * 3 + list(INSERTED) + ["<down>"]  # inserting, the line overflows
            changes += ["<enter>", "\x19", "\x19", "\x17", "\x04"]  # Enter, CTRL-Y twice, CTRL-W, CTRL-D
            changes += ["<f2>", "4", "<enter>", "\x06", "<pgdn>"]  # four lines deleted, a fill
        changes += ["<f3>", "\x12", "the/THE", "<enter>", "N", "<f3>"]  # every "the" replaced
        changes += ["<enter>", "<up>", "<ins>"]
        session.steps(changes, self.quiet)
        record = []
        self.keys(session, list(TYPED[:self.args.counts["typeover"]]), record)
        # More CTRL-U than changes: the last ones ring the bell.
        session.send("\x15" * (len(changes) + len(record) + 10))
        session.settle(self.slow_quiet, wait_first=1.0, limit=30.0)
        text = saved_text(session, work)
        peak = session.peak_memory_kb()
        self.finish(session, work)
        if text != original:
            fig["notes"].append("%d lines: undoing everything did not give back the lesson" % size)
            return
        fig["undo_typing_%d" % size] = median_ms(record)
        if peak and plain:
            fig["undo_rss_%d" % size] = (peak - plain) / 1024


def file_state(path):
    """What shows that a file was written: its inode, times and size; None
    while there is no file."""
    try:
        st = os.stat(path)
    except FileNotFoundError:
        return None
    return st.st_ino, st.st_mtime_ns, st.st_ctime_ns, st.st_size


def written(path, before):
    """Whether `path` was written since `before` (file_state) was taken. The
    file keeps the time the editor saw when it read it, so that an editor that
    asks about a file changed by someone else has nothing to ask."""
    after = file_state(path)
    return after is not None and after != before


def ms(seconds):
    return None if seconds is None else seconds * 1000


def median_ms(record):
    times = [t for _, t in record if t is not None]
    return statistics.median(times) * 1000 if times else None


# --- report -----------------------------------------------------------------

# Goals: ("max", v) at most v; ("limit", f) at most f times the least the
# terminal needs; ("peer", name, f) at most f times that peer in the same round.
FIGURES = [
    # key, label, format, goals
    ("typeover_bytes_per_key", "bytes/key, typing on an empty row", "%.1f", [("limit", 1.02), ("peer", "vim", 1.0)]),
    ("insert_bytes_per_key", "bytes/key, inserting, end-arrow row", "%.1f", [("limit", 1.02)]),
    ("insert_free_bytes_per_key", "bytes/key, inserting, other row", "%.1f", [("limit", 1.02)]),
    ("scroll_bytes_per_line", "bytes per one-line scroll (Down)", "%.1f", [("limit", 1.02)]),
    ("down_bytes_per_key", "bytes/key, Down x200 overall", "%.1f", [("limit", 1.02)]),
    ("pgdn_bytes_per_line", "bytes per line scrolled by PgDn", "%.1f", [("limit", 1.02)]),
    ("topbottom_bytes_per_key", "bytes/key, top/bottom of document", "%.0f", [("limit", 1.02)]),
    ("search_bytes", "bytes, search to the last line", "%.0f", [("limit", 1.02)]),
    ("burst_100kb_bytes", "bytes, 100 KB typed in one burst", "%.0f", []),
    ("burst_1mb_bytes", "bytes, 1 MB typed in one burst", "%.0f", [("max", 20000)]),
    ("paste_1mb_bytes", "bytes, bracketed paste of 1 MB", "%.0f", [("limit", 1.02)]),
    ("key_ms", "key to last byte, median (ms)", "%.3f", [("peer", "before", 1.0)]),
    ("insert_ms", "  inserting (ms)", "%.3f", []),
    ("typeover_ms", "  typing on an empty row (ms)", "%.3f", []),
    ("down_ms", "  Down (ms)", "%.3f", []),
    ("pgdn_ms", "  PgDn (ms)", "%.3f", []),
    ("topbottom_ms", "  top/bottom (ms)", "%.3f", []),
    ("search_ms", "search to the last line (ms)", "%.2f", []),
    ("burst_100kb_ms", "100 KB burst to a settled screen (ms)", "%.1f", [("max", 40)]),
    ("burst_1mb_ms", "1 MB burst to a settled screen (ms)", "%.1f", [("max", 300)]),
    ("paste_100kb_ms", "bracketed paste of 100 KB (ms)", "%.1f", []),
    ("paste_1mb_ms", "bracketed paste of 1 MB (ms)", "%.1f", [("max", 50)]),
    ("load_ms", "loading the lesson (ms)", "%.2f", []),
    ("save_ms", "saving the lesson (ms)", "%.2f", [("peer", "vim", 1.2)]),
    ("startup_ms", "start-up, 1500-line lesson (ms)", "%.2f", [("peer", "before", 1.0)]),
    ("idle_cpu_s", "idle CPU over 3 s (s)", "%.2f", [("max", 0.0)]),
    ("idle_writes", "writes while idle, text unchanged", "%.0f", [("max", 0)]),
    ("idle_changed_writes", "writes while idle after a change", "%.0f", [("max", 0)]),
    ("cpu_ms_per_key", "CPU per key (ms)", "%.3f", [("peer", "before", 1.0)]),
    ("rss_startup_mb", "resident memory after start-up (MB)", "%.2f", [("peer", "nano", 0.9)]),
    ("peak_rss_mb", "peak resident memory, all scenarios (MB)", "%.2f", [("peer", "nano", 0.9)]),
]

# okupad alone: (label, key pattern, the two sizes, goals of the larger)
SCALING = [
    ("start-up (ms)", "startup_%d", (100, 1500), []),
    ("loading by F5 (ms)", "load_%d", (100, 1500), []),
    ("saving (ms)", "save_%d", (100, 1500), []),
    ("search to the last line (ms)", "search_%d", (100, 1500), []),
    ("replacing every match (ms)", "replace_%d", (100, 1500), []),
    ("filling 100 lines as one paragraph (ms)", "fill_%d", (100, 1500), []),
    ("F5 list of 20 / 2000 files (ms)", "f5_%d", (20, 2000), [("max", 2.0)]),
    ("typing with the undo history full (ms)", "undo_typing_%d", (100, TYPING_LINES), []),
    ("memory the undo history adds (MB)", "undo_rss_%d", (100, TYPING_LINES), [("max", 1.0)]),
    ("one journal write (ms)", "journal_%d", (100, 1500), [("max", 2.0)]),
    ("  without the flush to disk (ms)", "journal_memory_%d", (100, 1500), [("max", 2.0)]),
]


def unmeasured(runs, bursts):
    """What okupad left unmeasured in any round: the reasons its scenarios
    gave, and every figure still missing. The bursts not run leave theirs out."""
    sizes = {label for _, label in bursts}
    wanted = [key for key, *_ in FIGURES
              if not (key.startswith(("burst_", "paste_")) and key.split("_")[1] not in sizes)]
    wanted_scaling = [pattern % n for _, pattern, ns, _ in SCALING for n in ns]
    problems = []
    for number, run in enumerate(runs, 1):
        ours, scaling = run["okupad"], run["scaling"]
        problems += ["round %d: %s" % (number, note) for note in ours["notes"]]
        problems += ["round %d: scaling: %s" % (number, note) for note in scaling["notes"]]
        problems += ["round %d: no figure %s" % (number, key) for key in wanted if ours.get(key) is None]
        problems += ["round %d: no figure %s" % (number, key) for key in wanted_scaling if scaling.get(key) is None]
    return problems


def median_of(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def ratio(ours, best):
    if ours is None or best is None:
        return None
    if best == 0:
        return 1.0 if ours == 0 else float("inf")
    return ours / best


def goal_text(goal):
    if goal[0] == "max":
        return "<=%g" % goal[1]
    if goal[0] == "limit":
        return "<=%gL" % goal[1]
    return "<=%g %s" % (goal[2], goal[1]) if goal[2] != 1.0 else "<=" + goal[1]


def summarise(runs, editors):
    """Medians over the runs. A ratio compares okupad with the best peer of the
    same round (or with the limit of the same round), and its median is shown;
    the best peer named is the one with the best median."""
    peers = [e for e in editors if e not in ("okupad", "before")]
    summary = {"median": {}, "limit": {}, "ratio": {}, "limit_ratio": {}, "best_peer": {}, "goal_met": {},
               "goals": {}, "scaling": {}}
    for e in editors:
        summary["median"][e] = {k: median_of(run[e].get(k) for run in runs) for k, *_ in FIGURES}
    for key, _, _, goals in FIGURES:
        ratios, limit_ratios = [], []
        for run in runs:
            values = [run[p].get(key) for p in peers if p in run and run[p].get(key) is not None]
            if values:
                ratios.append(ratio(run["okupad"].get(key), min(values)))
            limit_ratios.append(ratio(run["okupad"].get(key), run["okupad"].get(key + "_limit")))
        summary["ratio"][key] = median_of(ratios)
        summary["limit"][key] = median_of(run["okupad"].get(key + "_limit") for run in runs)
        summary["limit_ratio"][key] = median_of(limit_ratios)
        medians = {p: summary["median"][p][key] for p in peers if summary["median"][p][key] is not None}
        summary["best_peer"][key] = min(medians, key=medians.get) if medians else None
        summary["goals"][key] = [goal_text(g) for g in goals]
        ours = summary["median"]["okupad"][key]
        met = None
        for goal in goals:
            if goal[0] == "max":
                ok = None if ours is None else ours <= goal[1] + 1e-9
            elif goal[0] == "limit":
                r = summary["limit_ratio"][key]
                ok = None if r is None else r <= goal[1] + 0.005
            else:
                r = median_of(ratio(run["okupad"].get(key), run[goal[1]].get(key)) for run in runs if goal[1] in run)
                ok = None if r is None else r <= goal[2] + 0.005
            met = ok if met is None else (met and ok if ok is not None else met)
        summary["goal_met"][key] = met
    for label, pattern, sizes, goals in SCALING:
        small, large = (median_of(run.get("scaling", {}).get(pattern % n) for run in runs) for n in sizes)
        met = None
        for goal in goals:
            ok = None if large is None else large <= goal[1] + 1e-9
            met = ok if met is None else (met and ok)
        summary["scaling"][pattern] = {"small": small, "large": large, "growth": ratio(large, small),
                                       "goal": [goal_text(g) for g in goals], "goal_met": met}
    return summary


def table(summary, editors):
    def cell(value, fmt):
        return "n/a" if value is None else fmt % value

    def ratio_cell(r):
        return "-" if r is None else ("%.2f" % r if r != float("inf") else "inf")

    width = 41
    head = "%-*s" % (width, "figure") + "".join("%9s" % e for e in editors) + \
        "%8s%7s%8s%7s  %s" % ("best", "ratio", "limit", "xlim", "goal")
    lines = [head, "-" * len(head)]
    for key, label, fmt, goals in FIGURES:
        row = "%-*s" % (width, label)
        row += "".join("%9s" % cell(summary["median"][e][key], fmt) for e in editors)
        row += "%8s" % (summary["best_peer"][key] or "-")
        row += "%7s" % ratio_cell(summary["ratio"][key])
        limit = summary["limit"][key]
        row += "%8s" % ("-" if limit is None else fmt % limit)
        row += "%7s" % ratio_cell(summary["limit_ratio"][key])
        met = summary["goal_met"][key]
        if goals:
            row += "  %s %s" % (",".join(summary["goals"][key]), "" if met is None else ("ok" if met else "MISS"))
        lines.append(row.rstrip())
    lines.append("")
    head = "%-*s%12s%12s%9s  %s" % (width, "okupad, short vs long", "short", "long", "growth", "goal")
    lines += [head, "-" * len(head)]
    for label, pattern, sizes, goals in SCALING:
        entry = summary["scaling"][pattern]
        row = "%-*s%12s%12s%9s" % (width, label, cell(entry["small"], "%.2f"), cell(entry["large"], "%.2f"),
                                    ratio_cell(entry["growth"]))
        if goals:
            met = entry["goal_met"]
            row += "  %s %s" % (",".join(entry["goal"]), "" if met is None else ("ok" if met else "MISS"))
        lines.append(row.rstrip())
    lines.append("(short: 100 lines, or 20 files for F5; long: 1500 lines, %d for typing, or 2000 files; L: the limit)"
                 % TYPING_LINES)
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--okupad", default=os.path.join(ROOT, "build", "okupad"),
                        help="the okupad binary (default: build/okupad)")
    parser.add_argument("--editors", help="comma-separated list (default: okupad and every installed peer)")
    parser.add_argument("--before", help="an earlier okupad binary, run beside it as \"before\"")
    parser.add_argument("--runs", type=int, help="rounds; figures are medians over them (default 3)")
    parser.add_argument("--quick", action="store_true",
                        help="one short round, okupad only unless --editors is given: checks that the bench runs")
    parser.add_argument("--settle", type=float, default=25.0,
                        help="ms without output after which a key's output counts as complete (default 25)")
    parser.add_argument("--json", default=os.path.join(ROOT, "bench", "results.json"), help="where to write the figures")
    parser.add_argument("--svg", help="where to draw the chart (default: beside the figures, .svg)")
    args = parser.parse_args()

    okupad = os.path.abspath(args.okupad)
    if not os.access(okupad, os.X_OK):
        sys.exit("bench: %s is missing; build it: cmake -S . -B build && cmake --build build" % args.okupad)
    known = profiles(okupad, args.before and os.path.abspath(args.before))
    if args.editors:
        wanted = [e.strip() for e in args.editors.split(",") if e.strip()]
        unknown = [e for e in wanted if e not in known]
        if unknown:
            sys.exit("bench: unknown editor(s): " + ", ".join(unknown))
        if "okupad" not in wanted:
            wanted.insert(0, "okupad")
    else:
        wanted = ["okupad"] if args.quick else list(known)
    if args.before and "before" not in wanted:
        wanted.append("before")
    editors = []
    for e in wanted:
        if e == "okupad" or shutil.which(known[e].command[0]):
            editors.append(e)
        else:
            print("bench: %s is not installed; skipped" % e, file=sys.stderr)

    runs_wanted = args.runs or (1 if args.quick else 3)
    if args.quick:
        args.counts = {"down": 30, "pgdn": 3, "pairs": 1, "insert": 5, "typeover": 5, "undo_rounds": 1}
        args.bursts = [(100 * 1024, "100kb")]
        args.idle = 0.3
    else:
        args.counts = {"down": 200, "pgdn": 60, "pairs": 10, "insert": 50, "typeover": 70, "undo_rounds": 6}
        args.bursts = [(100 * 1024, "100kb"), (1024 * 1024, "1mb")]
        args.idle = 3.0
    lesson, term = make_lesson()
    bench = Bench(args, lesson, term)

    runs = []
    for r in range(runs_wanted):
        run = {}  # editor -> figures; "scaling" -> okupad's short and long figures
        # A different order each round spreads the machine's own noise over the editors.
        for e in editors[r % len(editors):] + editors[:r % len(editors)]:
            print("bench: round %d/%d, %s" % (r + 1, runs_wanted, e), file=sys.stderr, flush=True)
            run[e] = bench.run_editor(known[e])
            for note in run[e]["notes"]:
                print("bench:   %s: %s" % (e, note), file=sys.stderr)
        print("bench: round %d/%d, okupad scaling" % (r + 1, runs_wanted), file=sys.stderr, flush=True)
        run["scaling"] = bench.run_scaling(known["okupad"])
        for note in run["scaling"]["notes"]:
            print("bench:   scaling: %s" % note, file=sys.stderr)
        runs.append(run)

    summary = summarise(runs, editors)
    print("80 x 25, TERM=xterm-256color; medians of %d round(s); ratio = okupad / the best peer of the same round"
          % runs_wanted)
    print(table(summary, editors))

    result = {
        "date": time.strftime("%Y-%m-%dT%H:%M:%S%z"),
        "cpus": os.cpu_count(),
        "quick": args.quick,
        "settle_ms": args.settle,
        "counts": args.counts,
        "lesson": {"lines": len(lesson), "seed": SEED, "search": term},
        "versions": {e: version_of(e, okupad) for e in editors},
        "runs": runs,
        **summary,
    }
    with open(args.json, "w") as f:
        json.dump(result, f, indent=1, sort_keys=True, default=lambda v: None)
        f.write("\n")
    svg = args.svg or os.path.splitext(args.json)[0] + ".svg"
    chart.write(svg, summary, editors, FIGURES, title="%d round(s), %s" % (runs_wanted, result["date"][:10]))
    print("figures written to %s, chart to %s" % (args.json, svg))
    # A scenario that measured nothing is a broken benchmark, not a figure
    # to leave blank.
    problems = unmeasured(runs, args.bursts)
    if problems:
        sys.exit("bench: okupad left %d figure(s) unmeasured:\n  %s" % (len(problems), "\n  ".join(problems)))


if __name__ == "__main__":
    main()
