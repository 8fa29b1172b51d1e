#pragma once
// Outside programs: commands run through the shell, the interactive shell and
// the program that replaces the editor. Failures to start throw DosError.
#include <map>
#include <string>

namespace okupad {

// Variables set for a program, over the editor's own environment.
using Environment = std::map<std::string, std::string>;

class Processes {
public:
    virtual ~Processes() = default;
    // Runs a command line through /bin/sh and waits for it.
    virtual void runCommand(const std::string& commandLine) = 0;
    // Runs $SHELL (else /bin/sh) interactively and waits until the user leaves it.
    virtual void runShell() = 0;
    // Starts `program` (found on PATH) in place of the editor, with the
    // variables of `settings` in its environment; returns only by throwing
    // when it cannot be started.
    virtual void replaceWith(const std::string& program, const Environment& settings) = 0;
    // True when an executable `program` is found on PATH.
    virtual bool onPath(const std::string& program) = 0;
};

}  // namespace okupad
