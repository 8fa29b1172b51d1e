#pragma once
// Where rescued text goes and where it waits: file2.BUF in the work
// directory, else in the current directory, else in $HOME; a rescue never
// replaces another, so a later one takes a numbered name beside it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.hpp"

namespace okupad {

// The directories a rescue is tried in, in order, each as a prefix for a
// file name ("" for the current directory); no directory twice.
std::vector<std::string> rescueDirectories(const Files& files, const std::string& workDirectory);
// The names a rescue may take in one directory, in order: file2.BUF, then
// file2-2.BUF to file2-99.BUF.
std::vector<std::string> rescueNames(const std::string& directory);
// A rescue file that holds text: a regular file of its own (a link at that
// name is not one the editor made), not empty.
bool isWaitingRescue(Files& files, const std::string& name);
// Every rescue waiting in the work directory, the current directory and
// $HOME, in that order.
std::vector<std::string> waitingRescues(Files& files, const std::string& workDirectory);
// The first name in the directory that a new rescue may take: one holding
// no rescue, or one `mayReplace` allows; nothing when every name is taken.
std::optional<std::string> freeRescueName(Files& files, const std::string& directory,
                                          const std::function<bool(const std::string&)>& mayReplace);

}  // namespace okupad
