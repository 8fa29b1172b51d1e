// What every file service does alike: the real one on a temporary directory
// and the in-memory one of the tests, run through the same cases.
#include "platform/files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_error.hpp"
#include "platform/posix_files.hpp"
#include "support/memory_files.hpp"
#include "support/error_code.hpp"
#include "support/temp_dir.hpp"

namespace okupad {
namespace {

using test::codeOf;
using Lines = std::vector<std::string>;

// A file service with its drive T:, and a look at that drive from outside
// the service. Paths are "/"-separated and written as the files are named.
class Store {
public:
    // Needed because the tests own their store through a pointer to this base class.
    virtual ~Store() = default;
    virtual Files& files() = 0;
    virtual void write(const std::string& path, const std::string& bytes) = 0;
    virtual void makeDirectory(const std::string& path) = 0;
    virtual std::string read(const std::string& path) const = 0;
    virtual bool exists(const std::string& path) const = 0;
};

// Looks at the real directory through TempDir, not through PosixFiles, so a fault in the service
// cannot hide itself.
class DiskStore : public Store {
public:
    Files& files() override { return files_; }
    void write(const std::string& path, const std::string& bytes) override { dir_.write(path, bytes); }
    void makeDirectory(const std::string& path) override { std::filesystem::create_directories(dir_ / path); }
    std::string read(const std::string& path) const override { return dir_.read(path); }
    bool exists(const std::string& path) const override { return dir_.exists(path); }

private:
    // The order of these members matters. The directory must exist before its path is given to the
    // drive variable, and destruction runs the other way: the service goes first, the directory
    // last.
    test::TempDir dir_;
    test::ScopedEnv drive_{"OKUPAD_DRIVE_T", dir_.path().string()};
    PosixFiles files_;
};

// The in-memory twin of DiskStore. It puts "T:" before each path, since MemoryFiles holds names
// with their drive.
class MemoryStore : public Store {
public:
    // The root of the drive has to be there before a test puts files on it.
    MemoryStore() { files_.addDirectory("T:"); }
    Files& files() override { return files_; }
    void write(const std::string& path, const std::string& bytes) override { files_.put("T:" + path, bytes); }
    void makeDirectory(const std::string& path) override { files_.addDirectory("T:" + path); }
    // A missing file reads as empty text here, so a test that cares about the difference must ask
    // exists().
    std::string read(const std::string& path) const override { return files_.contents("T:" + path).value_or(""); }
    bool exists(const std::string& path) const override { return files_.contents("T:" + path).has_value(); }

private:
    test::MemoryFiles files_;
};

// The test parameter is this plain value and not a store, so each test can build a fresh store of
// its own.
enum class Service { posix, memory };

// Shows the service by name in the test output instead of as a number.
void PrintTo(Service service, std::ostream* os) { *os << (service == Service::posix ? "Posix" : "Memory"); }

std::unique_ptr<Store> storeFor(Service service) {
    if (service == Service::posix) return std::make_unique<DiskStore>();
    return std::make_unique<MemoryStore>();
}

// Each test runs once per service with an empty drive T:. Tests act through files and check the
// outcome through dir, or set up files through dir and read them through files.
class FilesTest : public ::testing::TestWithParam<Service> {
protected:
    // The two references below point into this store, so it must be declared first: members are
    // initialized in the order of declaration.
    std::unique_ptr<Store> store = storeFor(GetParam());
    Store& dir = *store;
    Files& files = store->files();

