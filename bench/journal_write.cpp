// Times the recovery journal's write of a lesson as the editor makes it while
// the author pauses: the whole text into a new file that replaces the last.
//
//     okupad-journal-bench LESSON.OKU WORK-DIRECTORY [ROUNDS]
//
// Prints the median and the longest write in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/journal.hpp"
#include "platform/dos_error.hpp"
#include "platform/posix_files.hpp"

int main(int argc, char** argv) {
    using namespace okupad;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LESSON WORK-DIRECTORY [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 50;
    PosixFiles files;
    try {
        JournalRecord record;
        record.processId = files.processId();
        record.documentName = "LESSON.OKU";
        const FileHandle lesson = files.open(argv[1], FileMode::read);
        while (!files.atEnd(lesson)) record.lines.push_back(files.readLine(lesson));
        files.close(lesson);

        const std::string name = journalName(std::string(argv[2]) + "/", files.processId());
        std::vector<double> took;
        for (int i = 0; i < rounds; ++i) {
            record.writtenAt = static_cast<std::int64_t>(std::time(nullptr));
            const auto start = std::chrono::steady_clock::now();
            writeJournalFile(files, name, record);
            took.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        files.remove(name);
        std::sort(took.begin(), took.end());
        std::printf("%zu lines: median %.3f ms, longest %.3f ms\n", record.lines.size(), took[took.size() / 2],
                    took.back());
    } catch (const DosError& e) {
        std::fprintf(stderr, "okupad-journal-bench: error %d\n", e.code());
        return 1;
    }
}
