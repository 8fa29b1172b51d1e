// The Debian package, made by cpack from this build as a user would make it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/temp_dir.hpp"

namespace okupad::test {
namespace {

// Returns what the command wrote to standard output and sets status to its exit code, or to -1 if
// it did not exit normally. If the pipe cannot be opened, status keeps the value the caller gave
// it, which is why the caller starts with -1.
std::string output(const std::string& command, int& status) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) text.append(buffer.data(), got);
    int result = pclose(pipe);
    status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return text;
}

TEST(DebianPackage, HoldsTheEditorItsManualTheReadmeAndTheExamples) {
    if (std::system("command -v cpack >/dev/null && command -v dpkg-deb >/dev/null") != 0)
        GTEST_SKIP() << "cpack or dpkg-deb is not installed";
    // cpack writes the package here, not into the build directory, so the wildcard below cannot
    // pick up a package from an earlier build.
    TempDir out;
    int status = -1;
    std::string made = output("cpack -G DEB --config '" + std::string(OKUPAD_BUILD_DIR) + "/CPackConfig.cmake' -B '" +
                                  out.path().string() + "' 2>&1",
                              status);
    ASSERT_EQ(status, 0) << made;
    // The wildcard stands outside the quotes so that the shell expands it; the test need not know
    // the version in the file name.
    std::string listing = output("dpkg-deb -c '" + out.path().string() + "'/okupad_*.deb", status);
    ASSERT_EQ(status, 0);
    // The leading blank and the newline added below pin both ends of the path, so a longer path
    // that merely contains this one does not count.
    for (const char* file : {" ./usr/bin/okupad", " ./usr/share/man/man1/okupad.1", " ./usr/share/doc/okupad/README.md",
                             " ./usr/share/doc/okupad/examples/WELCOME.OKU", " ./usr/share/doc/okupad/examples/bin/oku"})
        EXPECT_NE(listing.find(std::string(file) + "\n"), std::string::npos) << file << " is not in\n" << listing;
    EXPECT_NE(listing.find("-rwxr-xr-x root/root"), std::string::npos);
    EXPECT_EQ(listing.find(".gitignore"), std::string::npos);
    std::string fields = output("dpkg-deb -f '" + out.path().string() + "'/okupad_*.deb Package Section", status);
    // Asked for more than one field, dpkg-deb prints the names along with the values.
    EXPECT_EQ(fields, "Package: okupad\nSection: editors\n");
}

}  // namespace
}  // namespace okupad::test
