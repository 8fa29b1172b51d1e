#include "platform/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/editor_error.hpp"
#include "support/temp_dir.hpp"

namespace okupad {
namespace {

using testing::ScopedCurrentDir;
using testing::ScopedEnv;
using testing::TempDir;
using Lines = std::vector<std::string>;

// The error code an action throws, 0 when it succeeds.
int codeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DosError& e) {
        return e.code();
    }
    return 0;
}

Lines sorted(Lines names) {
    std::sort(names.begin(), names.end());
    return names;
}

class FilesTest : public ::testing::Test {
protected:
    TempDir dir;
    ScopedEnv drive{"OKUPAD_DRIVE_T", dir.path()};
    FileService files;

    Lines readAll(const std::string& name) {
        const FileHandle f = files.open(name, FileMode::read);
        Lines lines;
        while (!files.atEnd(f)) lines.push_back(files.readLine(f));
        files.close(f);
        return lines;
    }
    void writeAll(const std::string& name, const Lines& lines) {
        const FileHandle f = files.open(name, FileMode::write);
        for (const auto& line : lines) files.writeLine(f, line);
        files.close(f);
    }
};

TEST_F(FilesTest, ResolvesNamesCaseInsensitivelyComponentByComponent) {
    dir.write("lesson3.oku", "");
    dir.write("Sub/Inner/file.OKU", "");
    dir.write("both.oku", "");
    dir.write("BOTH.OKU", "");
    dir.write("Both.Oku", "");
    const ScopedCurrentDir here(dir.path());
    ::unsetenv("OKUPAD_DRIVE_U");
    const std::string t = dir.path() + "/";
    struct Case {
        std::string name;
        std::string path;  // empty when `code` is expected
        int code = 0;
    };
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
        {"T:", dir.path()},
        {"sub\\missing\\x.oku", "", err::pathNotFound},
        {"lesson3.oku\\x.oku", "", err::pathNotFound},
        {"U:LESSON3.OKU", "", err::pathNotFound},
        {"", "", err::badFileName},
        {std::string("a\0b", 3), "", err::badFileName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path;
        EXPECT_EQ(codeOf([&] { path = files.resolve(c.name); }), c.code);
        EXPECT_EQ(path, c.path);
    }
}

TEST_F(FilesTest, OpensExistingFilesCaseInsensitivelyAndCreatesNewOnesAsWritten) {
    dir.write("lesson3.oku", "first\r\nsecond\r\n");
    dir.write("Lessons/Old/x.txt", "");
    EXPECT_EQ(readAll("T:\\LESSON3.OKU"), (Lines{"first", "second"}));

    writeAll("T:\\LESSONS\\old\\NewFile.OKU", {"new"});
    EXPECT_EQ(dir.read("Lessons/Old/NewFile.OKU"), "new\r\n");
    writeAll("T:\\lessons\\OLD\\newfile.oku", {"replaced"});
    EXPECT_EQ(dir.read("Lessons/Old/NewFile.OKU"), "replaced\r\n");
    EXPECT_FALSE(dir.exists("Lessons/Old/newfile.oku"));
}

TEST_F(FilesTest, OpenFailuresCarryTheirCodes) {
    dir.write("a.oku", "");
    std::filesystem::create_directory(dir / "folder");
    ::unsetenv("OKUPAD_DRIVE_U");
    struct Case {
        std::string name;
        FileMode mode;
        int code;
    };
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
    EXPECT_EQ(codeOf([&] { files.open("T:GONE\\", FileMode::read); }), err::fileNotFound);
}

TEST_F(FilesTest, UnreadableAndUnwritableFilesAreDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may read and write any file";
    dir.write("locked.oku", "x\r\n");
    ::chmod((dir / "locked.oku").c_str(), 0);
    EXPECT_EQ(codeOf([&] { files.open("T:LOCKED.OKU", FileMode::read); }), err::permissionDenied);
    EXPECT_EQ(codeOf([&] { files.open("T:LOCKED.OKU", FileMode::write); }), err::permissionDenied);
    std::filesystem::create_directory(dir / "shut");
    ::chmod((dir / "shut").c_str(), 0500);
    EXPECT_EQ(codeOf([&] { files.open("T:SHUT\\NEW.OKU", FileMode::write); }), err::permissionDenied);
}

TEST_F(FilesTest, ReadsLinesEndedByCrLfLfOrCr) {
    const std::string longLine(64 * 1024 - 1, 'x');  // its CR LF straddles a read chunk
    struct Case {
        std::string bytes;
        Lines lines;
    };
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
        SCOPED_TRACE(c.bytes.substr(0, 20));
        dir.write("in.oku", c.bytes);
        EXPECT_EQ(readAll("T:IN.OKU"), c.lines);
    }
}