    // Asks atEnd before each read, since a read past the end fails with an error.
    Lines readAll(const std::string& name) {
        const FileHandle f = files.open(name, FileMode::read);
        Lines lines;
        while (!files.atEnd(f)) lines.push_back(files.readLine(f));
        // Gives the handle back, so that tests can call this often without reaching the limit on
        // open files.
        files.close(f);
        return lines;
    }
    // Writes each line with its line end. The close is essential: until then the name still holds
    // the earlier text.
    void writeAll(const std::string& name, const Lines& lines) {
        const FileHandle f = files.open(name, FileMode::write);
        for (const auto& line : lines) files.writeLine(f, line);
        files.close(f);
    }
};

INSTANTIATE_TEST_SUITE_P(Services, FilesTest, ::testing::Values(Service::posix, Service::memory));

// Directories and existing files are found whatever their case. A new file takes the case it is
// first written with, and a later write under another spelling replaces its text but not its name.
TEST_P(FilesTest, OpensExistingFilesCaseInsensitivelyAndCreatesNewOnesAsWritten) {
    dir.write("lesson3.oku", "first\r\nsecond\r\n");
    dir.write("Lessons/Old/x.txt", "");
    EXPECT_EQ(readAll("T:\\LESSON3.OKU"), (Lines{"first", "second"}));

    writeAll("T:\\LESSONS\\old\\NewFile.OKU", {"new"});
    EXPECT_EQ(dir.read("Lessons/Old/NewFile.OKU"), "new\r\n");
    writeAll("T:\\lessons\\OLD\\newfile.oku", {"replaced"});
    EXPECT_EQ(dir.read("Lessons/Old/NewFile.OKU"), "replaced\r\n");
    // The path needs no backslash after the drive: "T:LESSONS" and "T:\LESSONS" lead to the same
    // place.
    EXPECT_EQ(files.list("T:LESSONS\\OLD\\*.OKU"), Lines{"NewFile.OKU"});  // the first name stays
}

// Both services must fail with the same DOS codes, because callers tell the failures apart by
// code.
TEST_P(FilesTest, OpenFailuresCarryTheirCodes) {
    dir.write("a.oku", "");
    dir.makeDirectory("folder");
    ::unsetenv("OKUPAD_DRIVE_U");
    struct Case {
        std::string name;
        FileMode mode;
        int code;
    };
    // A missing last name is fileNotFound, while a missing directory before it is pathNotFound. A
    // file used as a directory also counts as a path that is not there, and opening a directory is
    // pathAccess in all three modes. An empty or overlong name is refused as badFileName.
    const Case cases[] = {
        {"T:MISSING.OKU", FileMode::read, err::fileNotFound},
        {"T:NODIR\\A.OKU", FileMode::read, err::pathNotFound},
        {"T:NODIR\\A.OKU", FileMode::write, err::pathNotFound},
        {"T:NODIR\\A.OKU", FileMode::append, err::pathNotFound},
        {"T:A.OKU\\B.OKU", FileMode::write, err::pathNotFound},
        {"T:A.OKU\\", FileMode::read, err::pathNotFound},
        {"T:FOLDER", FileMode::read, err::pathAccess},
        {"T:FOLDER", FileMode::write, err::pathAccess},
        {"T:folder\\", FileMode::append, err::pathAccess},
        {"U:A.OKU", FileMode::read, err::pathNotFound},
        {"", FileMode::write, err::badFileName},
        {"T:" + std::string(300, 'x'), FileMode::write, err::badFileName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codeOf([&] { files.open(c.name, c.mode); }), c.code);
    }
    // With a trailing backslash, a name that does not exist at all is still fileNotFound, unlike
    // A.OKU above, which exists but is no directory.
    EXPECT_EQ(codeOf([&] { files.open("T:GONE\\", FileMode::read); }), err::fileNotFound);
}

// Each of the three line ends works on its own and mixed within one file.
TEST_P(FilesTest, ReadsLinesEndedByCrLfLfOrCr) {
    // With 65,535 letters the CR is byte 65,536 and the LF is the next one. A reader that forgot
    // the CR at the end of a 64 KiB chunk would take the LF for an extra empty line.
    const std::string longLine(64 * 1024 - 1, 'x');  // its CR LF straddles a read chunk
    struct Case {
        std::string bytes;
        Lines lines;
    };
    // A line end closes a line and does not open another, so "a\r" is one line, and an empty file
    // has none. CR CR LF is two ends: the lone CR closes "a", the pair closes an empty line. Byte
    // 0x1a is ordinary text and does not end the file. The last case has a letter after the CR at
    // the chunk's edge, which must not be swallowed.
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nlast", {"a", "last"}},
        {"a\rb\r\n", {"a", "b"}},
        {"a\r", {"a"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\r\n", {"a", ""}},
        {"a\n\n", {"a", ""}},
        {std::string("\0\x1a\x7f\xfe\xff", 5), {std::string("\0\x1a\x7f\xfe\xff", 5)}},
        {longLine + "\r\ny\r\n", {longLine, "y"}},
        {longLine + "\rz", {longLine, "z"}},
    };
    for (const auto& c : cases) {
        // Keeps the failure message short for the lines of 64 KiB.
        SCOPED_TRACE(c.bytes.substr(0, 20));
        dir.write("in.oku", c.bytes);
        EXPECT_EQ(readAll("T:IN.OKU"), c.lines);
    }
}

// The failed read is done twice: the handle must stay usable and give the same error again.
TEST_P(FilesTest, ReadingPastTheEndFails) {
    dir.write("one.oku", "only\r\n");
    const FileHandle f = files.open("T:ONE.OKU", FileMode::read);
    EXPECT_FALSE(files.atEnd(f));
    EXPECT_EQ(files.readLine(f), "only");
    EXPECT_TRUE(files.atEnd(f));
    EXPECT_EQ(codeOf([&] { files.readLine(f); }), err::inputPastEnd);
    EXPECT_EQ(codeOf([&] { files.readLine(f); }), err::inputPastEnd);
    files.close(f);
}

// Line ends are added on writing and taken off on reading, so every other byte, zero included, has
// to pass unchanged. The empty line in the middle shows that it is not lost.
TEST_P(FilesTest, EveryByteButCrAndLfSurvivesALine) {
    std::string line;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') line += static_cast<char>(b);
    writeAll("T:BYTES.OKU", {line, "", line});
    EXPECT_EQ(dir.read("BYTES.OKU"), line + "\r\n\r\n" + line + "\r\n");
    EXPECT_EQ(readAll("T:BYTES.OKU"), (Lines{line, "", line}));
}

// The limit shortens what is returned, not what is used up. Each call moves on to the next line,
// even with a limit of 0, which returns nothing of "abc" but leaves the file at its end.
TEST_P(FilesTest, ALimitedReadKeepsTheStartOfALongLineAndSkipsTheRest) {
    dir.write("LONG.OKU", std::string(3 * 1024 * 1024, 'x') + "\r\nnext\r\nabc\r\n");
    const FileHandle f = files.open("T:LONG.OKU", FileMode::read);
    EXPECT_EQ(files.readLine(f, 5), "xxxxx");
    EXPECT_EQ(files.readLine(f, 5), "next");
    EXPECT_EQ(files.readLine(f, 0), "");
    EXPECT_TRUE(files.atEnd(f));
    files.close(f);
}

// Covers a line far longer than a read chunk, between two short ones, and then 100,000 short lines
// that cross many chunks.
TEST_P(FilesTest, HugeLinesAndManyLinesRoundTrip) {
    const std::string huge(1024 * 1024, '\xb0');
    writeAll("T:HUGE.OKU", {"before", huge, "after"});
    EXPECT_EQ(readAll("T:HUGE.OKU"), (Lines{"before", huge, "after"}));

    Lines many;
    for (int i = 0; i < 100000; ++i) many.push_back("line " + std::to_string(i));
    writeAll("T:MANY.OKU", many);
    EXPECT_EQ(readAll("T:MANY.OKU"), many);
}

// The second open finds LOG.OKU through another spelling and adds to it. write adds no line end of
// its own, so the two parts join into one line.
TEST_P(FilesTest, AppendAddsToTheEndAndCreatesMissingFiles) {
    FileHandle f = files.open("T:LOG.OKU", FileMode::append);
    files.writeLine(f, "one");
    files.close(f);
    f = files.open("T:log.oku", FileMode::append);
    files.write(f, "two");
    files.write(f, " halves\r\n");
    files.close(f);
    EXPECT_EQ(dir.read("LOG.OKU"), "one\r\ntwo halves\r\n");
}

// Handles are numbers from 1 to maxOpenFiles. They are given out in order, and a closed one
// becomes free again.
TEST_P(FilesTest, HandlesAreCheckedAndLimited) {
    std::vector<FileHandle> handles;
    for (int i = 0; i < Files::maxOpenFiles; ++i)
        handles.push_back(files.open("T:F" + std::to_string(i), FileMode::write));
    EXPECT_EQ(handles.front(), 1);
    EXPECT_EQ(handles.back(), Files::maxOpenFiles);
    // The refusal must come before the file is created, as the next check shows.
    EXPECT_EQ(codeOf([&] { files.open("T:ONE.MORE", FileMode::write); }), err::tooManyFiles);
    EXPECT_FALSE(dir.exists("ONE.MORE"));

    // handles[3] is number 4. With all the others in use it is the one number the next open can
    // get.
    files.close(handles[3]);
    EXPECT_EQ(files.open("T:F3", FileMode::read), handles[3]);  // the free number is used again

    // Frees all numbers and gives the written files their names, which is why F0 can be opened for
    // reading at the end.
    files.closeAll();
    // Numbers 1 and 4 were valid before closeAll, the others are outside what was given out. All
    // must fail alike.
    for (const FileHandle bad : {0, -1, 1, 4, 99}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(codeOf([&] { files.readLine(bad); }), err::badFileNumber);
        EXPECT_EQ(codeOf([&] { files.writeLine(bad, "x"); }), err::badFileNumber);
        EXPECT_EQ(codeOf([&] { files.atEnd(bad); }), err::badFileNumber);
        EXPECT_EQ(codeOf([&] { files.close(bad); }), err::badFileNumber);
    }
    EXPECT_EQ(files.open("T:F0", FileMode::read), 1);
}

// The file is made first because the read handle needs something to open: a file being written
// does not hold its name yet. Both handles stay open on the same name, each limited to its own
// mode.
TEST_P(FilesTest, ReadingAndWritingNeedTheMatchingMode) {
    dir.write("OUT.OKU", "");
    const FileHandle out = files.open("T:OUT.OKU", FileMode::write);
    const FileHandle in = files.open("T:OUT.OKU", FileMode::read);
    EXPECT_EQ(codeOf([&] { files.readLine(out); }), err::badFileMode);
    EXPECT_EQ(codeOf([&] { files.atEnd(out); }), err::badFileMode);
    EXPECT_EQ(codeOf([&] { files.writeLine(in, "x"); }), err::badFileMode);
    EXPECT_EQ(codeOf([&] { files.write(in, "x"); }), err::badFileMode);
}

// Closing all files must have the full effect of closing each one, for written and appended files
// alike. The handles are void afterwards.
TEST_P(FilesTest, CloseAllFlushesEveryFile) {
    const FileHandle a = files.open("T:A.OKU", FileMode::write);
    const FileHandle b = files.open("T:B.OKU", FileMode::append);
    files.writeLine(a, "alpha");
    files.writeLine(b, "beta");
    files.closeAll();
    EXPECT_EQ(dir.read("A.OKU"), "alpha\r\n");
    EXPECT_EQ(dir.read("B.OKU"), "beta\r\n");
    EXPECT_EQ(codeOf([&] { files.close(a); }), err::badFileNumber);
}

// A written file takes its name only when it is closed: until then, and
// when it is discarded, the name keeps what it held.
TEST_P(FilesTest, AWrittenFileTakesItsNameOnlyWhenClosed) {
    // A reader that opens the name during the write still gets the old line, and the new text
    // appears at the close.
    dir.write("lesson.oku", "old\r\n");
    FileHandle f = files.open("T:LESSON.OKU", FileMode::write);
    files.writeLine(f, "new");
    EXPECT_EQ(readAll("T:LESSON.OKU"), Lines{"old"});
    files.close(f);
    EXPECT_EQ(dir.read("lesson.oku"), "new\r\n");

    f = files.open("T:LESSON.OKU", FileMode::write);
    files.writeLine(f, "cut short");
    // Discarding ends the handle as well, so the close below fails with badFileNumber.
    files.discard(f);
    EXPECT_EQ(dir.read("lesson.oku"), "new\r\n");
    EXPECT_EQ(codeOf([&] { files.close(f); }), err::badFileNumber);
    // With no earlier file under the name, discarding must leave nothing behind.
    f = files.open("T:NEVER.OKU", FileMode::write);
    files.discard(f);
    EXPECT_FALSE(dir.exists("NEVER.OKU"));
}

// The copy replaces an older file at its name, and the original stays readable at all times. This
// is the order a save with a backup needs: keep the copy first, then write.
TEST_P(FilesTest, AKeptCopyHoldsTheOldTextAfterTheFileIsReplaced) {
    dir.write("lesson.oku", "old\r\n");
    dir.write("lesson.bak", "older\r\n");
    // Both take the names as written, as the old file moved to the copy.
    files.keepCopy("T:LESSON.OKU", "T:LESSON.BAK");
    EXPECT_EQ(dir.read("LESSON.OKU"), "old\r\n");
    EXPECT_EQ(dir.read("LESSON.BAK"), "old\r\n");
    // The copy must be independent of the original by now: only LESSON.OKU may change.
    writeAll("T:LESSON.OKU", {"new"});
    EXPECT_EQ(dir.read("LESSON.OKU"), "new\r\n");
    EXPECT_EQ(dir.read("LESSON.BAK"), "old\r\n");
    // The source must exist, and so must the directory of the copy. The two failures have
    // different codes.
    EXPECT_EQ(codeOf([&] { files.keepCopy("T:MISSING.OKU", "T:MISSING.BAK"); }), err::fileNotFound);
    EXPECT_EQ(codeOf([&] { files.keepCopy("T:LESSON.OKU", "T:NODIR\\LESSON.BAK"); }), err::pathNotFound);
}

// The second removal shows that the file is gone for the service too. Directories are not removed:
// they give pathAccess.
TEST_P(FilesTest, RemoveDeletesCaseInsensitively) {
    dir.write("Old.Bak", "x");
    files.remove("T:OLD.BAK");
    EXPECT_FALSE(dir.exists("Old.Bak"));
    EXPECT_EQ(codeOf([&] { files.remove("T:OLD.BAK"); }), err::fileNotFound);
    EXPECT_EQ(codeOf([&] { files.remove("T:NODIR\\OLD.BAK"); }), err::pathNotFound);
    dir.makeDirectory("folder");
    EXPECT_EQ(codeOf([&] { files.remove("T:FOLDER"); }), err::pathAccess);
}

// The target is looked up without regard to case, so even a new spelling of the file's own name
// counts as existing and is refused.
TEST_P(FilesTest, RenameNeverReplacesAnExistingFile) {
    dir.write("lesson1.oku", "new");
    dir.write("lesson1.bak", "old");
    dir.write("Sub/keep.txt", "");
    EXPECT_EQ(codeOf([&] { files.rename("T:LESSON1.OKU", "T:LESSON1.BAK"); }), err::fileExists);
    EXPECT_EQ(codeOf([&] { files.rename("T:LESSON1.OKU", "T:lesson1.OKU"); }), err::fileExists);
    // The refused renames must leave the old target as it was.
    EXPECT_EQ(dir.read("lesson1.bak"), "old");
    EXPECT_EQ(codeOf([&] { files.rename("T:MISSING.OKU", "T:OTHER.OKU"); }), err::fileNotFound);
    EXPECT_EQ(codeOf([&] { files.rename("T:NODIR\\A.OKU", "T:OTHER.OKU"); }), err::pathNotFound);
    EXPECT_EQ(codeOf([&] { files.rename("T:LESSON1.OKU", "T:NODIR\\A.OKU"); }), err::pathNotFound);

    // With the target gone, the rename succeeds and also moves the file to another directory. The
    // directory keeps its own spelling, and the file takes the new name as written.
    files.remove("T:LESSON1.BAK");
    files.rename("T:LESSON1.OKU", "T:SUB\\LESSON1.BAK");
    EXPECT_FALSE(dir.exists("lesson1.oku"));
    EXPECT_EQ(dir.read("Sub/LESSON1.BAK"), "new");
}

// A directory, a missing path and an empty name all answer false here. None of them raises an
// error, unlike in open.
TEST_P(FilesTest, ExistsMeansAFileIsThere) {
    dir.write("Lesson.OKU", "");
    dir.makeDirectory("folder");
    EXPECT_TRUE(files.exists("T:LESSON.OKU"));
    EXPECT_FALSE(files.exists("T:FOLDER"));
    EXPECT_FALSE(files.exists("T:OTHER.OKU"));
    EXPECT_FALSE(files.exists("T:NODIR\\LESSON.OKU"));
    EXPECT_FALSE(files.exists(""));
}

// Callers can compare resolved names to see whether two spellings mean one file. This also works
// for a file that does not exist yet.
TEST_P(FilesTest, NamesResolveAlikeExactlyWhenTheyNameTheSameFile) {
    dir.write("Sub/Lesson.OKU", "");
    EXPECT_EQ(files.resolve("T:SUB\\LESSON.OKU"), files.resolve("t:sub/lesson.oku"));
    EXPECT_EQ(files.resolve("T:SUB\\NEW.OKU"), files.resolve("T:SUB\\NEW.OKU"));
    EXPECT_NE(files.resolve("T:SUB\\LESSON.OKU"), files.resolve("T:SUB\\LESSON.BAK"));
}

// Results are names without a path. The directory dir.oku matches the pattern but is left out, and
// so is the file in Sub.
TEST_P(FilesTest, ListsMatchingFilesOfOneDirectoryByBareName) {
    for (const char* name : {"a.oku", "B.OKU", "d.txt", "e.okux", "Sub/f.OKU"}) dir.write(name, "");
    dir.makeDirectory("dir.oku");
    // The order of a listing is not promised, so it is sorted before comparing. Sorting goes by
    // byte, which puts B.OKU before a.oku.
    auto sorted = [](Lines names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(sorted(files.list("T:*.OKU")), (Lines{"B.OKU", "a.oku"}));
    // The star may stand for nothing, so a.oku matches as well as e.okux. The question mark stands
    // for one character.
    EXPECT_EQ(sorted(files.list("T:?.OKU*")), (Lines{"B.OKU", "a.oku", "e.okux"}));
    EXPECT_EQ(files.list("T:SUB\\*.*"), Lines{"f.OKU"});
    // A missing directory gives an empty list and no error, while an empty pattern is a bad name.
    EXPECT_EQ(files.list("T:NODIR\\*.OKU"), Lines{});
    EXPECT_EQ(codeOf([&] { files.list(""); }), err::badFileName);
}

}  // namespace
}  // namespace okupad
