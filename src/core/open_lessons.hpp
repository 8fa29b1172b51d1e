#pragma once
// Which lesson each running editor of this user has open: a small note per
// editor, by the lesson's resolved path, in the user's runtime directory, so
// that editors in different work directories see each other too.
#include <optional>
#include <string>

#include "platform/files.hpp"

namespace okupad {

struct Editor;

class OpenLessons {
public:
    // Notes the named file as the lesson this editor has open; an empty name
    // withdraws the note. True when another running editor has it open.
    bool open(Editor& ed, const std::string& name);
    // Withdraws this editor's note.
    void close(Editor& ed);
    // Whether a save over the named file asks first: another running editor
    // has it open and no save over it was agreed to since it was opened.
    bool saveAsks(Editor& ed, const std::string& name) const;
    void agreeToSave(const Editor& ed, const std::string& name);

private:
    std::optional<std::string> noteName(Editor& ed) const;
    bool openElsewhere(Editor& ed, const std::string& path) const;

    std::optional<std::string> noted_;   // the note on disk
    std::optional<std::string> agreed_;  // the path a save over was agreed for
};

}  // namespace okupad