TEST_F(FilesTest, ReadingPastTheEndFails) {
    dir.write("one.oku", "only\r\n");
    const FileHandle f = files.open("T:ONE.OKU", FileMode::read);
    EXPECT_FALSE(files.atEnd(f));
    EXPECT_EQ(files.readLine(f), "only");
    EXPECT_TRUE(files.atEnd(f));
    EXPECT_EQ(codeOf([&] { files.readLine(f); }), err::inputPastEnd);
    EXPECT_EQ(codeOf([&] { files.readLine(f); }), err::inputPastEnd);
    files.close(f);
}

TEST_F(FilesTest, EveryByteButCrAndLfSurvivesALine) {
    std::string line;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') line += static_cast<char>(b);
    writeAll("T:BYTES.OKU", {line, "", line});
    EXPECT_EQ(dir.read("BYTES.OKU"), line + "\r\n\r\n" + line + "\r\n");
    EXPECT_EQ(readAll("T:BYTES.OKU"), (Lines{line, "", line}));
}

TEST_F(FilesTest, ALimitedReadKeepsTheStartOfALongLineAndSkipsTheRest) {
    dir.write("LONG.OKU", std::string(3 * 1024 * 1024, 'x') + "\r\nnext\r\nabc\r\n");
    const FileHandle f = files.open("T:LONG.OKU", FileMode::read);
    EXPECT_EQ(files.readLine(f, 5), "xxxxx");
    EXPECT_EQ(files.readLine(f, 5), "next");
    EXPECT_EQ(files.readLine(f, 0), "");
    EXPECT_TRUE(files.atEnd(f));
    files.close(f);
}

TEST_F(FilesTest, HugeLinesAndManyLinesRoundTrip) {
    const std::string huge(1024 * 1024, '\xb0');
    writeAll("T:HUGE.OKU", {"before", huge, "after"});
    EXPECT_EQ(readAll("T:HUGE.OKU"), (Lines{"before", huge, "after"}));

    Lines many;
    for (int i = 0; i < 100000; ++i) many.push_back("line " + std::to_string(i));
    writeAll("T:MANY.OKU", many);
    EXPECT_EQ(readAll("T:MANY.OKU"), many);
}

TEST_F(FilesTest, AppendAddsToTheEndAndCreatesMissingFiles) {
    FileHandle f = files.open("T:LOG.OKU", FileMode::append);
    files.writeLine(f, "one");
    files.close(f);
    f = files.open("T:log.oku", FileMode::append);
    files.write(f, "two");
    files.write(f, " halves\r\n");
    files.close(f);
    EXPECT_EQ(dir.read("LOG.OKU"), "one\r\ntwo halves\r\n");
}

TEST_F(FilesTest, HandlesAreCheckedAndLimited) {
    std::vector<FileHandle> handles;
    for (int i = 0; i < FileService::maxOpenFiles; ++i)
        handles.push_back(files.open("T:F" + std::to_string(i), FileMode::write));
    EXPECT_EQ(handles.front(), 1);
    EXPECT_EQ(handles.back(), FileService::maxOpenFiles);
    EXPECT_EQ(codeOf([&] { files.open("T:ONE.MORE", FileMode::write); }), err::tooManyFiles);
    EXPECT_FALSE(dir.exists("ONE.MORE"));

    files.close(handles[3]);
    EXPECT_EQ(files.open("T:F3", FileMode::read), handles[3]);  // the free number is used again

    files.closeAll();
    for (const FileHandle bad : {0, -1, 1, 4, 99}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(codeOf([&] { files.readLine(bad); }), err::badFileNumber);
        EXPECT_EQ(codeOf([&] { files.writeLine(bad, "x"); }), err::badFileNumber);
        EXPECT_EQ(codeOf([&] { files.atEnd(bad); }), err::badFileNumber);
        EXPECT_EQ(codeOf([&] { files.close(bad); }), err::badFileNumber);
    }
    EXPECT_EQ(files.open("T:F0", FileMode::read), 1);
}

TEST_F(FilesTest, ReadingAndWritingNeedTheMatchingMode) {
    const FileHandle out = files.open("T:OUT.OKU", FileMode::write);
    const FileHandle in = files.open("T:OUT.OKU", FileMode::read);
    EXPECT_EQ(codeOf([&] { files.readLine(out); }), err::badFileMode);
    EXPECT_EQ(codeOf([&] { files.atEnd(out); }), err::badFileMode);
    EXPECT_EQ(codeOf([&] { files.writeLine(in, "x"); }), err::badFileMode);
    EXPECT_EQ(codeOf([&] { files.write(in, "x"); }), err::badFileMode);
}

TEST_F(FilesTest, CloseAllFlushesEveryFile) {
    const FileHandle a = files.open("T:A.OKU", FileMode::write);
    const FileHandle b = files.open("T:B.OKU", FileMode::append);
    files.writeLine(a, "alpha");
    files.writeLine(b, "beta");
    files.closeAll();
    EXPECT_EQ(dir.read("A.OKU"), "alpha\r\n");
    EXPECT_EQ(dir.read("B.OKU"), "beta\r\n");
    EXPECT_EQ(codeOf([&] { files.close(a); }), err::badFileNumber);
}

