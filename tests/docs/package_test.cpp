// The Debian package, made by cpack from this build as a user would make it,
// and looked at as Debian's own checker and dpkg see it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "support/temp_dir.hpp"
#include "version.hpp"

namespace okupad::test {
namespace {

// The status stays -1 for a command that could not be started or did not exit by itself.
struct Outcome {
    int status = -1;
    std::string output;
};

Outcome run(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) outcome.output.append(buffer.data(), got);
    const int result = pclose(pipe);
    outcome.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return outcome;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Has to match the DEBFULLNAME and DEBEMAIL that SetUpTestSuite hands to cpack, since the tests
// look for it in the package's fields and changelog.
const std::string maintainer = "Package Test <package-test@example.org>";

// cpack with the maintainer taken from the environment, as Debian's tools take it; an empty
// CPACK_DEBIAN_PACKAGE_MAINTAINER stands for a build configured without OKUPAD_MAINTAINER.
std::string cpack(const std::string& environment, const TempDir& out) {
    // The environment argument is the start of the command line, an env call that sets or removes
    // variables for cpack alone. Error messages are joined to the output so that a failed test can
    // show them.
    return environment + " cpack -G DEB --config '" + OKUPAD_BUILD_DIR + "/CPackConfig.cmake' -B '" +
           out.path().string() + "' -D CPACK_DEBIAN_PACKAGE_MAINTAINER= 2>&1";
}

// The package is made once and unpacked for all the tests of the suite.
class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Returning here leaves out_ null, which SetUp takes as the sign to skip each test.
        if (std::system("command -v cpack >/dev/null && command -v dpkg-deb >/dev/null") != 0) return;
        out_ = std::make_unique<TempDir>();
        made_ = run(cpack("env DEBFULLNAME='Package Test' DEBEMAIL=package-test@example.org", *out_));
        // The file name contains the version, so it is found by a pattern, which must stand
        // outside the quotes for the shell to expand it. The line end that ls adds is removed
        // below, as the name goes into further commands.
        deb_ = run("ls '" + out_->path().string() + "'/okupad_*.deb").output;
        if (!deb_.empty() && deb_.back() == '\n') deb_.pop_back();
        // Unpacks without installing, so no root rights are needed and the system stays as it is.
        run("dpkg-deb -x '" + deb_ + "' '" + (*out_ / "root").string() + "'");
    }
    static void TearDownTestSuite() { out_.reset(); }
    void SetUp() override {
        if (!out_) GTEST_SKIP() << "cpack or dpkg-deb is not installed";
        // A failed cpack run is reported here, in each test, with its output, because the suite's
        // set-up does not check it.
        ASSERT_EQ(made_.status, 0) << made_.output;
    }
    // Needs out_ to be set, which holds in a test body because SetUp has skipped the test
    // otherwise.
    static std::string unpacked(const std::string& relative) { return (*out_ / ("root/" + relative)).string(); }

    // Static because the test framework makes a new fixture object for each test, while the
    // package has to outlast them all.
    static std::unique_ptr<TempDir> out_;
    static Outcome made_;
    static std::string deb_;
};
std::unique_ptr<TempDir> DebianPackage::out_;
Outcome DebianPackage::made_;
std::string DebianPackage::deb_;

// Each path is searched with the blank before it and the line end after it, so that a longer path
// with the same beginning does not count as a match.
TEST_F(DebianPackage, HoldsTheEditorItsManualTheReadmeAndTheExamples) {
    const Outcome listing = run("dpkg-deb -c '" + deb_ + "'");
    ASSERT_EQ(listing.status, 0);
    for (const char* file :
         {" ./usr/bin/okupad", " ./usr/share/man/man1/okupad.1.gz", " ./usr/share/doc/okupad/README.md",
          " ./usr/share/doc/okupad/copyright", " ./usr/share/doc/okupad/changelog.gz",
          " ./usr/share/doc/okupad/examples/WELCOME.OKU", " ./usr/share/doc/okupad/examples/bin/oku"})
        EXPECT_NE(listing.output.find(std::string(file) + "\n"), std::string::npos) << file << " is not in\n"
                                                                                     << listing.output;
    EXPECT_NE(listing.output.find("-rwxr-xr-x root/root"), std::string::npos);
    // Each of these is in the package in Debian's own form instead.
    for (const char* file : {".gitignore", "LICENSE", "NEWS.md", "okupad.1\n"})
        EXPECT_EQ(listing.output.find(file), std::string::npos) << file << " is in\n" << listing.output;
}

