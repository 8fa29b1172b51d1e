#include "app/key_map.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "model/editor_state.hpp"
#include "support/pc_key_print.hpp"

namespace okupad {
namespace {

// A key listed twice would never reach its second command.
TEST(KeyMap, EveryKeyHasOneNamedCommand) {
    std::set<std::string_view> names;
    for (const KeyBinding& binding : keyMap()) {
        SCOPED_TRACE(testing::PrintToString(binding.key));
        EXPECT_FALSE(binding.name.empty());
        EXPECT_TRUE(names.insert(binding.name).second) << binding.name;
        EXPECT_NE(binding.handler, nullptr);
        // Compares addresses, so when two entries share a key, at least one of them fails.
        EXPECT_EQ(bindingOf(binding.key), &binding);
    }
}

TEST(KeyMap, KeysWithoutACommandFindNone) {
    for (PcKey key : {PcKey::character('a'), key::ctrl('B'), PcKey::character(0), PcKey::extended(16), PcKey::extended(1)})
        EXPECT_EQ(bindingOf(key), nullptr) << testing::PrintToString(key);
}

// A click anywhere on a label of the menu rows runs its key; a click
// between labels, or on text that names no key, runs nothing.
TEST(MenuLabels, NameTheirKeysWhereverTheyAreClicked) {
    const auto texts = initialMenuTexts();
    struct Case {
        int text;                // menu text 1..6
        std::string_view label;  // clicked on its first and on its last character
        std::optional<PcKey> key;
    };
    const Case cases[] = {
        {1, "Esc-End", key::esc},      {1, "F1-Help", key::f1},        {1, "7-Exit/Save", key::f7},
        {1, "10-Copy", key::f10},      {2, "A-UPPER", key::ctrl('A')}, {2, "D-Del to End", key::ctrl('D')},
        {3, "S-Search", key::ctrl('S')}, {4, "^F3-Top of file", key::ctrlF3}, {4, "^G Begin program", key::ctrl('G')},
        {6, "CTRL-K", std::nullopt},   {6, "OKUPAD 2.11", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string& text = texts[static_cast<std::size_t>(c.text - 1)];
        const std::size_t at = text.find(c.label);
        ASSERT_NE(at, std::string::npos) << c.label;
        SCOPED_TRACE(std::string(c.label));
        const int first = static_cast<int>(at) + 1;
        const int last = first + static_cast<int>(c.label.size()) - 1;
        EXPECT_EQ(menuLabelKey(text, first), c.key);
        EXPECT_EQ(menuLabelKey(text, last), c.key);
    }
    const std::string& row1 = texts[0];
    EXPECT_EQ(menuLabelKey(row1, static_cast<int>(row1.find(" 3-Top")) + 1), std::nullopt) << "the blank between labels";
    EXPECT_EQ(menuLabelKey(row1, 0), std::nullopt);
    EXPECT_EQ(menuLabelKey(row1, 81), std::nullopt);
}

}  // namespace
}  // namespace okupad
