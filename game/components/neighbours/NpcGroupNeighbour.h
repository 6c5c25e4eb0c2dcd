#pragma once
// What the vision mode's group view asks of the NPC code above the gameplay components: whether
// an instance stands near its NPC's group. Every vision neighbour answers its group test through
// this one, so the NPC side installs the answer once. The least knows no NPC.
//
//   bool hasNpc = false;
//   const bool near = zyn::GetNpcGroupNeighbour().NpcGroupTest(owner, hasNpc);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class NpcGroupNeighbour {
 public:
  virtual ~NpcGroupNeighbour() = default;
  /// Whether the owner stands near its NPC's group; `hasNpc` says whether it has an NPC.
  virtual bool NpcGroupTest(const Instance& owner, bool& hasNpc) = 0;
};

class LeastNpcGroupNeighbour final : public NpcGroupNeighbour {
 public:
  bool NpcGroupTest(const Instance&, bool& hasNpc) override {
    hasNpc = false;
    return false;
  }
};

ServiceSlot<NpcGroupNeighbour>& NpcGroupNeighbourSlot();
inline NpcGroupNeighbour& GetNpcGroupNeighbour() { return NpcGroupNeighbourSlot().Get(); }

}  // namespace zyn
