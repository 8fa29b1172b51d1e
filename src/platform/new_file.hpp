#pragma once
// A file being written that takes its name only once it is finished.
#include <optional>
#include <string>

#include "platform/files.hpp"

namespace okupad {

class NewFile {
public:
    NewFile(Files& files, const std::string& name);
    ~NewFile();  // unfinished: the name keeps what it held
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    void writeLine(const std::string& text);
    void finish();

private:
    Files& files_;
    std::optional<FileHandle> file_;
};

}  // namespace okupad
