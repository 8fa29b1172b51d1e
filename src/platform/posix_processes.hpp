#pragma once
#include <string>

#include "platform/processes.hpp"
#include "platform/terminal.hpp"

namespace okupad {

// Hands the terminal over while another program runs. Errors: a program or
// command that cannot be found 53, not executable 70, no process to run it
// in 7 or 67.
class PosixProcesses : public Processes {
public:
    explicit PosixProcesses(Terminal& terminal) : terminal_(terminal) {}
    void runCommand(const std::string& commandLine) override;
    void runShell() override;
    void replaceWith(const std::string& program, const Environment& settings) override;
    bool onPath(const std::string& program) override;

private:
    Terminal& terminal_;
};

}  // namespace okupad
