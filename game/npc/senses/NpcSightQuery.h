#pragma once
// One sight test from an NPC towards a target: its range, what it found and where. The NPC's
// senses fill one per test and read the result flags and hits back.
//
//   NpcSightQuery query;
//   query.Init(npc.instance, target);

#include <cstdint>

class NpcComponent;

namespace zyn {
class Instance;
}

struct NpcSightQuery {
  /// The result flag that outlives a new test (the rest are cleared).
  static constexpr uint32_t kKeptResultFlag = 0x80;
  /// The range a new test looks.
  static constexpr float kDefaultRange = 150.0f;

  float range = kDefaultRange;
  uint32_t resultFlags = 0;
  zyn::Instance* npcInstance = nullptr;
  zyn::Instance* target = nullptr;
  NpcComponent* npc = nullptr;  ///< the NPC instance's component (null for none)
  zyn::Instance* hitInstance = nullptr;
  const void* hitObject = nullptr;
  int32_t hitIndex = -1;

  /// A new test from the NPC's instance towards the target.
  void Init(zyn::Instance* from, zyn::Instance* towards);
};
