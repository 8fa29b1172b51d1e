#pragma once
// The editor context: the state record, the document, the screen and the
// platform services, passed explicitly to every operation.
#include <string>

#include "model/document.hpp"
#include "model/editor_state.hpp"
#include "model/undo_history.hpp"
#include "platform/files.hpp"
#include "platform/keyboard.hpp"
#include "platform/processes.hpp"
#include "platform/sound.hpp"
#include "platform/console.hpp"
#include "core/journal.hpp"
#include "core/open_lessons.hpp"
#include "core/screen_picture.hpp"
#include "core/typed_row.hpp"

namespace okupad {

struct Editor {
    Editor(Console& console, Keyboard& keyboard, Files& files, Processes& processes,
           Sound& sound, std::string commandLine = {});

    EditorState state;
    Document doc;
    TypedRow typedRow;
    ScreenPicture picture;
    UndoHistory history;
    Journal journal;
    OpenLessons openLessons;
    Console& console;
    Keyboard& keyboard;
    Files& files;
    Processes& processes;
    Sound& sound;
    std::string commandLine;  // leading blanks removed, a-z upper-cased
    // The step that is running, reported when a failure carries no reference.
    int step = 0;
};

// The console's colours become the text's or the marked block's.
void useTextColours(Editor& ed);
void useMarkColours(Editor& ed);

}  // namespace okupad
