#pragma once
// Lesson files: the plain form (CR LF lines, written and read) and the
// protected form (read only), and the rules for lesson file names.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/document.hpp"
#include "platform/files.hpp"

namespace okupad {

// The fixed values of the protection scheme, shared with the program that
// writes protected lessons.
namespace protection {
constexpr unsigned char headerMark = 254;  // first character of the header line
constexpr std::size_t keyColumn = 10;      // the header's number starts here (from 1)
constexpr int headerOffset = 1000;         // header number = key + headerOffset
constexpr unsigned char runMarker = 251;   // marker, count + runCountBase, character
constexpr int runCountBase = 32;
// Codes from the threshold up rotate by the key within one band that reaches
// to 255, so every such code can be represented; lower codes pass unchanged.
constexpr int threshold = 32;
constexpr int bandSize = 256 - threshold;
// A password yields passwordAddend .. passwordAddend + passwordModulus - 1,
// which stays below bandSize, so a matching key never leaves the band.
constexpr int passwordModulus = 97;
constexpr int passwordAddend = 17;
}  // namespace protection

// Lines read from a lesson file keep at most this many characters.
constexpr std::size_t lessonLineLimit = 255;
// A lesson line is read only this far, so that a file without line ends
// cannot fill the memory; far more than a stored line keeps.
constexpr std::size_t lessonReadLimit = std::size_t{64} * 1024;

// True when the name after its last directory separator contains a ".".
bool hasExtension(std::string_view name);
// The name with ".OKU" appended when it has no extension.
std::string withDefaultExtension(std::string name);
// False for a name holding a double quote, any of *+,/?=;<>|, a control
// character (codes 0 to 31: an extended key typed at the prompt brings a 0)
// or a first ":" that is not its second character.
bool checkFileName(std::string_view name);
// The name up to the first "." of its last component, followed by ".BAK".
std::string backupName(std::string_view fileName);
// A name without a drive (":") goes into the work directory, unless it is
// already there.
std::string inWorkDirectory(const std::string& workDirectory, const std::string& name);

// Writes lines 1..lastLine as plain lesson lines into a new file that takes
// the name only when it is complete; every write and the close (which
// flushes to stable storage) are checked, and after a failure, which is
// thrown, the name keeps what it held.
void writeLessonFile(Files& files, const std::string& name, const Document& doc);
// A read line as it is stored: trailing blanks removed, then cut to the limit.
struct StoredLine {
    std::string text;
    bool shortened = false;  // the limit cut it
};
StoredLine storedLessonLine(std::string line);

bool isProtectionHeader(std::string_view line);
// The key a protection header carries; a missing number counts as 0.
int headerKey(std::string_view header);
// Expands the runs and undoes the rotation; a cut-off run, a count below
// the base or a result outside the band is error 5.
std::string decodeProtectedLine(std::string_view line, int fileKey);
// The key a typed password produces.
int passwordValue(std::string_view password);

}  // namespace okupad
