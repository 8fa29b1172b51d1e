#pragma once
// Paragraph fill: the text from the cursor line to the end of its paragraph
// is joined and cut again into lines that fill the line length.
#include <string>
#include <vector>

#include "core/editor.hpp"
#include "core/resume_point.hpp"

namespace okupad {

struct FilledParagraph {
    int start = 0;  // first line taken
    int stop = 0;   // first line after the paragraph
    std::vector<std::string> lines;
};

// Collects and refills the paragraph that begins at line `start`, without
// changing the document.
FilledParagraph fillParagraph(const Document& doc, int start, int lineLength, int leftMargin);

ResumePoint fillCommand(Editor& ed);  // CTRL-F

}  // namespace okupad
