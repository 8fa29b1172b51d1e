#pragma once
// Failures that abandon a command and reach the general error recovery.
#include <string>

#include "platform/dos_error.hpp"

namespace okupad {

// A DOS error code with the step that failed (reference 0 = not known where
// it was raised; the main loop then supplies the running command's step).
class EditorError : public DosError {
public:
    EditorError(int code, int reference, const std::string& what = {})
        : DosError(code, what), reference_(reference) {}
    int reference() const { return reference_; }

private:
    int reference_;
};

// The step an error carries, or `running` (the step that was running) when
// it carries none, as the platform's errors never do.
inline int referenceOf(const DosError& error, int running) {
    const auto* editorError = dynamic_cast<const EditorError*>(&error);
    int reference = editorError != nullptr ? editorError->reference() : 0;
    return reference != 0 ? reference : running;
}

}  // namespace okupad
