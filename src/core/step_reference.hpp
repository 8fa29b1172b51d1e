#pragma once
// The step that is running, reported by the error recovery for a failure
// that carries no reference of its own.
#include <exception>

#include "core/editor.hpp"

namespace okupad {

// Names the running step for as long as it lives. When the scope ends
// normally the step before it comes back; a failure leaves its step in place
// for the error recovery that catches it further out.
class StepReference {
public:
    StepReference(Editor& ed, int reference)
        : ed_(ed), previous_(ed.step), exceptionsBefore_(std::uncaught_exceptions()) {
        ed.step = reference;
    }
    ~StepReference() {
        if (std::uncaught_exceptions() == exceptionsBefore_) ed_.step = previous_;
    }
    StepReference(const StepReference&) = delete;
    StepReference& operator=(const StepReference&) = delete;

    // The next step of the same operation.
    void next(int reference) { ed_.step = reference; }

private:
    Editor& ed_;
    int previous_;
    int exceptionsBefore_;
};

}  // namespace okupad
