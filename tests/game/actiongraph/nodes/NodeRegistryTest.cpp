#include <gtest/gtest.h>

#include "game/actiongraph/NodeTypeRegistry.h"

namespace nodetest {
namespace {

// Every node type of the families with the bytes of data record it reads; node issues that
// add families extend the table.
struct Registered {
  int32_t id;
  uint32_t dataBytes;
};

constexpr Registered kRegistered[] = {
    // Start, trigger and game control.
    {325, 2}, {309, 3}, {320, 1}, {328, 2}, {48, 1}, {532, 1}, {319, 4}, {304, 4}, {567, 0}, {308, 9},
    {307, 9}, {49, 0}, {50, 8}, {199, 8},
    // Time, log and platform.
    {569, 1}, {529, 7}, {530, 8}, {531, 18}, {310, 0}, {568, 0}, {200, 0}, {201, 12}, {202, 40},
    // Flow and logic.
    {203, 5}, {204, 2}, {206, 1}, {207, 1}, {208, 0}, {209, 5}, {211, 4}, {213, 0}, {214, 0}, {215, 2},
    {330, 2}, {317, 0}, {327, 2}, {326, 14},
    // Math values, arithmetic, comparisons, conversions and vectors.
    {235, 5}, {236, 5}, {234, 4}, {217, 5}, {218, 5}, {219, 10}, {237, 10}, {221, 16}, {224, 10}, {223, 10},
    {225, 14}, {222, 13}, {226, 12}, {227, 16}, {233, 12}, {52, 76}, {239, 13}, {541, 13}, {542, 13},
    {533, 25}, {540, 25}, {538, 17}, {535, 25}, {534, 25}, {536, 13}, {537, 13}, {539, 13},
    // Counters, random values and noise.
    {238, 35}, {230, 10}, {229, 12}, {232, 12}, {220, 24}, {231, 8}, {228, 12},
    // Data.
    {41, 8}, {43, 8}, {42, 4}, {524, 5}, {525, 5}, {523, 8}, {522, 9}, {526, 4}, {311, 20}, {322, 20},
    {323, 20}, {305, 12}, {315, 28},
    // Interpolation and boolean logic.
    {288, 153}, {289, 153}, {287, 153}, {290, 169}, {291, 5}, {212, 1}, {210, 1}, {205, 4}, {216, 4},
    // Scriptable, instance, object and intro nodes.
    {565, 36}, {91, 36}, {93, 36}, {92, 48}, {94, 40}, {196, 16}, {197, 20}, {191, 36},
    // Script bridge.
    {519, 8}, {520, 8}, {521, 8},
    // Instance transforms.
    {120, 20}, {161, 35}, {121, 16}, {122, 4}, {123, 33}, {104, 20}, {174, 40}, {177, 24}, {178, 24},
    {179, 8}, {180, 8}, {119, 4},
    // Instance lifecycle.
    {133, 8}, {176, 8}, {109, 8}, {164, 4}, {144, 4},
    // Instance identity and queries.
    {136, 6}, {129, 8}, {125, 4}, {97, 8}, {165, 16}, {106, 5}, {108, 5}, {175, 4}, {422, 4}, {137, 14},
    {138, 4}, {139, 4}, {153, 0}, {154, 0}, {155, 0}, {159, 1}, {160, 4}, {126, 8}, {128, 8}, {96, 20},
    {100, 21}, {142, 9},
    // Intro panels.
    {192, 8}, {193, 8},
    // More instance nodes.
    {124, 4}, {103, 20}, {131, 16}, {188, 4}, {95, 56},
    // Instance components: flag, collision switches, planner obstacle.
    {113, 16}, {101, 8}, {102, 12}, {151, 9}, {112, 12},
    // Health, damage and health states.
    {90, 52}, {134, 24}, {105, 29},
    // Anim goals.
    {141, 20}, {98, 21},
    // Keyframe animation and parameter vectors.
    {152, 20}, {99, 38},
    // Fire.
    {115, 37}, {116, 4}, {117, 36},
    // Consumables and markups.
    {187, 16}, {292, 8}, {107, 16},
    // Outfits and senses.
    {149, 8}, {150, 16}, {166, 20},
    // Projectiles.
    {475, 4}, {473, 8},
    // Network authority, synchronisation, platforms and events.
    {157, 4}, {158, 4}, {183, 4}, {184, 8}, {127, 12}, {156, 12},
    // Models, draw groups, cloth, material swaps and shader parameters.
    {168, 8}, {110, 17}, {171, 8}, {172, 4}, {145, 8}, {146, 8}, {167, 24}, {114, 4},
    // Player screen places and sight.
    {130, 37}, {189, 12}, {143, 12},
    // Players' senses.
    {173, 16},
    // Players near an instance, by team.
    {132, 25},
    // Hiding and showing.
    {135, 11},
    // Match rules, rounds, scores and stations.
    {65, 8}, {554, 0}, {556, 4}, {557, 0}, {558, 9}, {559, 0}, {561, 0}, {562, 0}, {563, 0},
    // Collectibles, loot, bonus content and the collectible viewer.
    {373, 9}, {374, 20}, {375, 12}, {376, 10}, {377, 10}, {483, 16},
    // Experience, adrenaline, health bonus, level-ups and traits.
    {185, 8}, {186, 8}, {547, 6}, {548, 9}, {549, 12}, {550, 8}, {551, 4}, {552, 0},
};

TEST(NodeRegistryTest, EveryFamilyTypeIsRegisteredWithTheRecordItReads) {
  for (const Registered& entry : kRegistered) {
    SCOPED_TRACE(entry.id);
    const zyn::NodeTypeEntry* found = zyn::FindNodeType(entry.id);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found->factory, nullptr);
    EXPECT_EQ(found->dataBytes, entry.dataBytes);
    EXPECT_GT(found->size, 0u);
    EXPECT_EQ(found->size % 16, 0u);
  }
}

}  // namespace
}  // namespace nodetest
