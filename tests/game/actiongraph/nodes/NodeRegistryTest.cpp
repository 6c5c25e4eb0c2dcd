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
    // Effect sequences.
    {118, 64},
    // Consumables and markups.
    {187, 16}, {292, 8}, {107, 16},
    // Outfits and senses.
    {149, 8}, {150, 16}, {166, 20},
    // State-control conditions and properties.
    {169, 28}, {170, 12},
    // Projectiles.
    {475, 4}, {473, 8},
    // Network authority, synchronisation, platforms and events.
    {157, 4}, {158, 4}, {183, 4}, {184, 8}, {127, 12}, {156, 12},
    // Models, draw groups, cloth, material swaps, shader parameters and dynamic lights.
    {168, 8}, {110, 17}, {171, 8}, {172, 4}, {145, 8}, {146, 8}, {167, 24}, {114, 4}, {111, 20},
    // Player screen places and sight.
    {130, 37}, {189, 12}, {143, 12},
    // Players' senses.
    {173, 16},
    // Players near an instance, by team.
    {132, 25},
    // Hiding and showing.
    {135, 11},
    // Messages between graphs and from contacts, pushes and damage.
    {296, 13}, {462, 0}, {295, 16}, {300, 8}, {297, 5}, {299, 5}, {298, 28},
    // Joints of composites.
    {435, 15}, {437, 8}, {460, 12}, {464, 16}, {447, 16}, {442, 16}, {448, 8}, {443, 8}, {446, 8}, {441, 8},
    {466, 16}, {465, 16},
    // Components of objects.
    {450, 8}, {444, 12}, {440, 8}, {449, 8},
    // Interactions and advertisements.
    {456, 8}, {430, 8}, {454, 12}, {455, 12}, {445, 16}, {431, 12}, {432, 12}, {458, 8}, {459, 8}, {429, 8},
    {457, 12}, {427, 8}, {428, 8},
    // Players: who they are, their queries and what is done to them.
    {350, 5}, {353, 8}, {364, 8}, {354, 36}, {366, 5}, {367, 12}, {369, 0}, {370, 8}, {378, 12}, {566, 12},
    {358, 12}, {356, 4}, {357, 4}, {363, 13}, {380, 24}, {486, 2}, {484, 0}, {365, 20}, {195, 8}, {372, 24}, {362, 26}, {352, 20}, {360, 12},
    // Players' reticle target, physical double, instinct mode, respawn and scripted look-at.
    {72, 4}, {359, 8}, {361, 4}, {355, 24}, {371, 56}, {368, 8},
    {349, 20},
    // Players in a match: the VIP, spawns on friends, finisher and revive partners.
    {379, 12}, {381, 4}, {382, 4}, {383, 4},
    // Cameras, camera views and camera, shake, spline and cinematic ids.
    {29, 176}, {31, 73}, {38, 72}, {35, 32}, {36, 8}, {33, 8}, {34, 9}, {32, 20}, {329, 1056}, {37, 28},
    {28, 4}, {487, 4}, {30, 6}, {40, 6}, {39, 8},
    // Colours, terrain groups and debug arrows.
    {44, 8}, {46, 20}, {45, 4}, {324, 4}, {286, 6}, {47, 36},
    // Pads, input actions and action types, pad shock and menu states.
    {312, 12}, {79, 14}, {88, 23}, {77, 16}, {86, 0}, {321, 12}, {85, 12}, {87, 23}, {89, 16}, {84, 28},
    {82, 20}, {83, 12}, {81, 8}, {80, 16}, {78, 12}, {313, 28}, {314, 28}, {515, 12}, {516, 8},
    // Physics: bodies, gravity, probes and joints.
    {333, 4}, {335, 16}, {332, 38}, {336, 8}, {337, 36}, {341, 52}, {342, 8}, {343, 13}, {344, 12},
    {345, 12}, {346, 8}, {347, 12}, {348, 16}, {388, 128}, {339, 16}, {340, 25}, {338, 36}, {334, 4},
    // Object ids, armour, damage parts, destruct and the message receiver's ports.
    {452, 13}, {453, 13}, {331, 4}, {433, 28}, {436, 24}, {438, 8}, {439, 8}, {461, 0}, {471, 0}, {451, 8}, {463, 8},
    // Object transitions.
    {470, 28}, {434, 44}, {467, 4},
    // Spawns, squibs, object sounds and projectile states.
    {488, 20}, {489, 108}, {490, 108}, {468, 4}, {469, 8}, {472, 8},
    // World units, their elements, unit markups and lighting.
    {414, 5}, {423, 3}, {424, 8}, {425, 8}, {426, 2}, {417, 18}, {418, 6}, {419, 6}, {420, 4}, {421, 6},
    {293, 9}, {416, 24}, {413, 25}, {198, 44},
    // Graphics overrides, the hair profile, wind and the sound mix.
    {476, 24}, {477, 20}, {478, 20}, {480, 24}, {479, 0}, {485, 8}, {56, 40}, {55, 12}, {57, 52}, {390, 24}, {391, 4},
    {53, 60}, {54, 24}, {517, 8}, {294, 12}, {389, 172}, {392, 12}, {393, 24}, {396, 4}, {397, 14}, {399, 9}, {394, 28}, {395, 6}, {398, 68}, {400, 68}, {401, 4}, {402, 17},
    // Cover points, spawn points and navigation elements.
    {408, 48}, {409, 9}, {410, 6}, {412, 16}, {415, 16}, {411, 17},
    // Inventories.
    {351, 50},
    // Adrenaline, reticule, forced celebrations, owner notices, material and model swaps,
    // markup use, interactive sequences.
    {181, 4}, {182, 4}, {190, 8}, {474, 13}, {162, 6}, {147, 12}, {148, 8}, {140, 4},
    {194, 40},
    // Match rules, rounds, scores and stations.
    {65, 8}, {554, 0}, {556, 4}, {557, 0}, {558, 9}, {559, 0}, {561, 0}, {562, 0}, {563, 0},
    // Collectibles, loot, bonus content, the collectible viewer and the collectible rewards.
    {373, 9}, {374, 20}, {375, 12}, {376, 10}, {377, 10}, {483, 16}, {384, 64}, {385, 9}, {386, 20}, {387, 4},
    // Experience, adrenaline, health bonus, level-ups and traits.
    {185, 8}, {186, 8}, {547, 6}, {548, 9}, {549, 12}, {550, 8}, {551, 4}, {552, 0},
    // The rules' instances and markers, overridable rule values, weapon loadouts and magazines.
    {59, 9}, {60, 9}, {560, 8}, {543, 16}, {544, 16}, {545, 12}, {546, 8}, {481, 4}, {482, 0},
    {301, 4}, {302, 4}, {303, 8}, {527, 28}, {528, 8}, {503, 36}, {66, 60},
    // The NPC planner's goal check and start.
    {262, 8}, {263, 0},
    // The battle conductor's intensity.
    {21, 20}, {22, 8}, {23, 4}, {24, 4},
    // The NPC setting nodes: planner goals, actions and settings; behaviour switches; movement
    // and senses; team, group and corpses.
    {247, 16}, {248, 16}, {271, 12}, {240, 8}, {246, 4}, {249, 9}, {250, 9}, {251, 16}, {252, 20},
    {261, 9}, {265, 12}, {266, 13}, {284, 8}, {256, 12}, {270, 48}, {275, 12}, {276, 57}, {277, 20},
    {242, 24}, {257, 8}, {279, 12},
    // The NPC queries and status reports.
    {254, 5}, {255, 4}, {259, 12}, {260, 4}, {282, 16}, {258, 8}, {281, 12},
    // The NPC commands: targets, waypoints, guard and cover, threats and help, despawn, held
    // objects and puppet mode.
    {253, 14}, {267, 17}, {268, 13}, {269, 14}, {273, 24}, {278, 29}, {272, 44}, {274, 17}, {280, 28},
    {241, 13}, {283, 44}, {243, 96}, {244, 21}, {245, 8}, {264, 32}, {285, 40},
    // The battle conductor: settings and switches, status, spawns, individuals, awareness,
    // stimuli, cover, suppression; NPC generators, spawn and hunt managers; squads.
    {1, 8}, {7, 0}, {8, 0}, {14, 0}, {15, 8}, {16, 0}, {20, 16}, {25, 4}, {26, 8}, {2, 17}, {3, 60}, {4, 28},
    {5, 24}, {6, 13}, {9, 17}, {10, 14}, {12, 10}, {17, 10}, {11, 9}, {19, 28}, {27, 24}, {13, 53}, {18, 16},
    {67, 32}, {68, 13}, {69, 8}, {70, 8}, {71, 20}, {403, 24}, {73, 12}, {74, 12}, {75, 25}, {76, 12},
    {404, 16}, {405, 8}, {406, 8}, {407, 12},
    // Objectives, the rules' self-revive limit, progression ranks and mode, noticeable actions.
    {61, 20}, {62, 32}, {63, 184}, {58, 0}, {553, 8}, {555, 4}, {64, 16},
    // Action prompts, yes-or-no questions, camp data, map ratios, indicators and text prompts.
    {498, 20}, {508, 20}, {514, 4}, {504, 16}, {505, 16}, {513, 36}, {570, 4}, {318, 16}, {506, 24}, {507, 16},
    // Flash movies: made, placed, called, configured; layers, HUD movies, images; full-screen movies.
    {491, 484}, {492, 88}, {493, 8}, {494, 24}, {495, 96}, {496, 90}, {497, 24}, {499, 5}, {500, 4}, {501, 4},
    {502, 28}, {509, 12}, {510, 8}, {511, 28}, {512, 8}, {316, 9}, {51, 0},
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
