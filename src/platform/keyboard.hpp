#pragma once
// Keys in the PC form: one character 0-255, or two characters, code 0
// followed by the scan code of an extended key.
#include <chrono>
#include <string>

namespace okupad {

namespace scan {
constexpr char f1 = ';', f2 = '<', f3 = '=', f4 = '>', f5 = '?', f6 = '@', f7 = 'A', f8 = 'B',
               f9 = 'C', f10 = 'D';
constexpr char ctrlF1 = '^', ctrlF2 = '_', ctrlF3 = '`', ctrlF4 = 'a';
constexpr char home = 'G', up = 'H', pgUp = 'I', left = 'K', right = 'M', end = 'O', down = 'P',
               pgDn = 'Q', ins = 'R', del = 'S';
}  // namespace scan

inline std::string extendedKey(char scanCode) { return std::string{'\0', scanCode}; }
inline bool isExtended(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Blocks until a key arrives.
    virtual std::string readKey() = 0;
    // Waits at most `timeout` for a key without taking it; true when one is waiting.
    virtual bool keyWaiting(std::chrono::milliseconds timeout) = 0;
};

}  // namespace okupad
