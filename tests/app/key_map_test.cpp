/*
 * Checks the key table in both directions: each entry has a name of its own, a handler and a key
 * that leads back to it, and keys outside the table lead nowhere.
 */
#include "app/key_map.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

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

}  // namespace
}  // namespace okupad
