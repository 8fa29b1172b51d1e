#include "model/lesson_format.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "model/blanks.hpp"
#include "model/text_form.hpp"
#include "platform/ascii.hpp"
#include "platform/files.hpp"
#include "platform/new_file.hpp"
#include "model/editor_error.hpp"
#include "model/references.hpp"

namespace okupad {

namespace {


// A name that ends in a separator gives its own length, so the searches for a dot that start there
// find none. "A.B\C" gives 4, which keeps the directory's dot out of the extension.
std::size_t lastComponentStart(std::string_view name) {
    std::size_t separator = name.find_last_of("\\/");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

bool hasExtension(std::string_view name) {
    return name.find('.', lastComponentStart(name)) != std::string_view::npos;
}

std::string withDefaultExtension(std::string name) {
    if (!hasExtension(name)) name += ".OKU";
    return name;
}

bool checkFileName(std::string_view name) {
    if (name.size() > longestFileName) return false;
    if (name.find_first_of("\"*+,/?=;<>|") != std::string_view::npos) return false;
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; })) return false;
    std::size_t colon = name.find(':');
    return colon == std::string_view::npos || colon == 1;
}

std::string backupName(std::string_view fileName) {
    // Without a dot npos makes substr keep the whole name. "A\B.C.D" becomes "A\B.BAK".
    std::size_t dot = fileName.find('.', lastComponentStart(fileName));
    return std::string(fileName.substr(0, dot)) + ".BAK";
}

std::string inWorkDirectory(const std::string& workDirectory, const std::string& name) {
    if (name.find(':') != std::string::npos) return name;
    // A name that went through here before (the document's own name) is not
    // put into the work directory a second time.
    if (!workDirectory.empty() && name.starts_with(workDirectory)) return name;
    return workDirectory + name;
}

void writeLessonFile(Files& files, const std::string& name, const Document& doc) {
    NewFile file(files, name);
    for (int n = 1; n <= doc.lastLine(); ++n) file.writeLine(doc.line(n));
    file.finish();
}

StoredLine storedLessonLine(std::string line) {
    StoredLine stored{withoutTrailingBlanks(std::move(line))};
    // Tested after the trimming and before the cut: 260 characters ending in five blanks fit and
    // do not count as shortened.
    stored.shortened = stored.text.size() > lessonLineLimit;
    if (stored.shortened) stored.text.resize(lessonLineLimit);
    return stored;
}

bool isProtectionHeader(std::string_view line) {
    return !line.empty() && static_cast<unsigned char>(line[0]) == protection::headerMark;
}

int headerKey(std::string_view header) {
    // The column counts from 1, so the number starts at index 9, and the size test keeps substr
    // within the header. "1050" there gives key 50; a shorter header gives -1000.
    double number = header.size() >= protection::keyColumn
                        ? answerValue(header.substr(protection::keyColumn - 1))
                        : 0.0;
    return roundHalfEven(number - protection::headerOffset);
}

std::string decodeProtectedLine(std::string_view line, int fileKey) {
    using namespace protection;
    std::string expanded;
    expanded.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (static_cast<unsigned char>(line[i]) != runMarker) {
            expanded += line[i];
            continue;
        }
        if (line.size() - i < 3) throw EditorError(err::badArgument, ref::decodeProtected);
        int count = static_cast<unsigned char>(line[i + 1]) - runCountBase;
        if (count < 0) throw EditorError(err::badArgument, ref::decodeProtected);
        expanded.append(static_cast<std::size_t>(count), line[i + 2]);
        i += 2;
    }
    for (char& ch : expanded) {
        int code = static_cast<unsigned char>(ch);
        if (code < threshold) continue;
        code -= fileKey;
        if (code < threshold) code += bandSize;
        if (code < threshold || code > 255) throw EditorError(err::badArgument, ref::decodeProtected);
        ch = static_cast<char>(code);
    }
    return expanded;
}

int passwordValue(std::string_view password) {
    std::string_view typed = password.substr(0, lengthWithoutTrailingBlanks(password));
    std::int16_t sum = 0;
    for (char ch : typed) {
        const auto code = static_cast<unsigned char>(upperAscii(ch));
        sum = static_cast<std::int16_t>(sum + code);
    }
    // The 16-bit sum can wrap to a negative value, hence abs. "ab" sums to 65 + 66 = 131, leaves
    // 34 and yields 51; an empty password yields 17.
    return std::abs(sum % protection::passwordModulus) + protection::passwordAddend;
}

}  // namespace okupad
