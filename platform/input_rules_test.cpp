#include "platform/input_rules.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

TEST(ControlChar, KeysThatTypeACharacter) {
    struct Case {
        int key, mods, want;
    } cases[] = {
        {vk::Back, 0, 8},
        {vk::Tab, 0, 9},
        {vk::Return, 0, 13},
        {vk::Escape, 0, 27},
        {'A', kModCtrl, 1},
        {'Z', kModCtrl, 26},
        {'V', kModCtrl | kModShift, 22},
        {'A', 0, 0},
        {'A', kModCtrl | kModAlt, 0},
        {vk::Left, kModCtrl, 0},
        {'1', kModCtrl, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ControlCharFor(c.key, c.mods), c.want) << c.key;
}
