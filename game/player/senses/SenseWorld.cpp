/*
 * Hands out the slot through which the sense world is reached, starting on a least world whose
 * condition tests pass only for two kinds.
 */
#include "game/player/senses/SenseWorld.h"

namespace zyn {

bool LeastSenseWorld::TestCondition(int32_t kind, float, Instance&, Instance&, const Vector3&) {
  constexpr int32_t kNotBlockedNpc = 19;
  constexpr int32_t kNoAiCheck = 20;
  return kind == kNotBlockedNpc || kind == kNoAiCheck;
}

ServiceSlot<SenseWorld>& SenseWorldSlot() {
  static LeastSenseWorld least;
  static ServiceSlot<SenseWorld> slot(least);
  return slot;
}

}  // namespace zyn
