/*
 * Maps the mask number stored in a probe definition to the collision bits its query tests.
 */
#include "game/shell/probes/ProbeDefinition.h"

namespace zyn {

namespace {

constexpr uint32_t kProbeMasks[] = {
    0x3,        0x05241883, 0x01241083, 0x34245881, 0xC7241B83, 0xC7341B83, 0xC7A41B83, 0x002418C7, 0x47,
    0x052418C7, 0x0024108B, 0xC7A41B8B, 0x442411C3, 0x00010003, 0x00361087, 0x20000041, 0x040418C3, 0x002618C7,
    0x04000041, 0x209,      0x241,      0x04000009, 0x04000241, 0x04000209, 0xC3A41983,
};
constexpr int32_t kProbeMaskCount = static_cast<int32_t>(sizeof(kProbeMasks) / sizeof(kProbeMasks[0]));
// The header promises numbers 0 to 24, so an added or dropped entry stops the build here.
static_assert(kProbeMaskCount == 25);

}  // namespace

uint32_t ProbeCollisionMask(int32_t number) {
  // The sign is tested first, so a negative number never indexes the table.
  return number >= 0 && number < kProbeMaskCount ? kProbeMasks[number] : 0;
}

}  // namespace zyn
