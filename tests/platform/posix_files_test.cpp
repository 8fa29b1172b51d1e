/*
 * Runs PosixFiles against real directories, mostly through a fixture that maps the DOS drive T:
 * onto a new temporary directory. A test plants files there by their real names, reaches them
 * through names such as T:LESSON3.OKU, and then looks at the directory itself for contents, modes
 * and strays. Failures are compared as numbers from codeOf, where 0 means that the action raised
 * no error. The full disk and the killed save run in a child process, which hands back its output
 * or the signal that ended it. Tests whose surroundings are not available, such as a second file
 * system, skip themselves.
 */
#include "platform/posix_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_error.hpp"
#include "support/child_process.hpp"
#include "support/error_code.hpp"
#include "support/temp_dir.hpp"

namespace okupad {
namespace {

using test::ScopedCurrentDir;
using test::ScopedEnv;
using test::TempDir;
using test::codeOf;
using Lines = std::vector<std::string>;

// Sorts by byte value, so capitals come before small letters: "B.OKU" stands before "a.oku" in the
// expected lists below.
Lines sorted(Lines names) {
    std::sort(names.begin(), names.end());
    return names;
}

class PosixFilesTest : public ::testing::Test {
protected:
    TempDir dir;
    // Must stay below dir: members are built in order of declaration, and this one takes its value
    // from dir. They go in reverse order, so the variable is dealt with before the directory.
    ScopedEnv drive{"OKUPAD_DRIVE_T", dir.path().string()};
    PosixFiles files;
};

TEST_F(PosixFilesTest, ResolvesNamesCaseInsensitivelyComponentByComponent) {
    dir.write("lesson3.oku", "");
    dir.write("Sub/Inner/file.OKU", "");
    dir.write("both.oku", "");
    dir.write("BOTH.OKU", "");
    dir.write("Both.Oku", "");
    // Names without a drive are looked up from here, which is why the expected paths of those
    // cases are relative.
    const ScopedCurrentDir here(dir.path());
    ::unsetenv("OKUPAD_DRIVE_U");
    const std::string t = dir.path().string() + "/";
    struct Case {
        std::string name;
        std::string path;  // empty when `code` is expected
        int code = 0;
    };
    // Parts that exist take the spelling found on disk, while a missing last part keeps the typed
    // one: SUB/INNER/new.Oku gives Sub/Inner/new.Oku. A missing directory on the way is an error
    // instead. For both.OKU no exact match exists among BOTH.OKU, Both.Oku and both.oku, and byte
    // order puts BOTH.OKU first because 'O' sorts before 'o'. The name with a NUL needs its length
    // of 3 given, or the string would end after "a".
    const Case cases[] = {
        {"LESSON3.OKU", "lesson3.oku"},
        {"lesson3.oku", "lesson3.oku"},
        {"sub\\inner\\FILE.oku", "Sub/Inner/file.OKU"},
        {"SUB/INNER/new.Oku", "Sub/Inner/new.Oku"},
        {"sub\\\\inner\\", "Sub/Inner/"},
        {"NEW.OKU", "NEW.OKU"},
        {".\\SUB\\..\\Lesson3.OKU", "./Sub/../lesson3.oku"},
        {"BOTH.OKU", "BOTH.OKU"},  // the exact name wins
        {"both.OKU", "BOTH.OKU"},  // else the first in byte order
        {"T:LESSON3.OKU", t + "lesson3.oku"},
        {"t:\\sub\\Inner\\x.oku", t + "Sub/Inner/x.oku"},
        {t + "SUB/inner/FILE.OKU", t + "Sub/Inner/file.OKU"},
        {"T:", dir.path().string()},
        {"sub\\missing\\x.oku", "", err::pathNotFound},
        {"lesson3.oku\\x.oku", "", err::pathNotFound},
        {"U:LESSON3.OKU", "", err::pathNotFound},
        {"", "", err::badFileName},
        {std::string("a\0b", 3), "", err::badFileName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path;
        // When resolve throws, the assignment never happens and path stays empty, so the
        // comparison below holds for the failing cases too.
        EXPECT_EQ(codeOf([&] { path = files.resolve(c.name); }), c.code);
        EXPECT_EQ(path, c.path);
    }
}

TEST_F(PosixFilesTest, UnreadableAndUnwritableFilesAreDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may read and write any file";
    dir.write("locked.oku", "x\r\n");
    ::chmod((dir / "locked.oku").c_str(), 0);
    EXPECT_EQ(codeOf([&] { files.open("T:LOCKED.OKU", FileMode::read); }), err::permissionDenied);
    // The directory still allows new entries, so putting a new file in place of the old one would
    // be possible. The test demands that the mode of the existing file decides.
    EXPECT_EQ(codeOf([&] { files.open("T:LOCKED.OKU", FileMode::write); }), err::permissionDenied);
    // Mode 0500 lets the directory be entered and listed but takes no new entry. The refusal must
    // come from open already, not from a later write or close.
    std::filesystem::create_directory(dir / "shut");
    ::chmod((dir / "shut").c_str(), 0500);
    EXPECT_EQ(codeOf([&] { files.open("T:SHUT\\NEW.OKU", FileMode::write); }), err::permissionDenied);
}

// On a disk of 64 KiB, filled up but for a little: the codes, and no
// temporary file left behind.
TEST_F(PosixFilesTest, AFullDiskIsReportedAtWriteOrClose) {
    std::filesystem::create_directory(dir / "disk");
    // The string this lambda returns arrives in the parent as outcome.output, so all results are
    // gathered into one line of text and compared there.
    const test::ChildOutcome outcome = test::inChild([&] {
        test::SmallDisk disk(dir / "disk", 64);
        // The prefix is what the parent looks for below to skip the test instead of failing it.
        if (disk.refused()) return "refused: " + *disk.refused();
        std::string codes;
        auto note = [&](const std::function<void()>& action) { codes += std::to_string(codeOf(action)) + " "; };
        note([&] {
            const FileHandle filler = files.open("T:DISK\\FILLER", FileMode::write);
            // 60 of the 64 KiB go to the filler, so the 8 KiB written next cannot fit.
            files.write(filler, std::string(60 * 1024, 'x'));
            files.close(filler);
        });
        FileHandle f = files.open("T:DISK\\FULL.OKU", FileMode::write);
        files.writeLine(f, std::string(8 * 1024, 'y'));  // still buffered
        note([&] { files.close(f); });
        note([&] { files.close(f); });  // closed all the same
        f = files.open("T:DISK\\FULL.OKU", FileMode::write);
        // 200000 characters are too many to wait in the buffer, so this time the write itself
        // meets the full disk, not the close.
        note([&] { files.writeLine(f, std::string(200000, 'x')); });
        note([&] { files.closeAll(); });
        note([&] { files.close(f); });
        // Lists whatever is on the small disk at the end. FILLER alone shows that neither failed
        // save left FULL.OKU or a temporary file.
        for (const auto& entry : std::filesystem::directory_iterator(dir / "disk"))
            codes += entry.path().filename().string() + " ";
        return codes;
    });
    if (outcome.output.starts_with("refused: ")) GTEST_SKIP() << outcome.output;
    // In order: the filler fits (0), closing the buffered file runs out of space (61), closing it
    // again finds the handle gone (52), the long line runs out of space (61), closeAll succeeds
    // (0), and the handle it dealt with is gone as well (52).
    EXPECT_EQ(outcome.output, "0 61 52 61 0 52 FILLER ");
}

TEST_F(PosixFilesTest, AReplacedFileKeepsItsModeAndOwner) {
    dir.write("private.oku", "old\r\n");
    ::chmod((dir / "private.oku").c_str(), 0640);
    // Only root may give a file to another owner, so other users check the mode alone.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown((dir / "private.oku").c_str(), 1234, 2345), 0);
    }
    FileHandle f = files.open("T:PRIVATE.OKU", FileMode::write);
    files.writeLine(f, "new");
    files.close(f);
    struct stat st{};
    ASSERT_EQ(::stat((dir / "private.oku").c_str(), &st), 0);
    // The mask drops the file type from st_mode and keeps the permission bits, with set-user-ID,
    // set-group-ID and sticky among them.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 2345u);
    }
    // A new file gets the usual permissions less the umask.
    const mode_t mask = ::umask(027);
    // 0666 less 027 leaves 0640. Both open and close run before the old mask is put back, so the
    // result does not depend on which of them creates the file.
    f = files.open("T:NEW.OKU", FileMode::write);
    files.close(f);
    ::umask(mask);
    ASSERT_EQ(::stat((dir / "NEW.OKU").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A link planted under a name the editor writes never leads the text into
// the file it points to: writing replaces the link, appending refuses it.
TEST_F(PosixFilesTest, WritingAndAppendingNeverFollowALink) {
    dir.write("victim", "not ours\n");
    std::filesystem::create_symlink(dir / "victim", dir / "OUT.OKU");
    std::filesystem::create_symlink(dir / "victim", dir / "LOG.OKU");
    const FileHandle f = files.open("T:OUT.OKU", FileMode::write);
    files.writeLine(f, "ours");
    files.close(f);
    // Any error will do here; what counts is that the text of the victim is unchanged afterwards.
    EXPECT_NE(codeOf([&] { files.open("T:LOG.OKU", FileMode::append); }), 0);
    EXPECT_EQ(dir.read("victim"), "not ours\n");
    // is_symlink looks at the name itself without following it, so this shows that a plain file
    // took the link's place.
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "OUT.OKU"));
    EXPECT_EQ(dir.read("OUT.OKU"), "ours\r\n");
}

// Opening a FIFO for reading would wait for a writer; a device is no lesson.
TEST_F(PosixFilesTest, OnlyRegularFilesAreReadOrReplaced) {
    ASSERT_EQ(::mkfifo((dir / "fifo.oku").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.oku");
    for (const char* name : {"T:FIFO.OKU", "T:ZERO.OKU"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files.exists(name));
        // The link to /dev/zero is judged by the device it leads to, and both names are reported
        // as if no file were there.
        EXPECT_EQ(codeOf([&] { files.open(name, FileMode::read); }), err::fileNotFound);
    }
    EXPECT_EQ(codeOf([&] { files.open("T:FIFO.OKU", FileMode::write); }), err::pathAccess);
    // followLinks comes first because opening the link's own name for writing would replace the
    // link. This way open is handed the device itself.
    EXPECT_EQ(codeOf([&] { files.open(files.followLinks("T:ZERO.OKU"), FileMode::write); }), err::pathAccess);
}

TEST_F(PosixFilesTest, FollowingLinksLeadsToTheFileAtTheEnd) {
    dir.write("real/lesson.oku", "x");
    // A relative target counts from the directory of the link, so this one means real/lesson.oku
    // under dir. second.oku then leads through first.oku, a chain of two links.
    std::filesystem::create_symlink("real/lesson.oku", dir / "first.oku");
    std::filesystem::create_symlink(dir / "first.oku", dir / "second.oku");
    std::filesystem::create_symlink("nowhere/new.oku", dir / "dangling.oku");
    std::filesystem::create_symlink("loop.oku", dir / "loop.oku");
    EXPECT_EQ(files.followLinks("T:REAL\\LESSON.OKU"), "T:REAL\\LESSON.OKU") << "a name that is no link stays";
    // Both sides are made canonical because the same file may be spelled in different ways, for
    // instance when the temporary directory lies behind a link.
    EXPECT_EQ(std::filesystem::canonical(files.followLinks("T:SECOND.OKU")),
              std::filesystem::canonical(dir / "real/lesson.oku"));
    EXPECT_EQ(codeOf([&] { files.followLinks("T:DANGLING.OKU"); }), err::pathAccess);
    EXPECT_EQ(codeOf([&] { files.followLinks("T:LOOP.OKU"); }), err::pathAccess);
    // Refusing the dangling link must not have created the directory it names.
    EXPECT_FALSE(dir.exists("nowhere"));
}

// Where no second link can be made (here: the file is on another file
// system than the copy), the copy is made by copying.
TEST_F(PosixFilesTest, AKeptCopyIsCopiedWhereNoLinkCanBeMade) {
    struct stat here{}, shm{};
    // Equal st_dev values mean one file system, where a second link could be made and the copying
    // would not be tested.
    if (::stat(dir.path().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const TempDir other("/dev/shm");
    const ScopedEnv drive("OKUPAD_DRIVE_S", other.path());
    dir.write("lesson.oku", "old\r\n");
    ::chmod((dir / "lesson.oku").c_str(), 0604);
    files.keepCopy("T:LESSON.OKU", "S:LESSON.BAK");
    EXPECT_EQ(other.read("LESSON.BAK"), "old\r\n");
    struct stat st{};
    ASSERT_EQ(::stat((other / "LESSON.BAK").c_str(), &st), 0);
    // 0604 is not what 0666 less the common umask 022 gives (0644), so a match shows that the mode
    // was carried over with the text.
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST_F(PosixFilesTest, RenameAcrossFileSystemsFails) {
    struct stat here{}, shm{};
    if (::stat(dir.path().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const TempDir other("/dev/shm");
    const ScopedEnv drive("OKUPAD_DRIVE_S", other.path().string());
    dir.write("a.oku", "x");
    // The failure must be reported, not turned into a copy and a delete, and the source must still
    // be there afterwards.
    EXPECT_EQ(codeOf([&] { files.rename("T:A.OKU", "S:A.OKU"); }), err::renameAcrossDisks);
    EXPECT_TRUE(dir.exists("a.oku"));
}

TEST_F(PosixFilesTest, ListsMatchingFilesByBareName) {
    for (const char* name : {"a.oku", "B.OKU", "c.Oku", "d.txt", "e.okux", "long name.oku", "Sub/f.OKU"})
        dir.write(name, "");
    // The directory and the dangling link match *.OKU by name but are left out of the results;
    // link.oku counts because it leads to a regular file.
    std::filesystem::create_directory(dir / "dir.oku");
    std::filesystem::create_symlink(dir / "a.oku", dir / "link.oku");
    std::filesystem::create_symlink(dir / "gone", dir / "dangling.oku");
    const ScopedCurrentDir here(dir.path());
    ::unsetenv("OKUPAD_DRIVE_U");
    struct Case {
        std::string pattern;
        Lines names;
    };
    // A star also matches nothing, so *.OKU* finds both a.oku and e.okux, while ? stands for one
    // character and leaves out link.oku. A missing directory or an unset drive gives an empty
    // list, not an error.
    const Case cases[] = {
        {"*.OKU", {"B.OKU", "a.oku", "c.Oku", "link.oku", "long name.oku"}},
        {"T:*.oku", {"B.OKU", "a.oku", "c.Oku", "link.oku", "long name.oku"}},
        {"?.OKU", {"B.OKU", "a.oku", "c.Oku"}},
        {"*.OKU*", {"B.OKU", "a.oku", "c.Oku", "e.okux", "link.oku", "long name.oku"}},
        {"b.oku", {"B.OKU"}},
        {"*", {"B.OKU", "a.oku", "c.Oku", "d.txt", "e.okux", "link.oku", "long name.oku"}},
        {"SUB\\*.OKU", {"f.OKU"}},
        {"T:\\sub\\*.*", {"f.OKU"}},
        {"SUB\\", {}},
        {"*.BAK", {}},
        {"NODIR\\*.OKU", {}},
        {"U:*.OKU", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // Sorting first keeps the test independent of the order in which list returns the names.
        EXPECT_EQ(sorted(files.list(c.pattern)), c.names);
    }
}

// What is found under $XDG_RUNTIME_DIR decides whether the private directory
// is made there or the next place ($TMPDIR) is taken.
TEST(PosixFilesPrivateDirectory, IsTheUsersOwnAndRefusesWhatIsNot) {
    // The directory name carries the user's number, for example okupad-1000 for user 1000.
    const std::string own = "okupad-" + std::to_string(::geteuid());
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> plant;  // at the name under $XDG_RUNTIME_DIR
        bool madeThere;
    };
    const std::vector<Case> cases = {
        {"missing: made", [](const std::filesystem::path&) {}, true},
        {"open to others: closed again", [](const std::filesystem::path& at) {
             std::filesystem::create_directory(at);
             ::chmod(at.c_str(), 0777);
         }, true},
        {"a link to a directory", [](const std::filesystem::path& at) {
             // The target stands beside the link in the same temporary directory, so it disappears
             // together with it.
             std::filesystem::create_directory(at.string() + "-target");
             std::filesystem::create_directory_symlink(at.string() + "-target", at);
         }, false},
        {"a file", [](const std::filesystem::path& at) { std::ofstream(at) << "x"; }, false},
        {"another user's", [](const std::filesystem::path& at) {
             std::filesystem::create_directory(at);
             ::chmod(at.c_str(), 0700);
             ASSERT_EQ(::chown(at.c_str(), 65534, 65534), 0);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir runtime;
        TempDir temporary;
        const ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().string());
        const ScopedEnv tmp("TMPDIR", temporary.path().string());
        // Planting comes before PosixFiles is built, and each case has its own two directories and
        // its own object, so nothing found in one case can affect the next.
        c.plant(runtime / own);
        PosixFiles files;
        const std::optional<std::string> made = files.privateDirectory();
        ASSERT_TRUE(made);
        const std::filesystem::path expected = (c.madeThere ? runtime : temporary) / own;
        // The result ends in a slash, so a file name can be appended directly, as the open below
        // does.
        EXPECT_EQ(*made, expected.string() + "/");
        struct stat st{};
        // lstat does not follow links, so a link to a directory would fail the S_ISDIR check.
        ASSERT_EQ(::lstat(expected.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, ::geteuid());
        // The work files can be made in it under the name it gives.
        const FileHandle file = files.open(*made + "file1.BUF", FileMode::append);
        files.close(file);
        EXPECT_TRUE(std::filesystem::exists(expected / "file1.BUF"));
    }
}

TEST(PosixFilesWritable, AMissingPlaceIsNoRefusal) {
    TempDir dir;
    PosixFiles files;
    const std::string base = dir.path().string() + "/";
    // In turn: an empty name, an existing directory, a new file in it, a file in a missing
    // directory, and that missing directory. True therefore means that nothing refuses writing,
    // not that an open would succeed.
    for (const std::string& name : {std::string{}, base, base + "NEW.OKU", base + "nodir/X.OKU", base + "nodir/"})
        EXPECT_TRUE(files.writable(name)) << name;
}

}  // namespace
}  // namespace okupad

namespace okupad {
namespace {

// Collects the names that start with a dot, the form the temporary files have. The iterator itself
// leaves out "." and "..".
Lines hiddenEntries(const std::filesystem::path& directory) {
    Lines names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.path().filename().string().starts_with('.')) names.push_back(entry.path().filename().string());
    return sorted(names);
}

// A save killed halfway leaves its temporary files; the next save of that
// name removes the ones its own naming made for a process that is gone, and
// nothing else.
TEST_F(PosixFilesTest, TheNextSaveRemovesTheLeftoversOfAKilledOne) {
    dir.write("L.OKU", "old\r\n");
    // SIGKILL cannot be caught, so no destructor or close runs in the child and its half-written
    // file stays behind. The return after the kill only gives the lambda its type.
    const test::ChildOutcome killed = test::inChild([&] {
        const FileHandle half = files.open("T:L.OKU", FileMode::write);
        files.writeLine(half, "half a text");
        // A backup's link made just before the kill, as keepCopy names it.
        std::ofstream(dir.path() / (".L.BAK." + std::to_string(::getpid()) + "-0")) << "old\r\n";
        ::kill(::getpid(), SIGKILL);
        return std::string();
    });
    ASSERT_EQ(killed.signal, SIGKILL);
    const Lines left = hiddenEntries(dir.path());
    // One is the temporary file of the open save, the other the planted .L.BAK file.
    ASSERT_EQ(left.size(), 2u);
    const std::string mine = std::to_string(::getpid());
    // Each name misses the pattern of a dot, the saved name, a process number, a dash and a
    // counter: the first has no number, the second belongs to L.OKUX, the third has a letter in
    // its number, and the last has no dash and counter and carries the number of this running
    // process.
    const Lines others = {".L.OKU.XXXXXX", ".L.OKUX.999999999-0", ".L.OKU.12x-0", "." + std::string("L.OKU.") + mine + ".abcdef"};
    for (const std::string& name : others) dir.write(name, "not a leftover of a gone save\r\n");
    // This name fits the pattern, and its number is beyond what Linux gives out, but it is a
    // directory and must stay.
    std::filesystem::create_directory(dir.path() / ".L.BAK.999999999-1");

    // Both steps are needed, since each clears only the leftovers of the name it writes: keepCopy
    // those of L.BAK, the save those of L.OKU.
    files.keepCopy("T:L.OKU", "T:L.BAK");
    const FileHandle next = files.open("T:L.OKU", FileMode::write);
    files.writeLine(next, "new");
    files.close(next);
    EXPECT_EQ(dir.read("L.OKU"), "new\r\n");
    EXPECT_EQ(dir.read("L.BAK"), "old\r\n");
    Lines expected = others;
    expected.push_back(".L.BAK.999999999-1");
    EXPECT_EQ(hiddenEntries(dir.path()), sorted(expected));
}

}  // namespace
}  // namespace okupad
