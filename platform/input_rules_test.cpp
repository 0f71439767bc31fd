/*
 * Checks both input rules against tables of key, modifiers or NumLock state, and the expected
 * code, so the same cases hold on every back end.
 */
#include "platform/input_rules.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

// Shift does not change a Ctrl+letter, while Alt with Ctrl and keys outside 'A'..'Z' give 0.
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

// The expected codes are those in keys.h: 37 Left, 39 Right, 38 Up, 40 Down, 36 Home, 35 End, 33
// Prior, 34 Next, 45 Insert, 46 Delete and 12 Clear.
TEST(KeypadKey, NumLockOffGivesTheNavigationKeysWindowsSends) {
    struct Case {
        int key;
        bool numLock;
        int want;
    } cases[] = {
        {vk::Numpad0 + 4, false, 37},
        {vk::Numpad0 + 6, false, 39},
        {vk::Numpad0 + 8, false, 38},
        {vk::Numpad0 + 2, false, 40},
        {vk::Numpad0 + 7, false, 36},
        {vk::Numpad0 + 1, false, 35},
        {vk::Numpad0 + 9, false, 33},
        {vk::Numpad0 + 3, false, 34},
        {vk::Numpad0, false, 45},
        {vk::Decimal, false, 46},
        {vk::Numpad0 + 5, false, 12},
        // NumLock on: the digits stay digits.
        {vk::Numpad0, true, 0x60},
        {vk::Numpad0 + 9, true, 0x69},
        {vk::Decimal, true, 0x6E},
        // Keys that are no keypad digit pass either way.
        {vk::Multiply, false, vk::Multiply},
        {vk::Return, false, vk::Return},
        {'4', false, '4'},
        {vk::Left, false, vk::Left},
        {vk::Divide, true, vk::Divide},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::KeypadKeyFor(c.key, c.numLock), c.want) << c.key << " numlock " << c.numLock;
}