TEST_F(DebianPackage, FieldsNameTheVersionTheMaintainerAndTheLibrariesTheEditorLinks) {
    // Asked for several fields, dpkg-deb prints each with its name; asked for one, as below, it
    // prints the value alone.
    const Outcome fields = run("dpkg-deb -f '" + deb_ + "' Package Version Section Maintainer");
    EXPECT_EQ(fields.output, std::string("Package: okupad\nVersion: ") + programVersion +
                                 "\nSection: editors\nMaintainer: " + maintainer + "\n");
    const Outcome depends = run("dpkg-deb -f '" + deb_ + "' Depends");
    EXPECT_NE(depends.output.find("libtinfo6"), std::string::npos) << depends.output;
    EXPECT_NE(depends.output.find("libc6"), std::string::npos) << depends.output;
    // The extended description: the lines after the synopsis.
    const Outcome description = run("dpkg-deb -f '" + deb_ + "' Description");
    // More than five line ends mean the synopsis and at least five further lines.
    EXPECT_GT(std::count(description.output.begin(), description.output.end(), '\n'), 5) << description.output;
}

TEST_F(DebianPackage, TheEditorRunsFromThePackageAndItsFilesCarryTheVersionAndTheLicence) {
    const Outcome version = run("env -u TERM '" + unpacked("usr/bin/okupad") + "' --version </dev/null 2>&1");
    EXPECT_EQ(version.output, std::string("okupad ") + programVersion + "\n");

    const Outcome manual = run("gzip -dc '" + unpacked("usr/share/man/man1/okupad.1.gz") + "'");
    // Searching backwards from position 0 can match at the start only, so this tests how the text
    // begins.
    EXPECT_EQ(manual.output.rfind(".TH OKUPAD 1 ", 0), 0U);
    // The version is looked for in the first line alone, where the title is; elsewhere in the
    // manual it would not count.
    EXPECT_NE(manual.output.substr(0, manual.output.find('\n')).find(std::string("\"okupad ") + programVersion + "\""),
              std::string::npos)
        << manual.output.substr(0, 80);

    const Outcome changelog = run("gzip -dc '" + unpacked("usr/share/doc/okupad/changelog.gz") + "'");
    EXPECT_EQ(changelog.output.rfind(std::string("okupad (") + programVersion + ") unstable; urgency=medium\n", 0), 0U)
        << changelog.output;
    // A changelog entry is signed with " -- ", the maintainer and two blanks before the date; the
    // date itself differs from build to build and is not compared.
    EXPECT_NE(changelog.output.find("\n -- " + maintainer + "  "), std::string::npos) << changelog.output;

    // The licence text of LICENSE, after its copyright line, indented and with " ." for its blank lines.
    std::istringstream licence(readFile(std::string(OKUPAD_SOURCE_DIR) + "/LICENSE"));
    std::string expected;
    bool inText = false;
    for (std::string line; std::getline(licence, line);) {
        // The prefix is 14 characters long, so the rest of the line is the year and holder. Lines
        // before it are left out, and the licence text starts after it.
        if (line.rfind("Copyright (c) ", 0) == 0) {
            expected += "Copyright: " + line.substr(14) + "\nLicense: Expat\n";
            inText = true;
        } else if (inText && !(line.empty() && expected.ends_with("License: Expat\n"))) {
            expected += line.empty() ? " .\n" : " " + line + "\n";
        }
    }
    const std::string copyright = readFile(unpacked("usr/share/doc/okupad/copyright"));
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0U);
    EXPECT_NE(copyright.find("\n\nFiles: *\n" + expected), std::string::npos) << copyright;
}

TEST_F(DebianPackage, PassesLintianWithoutErrorsOrWarnings) {
    if (std::system("command -v lintian >/dev/null") != 0) GTEST_SKIP() << "lintian is not installed";
    // The tool also prints informational and pedantic remarks here, but its status depends on
    // errors and warnings alone. The loop below then names each of those as a failure of its own.
    const Outcome checked = run("lintian -I -E --pedantic --fail-on error,warning '" + deb_ + "' 2>/dev/null");
    EXPECT_EQ(checked.status, 0) << checked.output;
    std::istringstream lines(checked.output);
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) << line;
}

// A suite of its own, as it needs no finished package and so does without the fixture. Both
// variables are removed and the setting is empty, which leaves cpack no maintainer to take.
TEST(DebianPackageMaintainer, IsASettingWithoutWhichNoPackageIsMade) {
    if (std::system("command -v cpack >/dev/null") != 0) GTEST_SKIP() << "cpack is not installed";
    TempDir out;
    const Outcome made = run(cpack("env -u DEBFULLNAME -u DEBEMAIL", out));
    EXPECT_NE(made.status, 0);
    // The message has to name the setting, so that the user learns what to configure.
    EXPECT_NE(made.output.find("-DOKUPAD_MAINTAINER="), std::string::npos) << made.output;
    // A failing status is not enough: no package file may be left in the output directory either.
    EXPECT_EQ(run("ls '" + out.path().string() + "'/*.deb 2>/dev/null").output, "");
}

}  // namespace
}  // namespace okupad::test
