#pragma once
// The markup type byte's values and their names. The traversal search classifies markups by
// this byte and the type is published under its name to the character's variables.

#include <cstdint>

namespace zyn {

/// What a markup is for (its type byte).
enum class MarkupType : uint32_t {
  None = 0,
  LedgeGrab = 1,
  JumpLanding = 2,
  EnemyDropdown = 3,
  Pole = 4,
  VerticalPole = 5,
  HorizontalPole = 6,
  Zipline = 7,
  RailSlide = 8,
  Ladder = 9,
  Water = 10,
  Rope = 11,
  CrouchCover = 12,
  StandingCover = 13,
  Perch = 14,
  BalanceBeam = 15,
  Pillar = 16,
  VehicleJumpTarget = 17,
  ConstrainedGround = 18,
  EdgeStop = 19,
  Max = 20,  // the count of types, not a type of a markup
};

/// The published name of `type`; "Unknown" for any value above the count.
const char* MarkupTypeName(uint32_t type);

}  // namespace zyn