TEST_F(FilesTest, AFullDiskIsReportedAtWriteOrClose) {
    std::filesystem::create_symlink("/dev/full", dir / "full.oku");
    FileHandle f = files.open("T:FULL.OKU", FileMode::write);
    files.writeLine(f, "short");  // still buffered
    EXPECT_EQ(codeOf([&] { files.close(f); }), err::diskFull);
    EXPECT_EQ(codeOf([&] { files.close(f); }), err::badFileNumber);  // closed all the same

    f = files.open("T:FULL.OKU", FileMode::write);
    EXPECT_EQ(codeOf([&] { files.writeLine(f, std::string(200000, 'x')); }), err::diskFull);
    EXPECT_EQ(codeOf([&] { files.closeAll(); }), 0);
    EXPECT_EQ(codeOf([&] { files.close(f); }), err::badFileNumber);
}

TEST_F(FilesTest, RemoveDeletesCaseInsensitively) {
    dir.write("Old.Bak", "x");
    files.remove("T:OLD.BAK");
    EXPECT_FALSE(dir.exists("Old.Bak"));
    EXPECT_EQ(codeOf([&] { files.remove("T:OLD.BAK"); }), err::fileNotFound);
    EXPECT_EQ(codeOf([&] { files.remove("T:NODIR\\OLD.BAK"); }), err::pathNotFound);
    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(codeOf([&] { files.remove("T:FOLDER"); }), err::pathAccess);
}

TEST_F(FilesTest, RenameNeverReplacesAnExistingFile) {
    dir.write("lesson1.oku", "new");
    dir.write("lesson1.bak", "old");
    dir.write("Sub/keep.txt", "");
    EXPECT_EQ(codeOf([&] { files.rename("T:LESSON1.OKU", "T:LESSON1.BAK"); }), err::fileExists);
    EXPECT_EQ(codeOf([&] { files.rename("T:LESSON1.OKU", "T:lesson1.OKU"); }), err::fileExists);
    EXPECT_EQ(dir.read("lesson1.bak"), "old");
    EXPECT_EQ(codeOf([&] { files.rename("T:MISSING.OKU", "T:OTHER.OKU"); }), err::fileNotFound);
    EXPECT_EQ(codeOf([&] { files.rename("T:NODIR\\A.OKU", "T:OTHER.OKU"); }), err::pathNotFound);
    EXPECT_EQ(codeOf([&] { files.rename("T:LESSON1.OKU", "T:NODIR\\A.OKU"); }), err::pathNotFound);

    files.remove("T:LESSON1.BAK");
    files.rename("T:LESSON1.OKU", "T:SUB\\LESSON1.BAK");
    EXPECT_FALSE(dir.exists("lesson1.oku"));
    EXPECT_EQ(dir.read("Sub/LESSON1.BAK"), "new");
}

TEST_F(FilesTest, RenameAcrossFileSystemsFails) {
    struct stat here{}, shm{};
    if (::stat(dir.path().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const TempDir other("/dev/shm");
    const ScopedEnv drive("OKUPAD_DRIVE_S", other.path());
    dir.write("a.oku", "x");
    EXPECT_EQ(codeOf([&] { files.rename("T:A.OKU", "S:A.OKU"); }), err::renameAcrossDisks);
    EXPECT_TRUE(dir.exists("a.oku"));
}

TEST_F(FilesTest, ListsMatchingFilesByBareName) {
    for (const char* name : {"a.oku", "B.OKU", "c.Oku", "d.txt", "e.okux", "long name.oku", "Sub/f.OKU"})
        dir.write(name, "");
    std::filesystem::create_directory(dir / "dir.oku");
    std::filesystem::create_symlink(dir / "a.oku", dir / "link.oku");
    std::filesystem::create_symlink(dir / "gone", dir / "dangling.oku");
    const ScopedCurrentDir here(dir.path());
    ::unsetenv("OKUPAD_DRIVE_U");
    struct Case {
        std::string pattern;
        Lines names;
    };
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
        EXPECT_EQ(sorted(files.list(c.pattern)), c.names);
    }
}

TEST_F(FilesTest, ExistsMeansAFileIsThere) {
    dir.write("Lesson.OKU", "");
    std::filesystem::create_directory(dir / "folder");
    EXPECT_TRUE(files.exists("T:LESSON.OKU"));
    EXPECT_FALSE(files.exists("T:FOLDER"));
    EXPECT_FALSE(files.exists("T:OTHER.OKU"));
    EXPECT_FALSE(files.exists("T:NODIR\\LESSON.OKU"));
    EXPECT_FALSE(files.exists(""));
}

}  // namespace
}  // namespace okupad
