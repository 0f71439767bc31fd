// The sequences that saved files, deals and tests depend on, pinned by their first values: a change to any
// generator fails here first.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/random/main_random.h"
#include "engine/random/random_source.h"

namespace {

struct Pinned {
    const char* generator;
    uint32_t seed;
    std::vector<int> first;
};

std::vector<int> FirstValues(const std::string& generator, uint32_t seed, size_t n) {
    std::vector<int> out;
    if (generator == "lcg") {
        LcgRandomSource r(seed);
        while (out.size() < n) out.push_back(r.Next());
    } else if (generator == "classic") {
        ClassicRandomSource r(seed);
        while (out.size() < n) out.push_back(r.Next());
    } else if (generator == "melody") {
        CongruentialRandomSource<1103515245u, 12345u, 16, 16> r(seed);
        while (out.size() < n) out.push_back(r.Next());
    } else if (generator == "speckle") {
        CongruentialRandomSource<1664525u, 1013904223u, 8, 24> r(seed);
        while (out.size() < n) out.push_back(r.Next());
    } else {
        SeedMainRandom(seed);
        while (out.size() < n) out.push_back(MainRandom().Next());
    }
    return out;
}

TEST(RandomSequences, FirstValuesArePinned) {
    const Pinned cases[] = {
        // Tests', benches' and fuzzers' repeatable deals.
        {"lcg", 0, {0, 21468, 9988, 22117, 3498, 16927}},
        {"lcg", 1, {16838, 5758, 10113, 17515, 31051, 5627}},
        {"lcg", 7, {19564, 9806, 10868, 22674, 32531, 3365}},
        {"lcg", 1234, {3558, 1960, 1307, 12725, 23832, 32319}},
        {"lcg", 4294967295u, {15929, 4409, 9862, 26718, 8713, 28226}},
        // The music thread's picks.
        {"classic", 0, {38, 7719, 21238, 2437, 8855, 11797}},
        {"classic", 1, {41, 18467, 6334, 26500, 19169, 15724}},
        {"classic", 7, {61, 17422, 15215, 7040, 15521, 6516}},
        {"classic", 1234, {4068, 213, 12761, 8758, 23056, 7717}},
        {"classic", 4294967295u, {35, 29739, 3374, 11141, 31308, 7870}},
        // The data builder's melodies and stone speckle (tools/assetgen), whose output is the game's data.
        {"melody", 0, {0, 54236, 42756, 54885, 3498, 49695}},
        {"melody", 1234, {3558, 1960, 1307, 12725, 56600, 65087}},
        {"melody", 4294967295u, {48697, 4409, 9862, 59486, 8713, 60994}},
        {"speckle", 0, {3960563, 4673577, 13749494, 11204947, 6443749, 10432198}},
        {"speckle", 1234, {11984094, 3473103, 12575225, 5805964, 13479477, 4983126}},
        {"speckle", 4294967295u, {3954061, 3151820, 2261996, 10583915, 12039516, 14664907}},
#if !defined(_WIN32)
        // The main thread's sequence (deals, counters' start frames, the cipher's filler): each platform's C
        // library rand(), the GNU one here.
        {"main", 0, {1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335}},
        {"main", 1, {1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335}},
        {"main", 7, {1045618677, 1863967299, 1272579899, 461085871, 21961325, 1105564443}},
        {"main", 1234, {479142414, 465566339, 961126155, 1057886067, 1222702060, 1017450741}},
        {"main", 4294967295u, {254925627, 1205188300, 366127624, 1401405153, 76053476, 1604170158}},
#endif
    };
    for (const Pinned& c : cases)
        EXPECT_EQ(FirstValues(c.generator, c.seed, c.first.size()), c.first) << c.generator << " " << c.seed;
#if defined(_WIN32)
    // The Windows runtime's rand() is the classic generator.
    for (const uint32_t seed : {0u, 1u, 7u, 1234u, 4294967295u})
        EXPECT_EQ(FirstValues("main", seed, 6), FirstValues("classic", seed, 6)) << seed;
#endif
}

TEST(RandomSequences, ReseedingWithTheSeedInForceKeepsTheSequence) {
    RandomSource& r = MainRandom();
    SeedMainRandom(1234);
    const int a = r.Next();
    SeedMainRandom(1234);
    const int b = r.Next();
    SeedMainRandom(1234 + 1);
    SeedMainRandom(1234);
    EXPECT_EQ(r.Next(), a);
    SeedMainRandom(1);
    SeedMainRandom(1234);
    r.Next();
    EXPECT_EQ(b, r.Next());
}

}  // namespace
