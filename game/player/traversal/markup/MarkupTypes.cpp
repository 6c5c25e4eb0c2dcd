#include "game/player/traversal/markup/MarkupTypes.h"

#include <array>

namespace zyn {

namespace {

// Indexed by type value; the last entry names the count itself.
constexpr std::array<const char*, static_cast<uint32_t>(MarkupType::Max) + 1> kMarkupTypeNames = {
    "None",        "LedgeGrab",     "JumpLanding", "EnemyDropdown",   "Pole",
    "VerticalPole", "HorizontalPole", "Zipline",   "RailSlide",       "Ladder",
    "Water",       "Rope",          "Crouch Cover", "Standing Cover", "Perch",
    "BalanceBeam", "Pillar",        "VehicleJumpTarget", "ConstrainedGround", "EdgeStop",
    "MarkupType_Max",
};

}  // namespace

const char* MarkupTypeName(uint32_t type) {
  return type < kMarkupTypeNames.size() ? kMarkupTypeNames[type] : "Unknown";
}

}  // namespace zyn
