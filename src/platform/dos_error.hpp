/*
 * Gives failures one form: a number from err, a message and the name of the file concerned. A
 * handler can branch on code() and, separately, have dosErrorMeaning put the number into words.
 */
#pragma once
// Failures of the platform services, as DOS error codes.
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace okupad {

namespace err {
// decodeProtectedLine also passes this code, in an EditorError, for a line it cannot decode.
constexpr int badArgument = 5;
constexpr int outOfMemory = 7;
constexpr int textMemoryFull = 14;
constexpr int badFileNumber = 52;
constexpr int fileNotFound = 53;
// Files gives this for reading a file opened for writing, and the reverse.
constexpr int badFileMode = 54;
constexpr int fileAlreadyOpen = 55;
constexpr int deviceIo = 57;
// The outcome of a rename onto a name already taken, as rename never replaces.
constexpr int fileExists = 58;
constexpr int diskFull = 61;
constexpr int inputPastEnd = 62;
// listScope throws this for an empty pattern or one holding a zero character.
constexpr int badFileName = 64;
constexpr int tooManyFiles = 67;
constexpr int deviceUnavailable = 68;
constexpr int permissionDenied = 70;
constexpr int diskNotReady = 71;
constexpr int diskMedia = 72;
constexpr int renameAcrossDisks = 74;
// followLinks refuses a link that leads nowhere or in a loop with this code.
constexpr int pathAccess = 75;
// listScope catches this code alone and takes the directory as absent; other codes pass through
// it.
constexpr int pathNotFound = 76;
}  // namespace err

// code: one of err::*; fileName: the file the failure concerns, as the
// editor named it (empty when it concerns none).
class DosError : public std::runtime_error {
public:
    // An empty message is replaced by the number, so code 53 alone reads "error 53".
    explicit DosError(int code, const std::string& what = {}, std::string fileName = {})
        : std::runtime_error(what.empty() ? "error " + std::to_string(code) : what),
          code_(code),
          fileName_(std::move(fileName)) {}
    int code() const { return code_; }
    const std::string& fileName() const { return fileName_; }

private:
    int code_;
    std::string fileName_;
};

// What a code means, in the words DOS used for it.
inline std::string_view dosErrorMeaning(int code) {
    // Each branch returns a string literal, so the view stays valid after the call.
    switch (code) {
        case err::badArgument: return "Illegal function call";
        case err::outOfMemory: return "Out of memory";
        case err::textMemoryFull: return "Out of text memory";
        case err::badFileNumber: return "Bad file number";
        case err::fileNotFound: return "File not found";
        case err::badFileMode: return "Bad file mode";
        case err::fileAlreadyOpen: return "File already open";
        case err::deviceIo: return "Device I/O error";
        case err::fileExists: return "File already exists";
        case err::diskFull: return "Disk full";
        case err::inputPastEnd: return "Input past end of file";
        case err::badFileName: return "Bad file name";
        case err::tooManyFiles: return "Too many files";
        case err::deviceUnavailable: return "Device unavailable";
        case err::permissionDenied: return "Permission denied";
        case err::diskNotReady: return "Disk not ready";
        case err::diskMedia: return "Disk-media error";
        case err::renameAcrossDisks: return "Rename across disks";
        case err::pathAccess: return "Path/File access error";
        case err::pathNotFound: return "Path not found";
        default: return "Unknown error";
    }
}

}  // namespace okupad
