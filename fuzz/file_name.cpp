// Any answer to the save prompt's file name: the name rules, then a save
// under that name and a load of it by name from the chooser.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/lesson_format.hpp"
#include "support/fuzz_editor.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = okupad::fuzz::promptText(std::string_view(reinterpret_cast<const char*>(data), size));

    const std::string withExtension = okupad::withDefaultExtension(name);
    OKUPAD_FUZZ_CHECK(okupad::hasExtension(withExtension));
    OKUPAD_FUZZ_CHECK(withExtension.starts_with(name));
    const std::string backup = okupad::backupName(withExtension);
    OKUPAD_FUZZ_CHECK(backup.ends_with(".BAK") && okupad::hasExtension(backup));
    OKUPAD_FUZZ_CHECK(okupad::inWorkDirectory("", name) == name);
    okupad::checkFileName(name);

    // F7 with the name, Return, and Yes when it exists; then F5, "Enter by
    // name" (the third choice of an empty list) and the name again.
    const std::string keys = "Saved text" + std::string("\0A", 2) + name + "\rRY" + std::string("\0?", 2) +
                             "2\r" + name + "\rY\r";
    okupad::fuzz::FuzzEditor editor(keys);
    editor.run();
    return 0;
}
