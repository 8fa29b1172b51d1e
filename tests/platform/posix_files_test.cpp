#include "platform/posix_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_error.hpp"
#include "support/error_code.hpp"
#include "support/temp_dir.hpp"

namespace okupad {
namespace {

using test::ScopedCurrentDir;
using test::ScopedEnv;
using test::TempDir;
using test::codeOf;
using Lines = std::vector<std::string>;

Lines sorted(Lines names) {
    std::sort(names.begin(), names.end());
    return names;
}

class PosixFilesTest : public ::testing::Test {
protected:
    TempDir dir;
    ScopedEnv drive{"OKUPAD_DRIVE_T", dir.path().string()};
    PosixFiles files;
};

TEST_F(PosixFilesTest, ResolvesNamesCaseInsensitivelyComponentByComponent) {
    dir.write("lesson3.oku", "");
    dir.write("Sub/Inner/file.OKU", "");
    dir.write("both.oku", "");
    dir.write("BOTH.OKU", "");
    dir.write("Both.Oku", "");
    const ScopedCurrentDir here(dir.path());
    ::unsetenv("OKUPAD_DRIVE_U");
    const std::string t = dir.path().string() + "/";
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
        EXPECT_EQ(codeOf([&] { path = files.resolve(c.name); }), c.code);
        EXPECT_EQ(path, c.path);
    }
}

TEST_F(PosixFilesTest, UnreadableAndUnwritableFilesAreDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may read and write any file";
    dir.write("locked.oku", "x\r\n");
    ::chmod((dir / "locked.oku").c_str(), 0);
    EXPECT_EQ(codeOf([&] { files.open("T:LOCKED.OKU", FileMode::read); }), err::permissionDenied);
    EXPECT_EQ(codeOf([&] { files.open("T:LOCKED.OKU", FileMode::write); }), err::permissionDenied);
    std::filesystem::create_directory(dir / "shut");
    ::chmod((dir / "shut").c_str(), 0500);
    EXPECT_EQ(codeOf([&] { files.open("T:SHUT\\NEW.OKU", FileMode::write); }), err::permissionDenied);
}

TEST_F(PosixFilesTest, AFullDiskIsReportedAtWriteOrClose) {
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

TEST_F(PosixFilesTest, RenameAcrossFileSystemsFails) {
    struct stat here{}, shm{};
    if (::stat(dir.path().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const TempDir other("/dev/shm");
    const ScopedEnv drive("OKUPAD_DRIVE_S", other.path().string());
    dir.write("a.oku", "x");
    EXPECT_EQ(codeOf([&] { files.rename("T:A.OKU", "S:A.OKU"); }), err::renameAcrossDisks);
    EXPECT_TRUE(dir.exists("a.oku"));
}

TEST_F(PosixFilesTest, ListsMatchingFilesByBareName) {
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

}  // namespace
}  // namespace okupad
