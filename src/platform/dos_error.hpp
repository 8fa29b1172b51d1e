#pragma once
// Failures of the platform services, as DOS error codes.
#include <stdexcept>
#include <string>

namespace okupad {

namespace err {
constexpr int badArgument = 5;
constexpr int outOfMemory = 7;
constexpr int textMemoryFull = 14;
constexpr int badFileNumber = 52;
constexpr int fileNotFound = 53;
constexpr int badFileMode = 54;
constexpr int fileAlreadyOpen = 55;
constexpr int deviceIo = 57;
constexpr int fileExists = 58;
constexpr int diskFull = 61;
constexpr int inputPastEnd = 62;
constexpr int badFileName = 64;
constexpr int tooManyFiles = 67;
constexpr int deviceUnavailable = 68;
constexpr int permissionDenied = 70;
constexpr int diskNotReady = 71;
constexpr int diskMedia = 72;
constexpr int renameAcrossDisks = 74;
constexpr int pathAccess = 75;
constexpr int pathNotFound = 76;
}  // namespace err

// code: one of err::*.
class DosError : public std::runtime_error {
public:
    explicit DosError(int code, const std::string& what = {})
        : std::runtime_error(what.empty() ? "error " + std::to_string(code) : what), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace okupad
