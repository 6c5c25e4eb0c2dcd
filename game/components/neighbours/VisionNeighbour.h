#pragma once
// What survival-instinct vision asks of the game rendering and player code above the gameplay
// components: the highlight draw passes on an instance's drawable, the vision mode's pass kinds,
// intensity and group view, a player's instinct mode and range factor, and the NPC group test
// (answered by the NPC side through NpcGroupNeighbour).
// The least vision draws nothing (every pass request gives handle -1), has the instinct off and
// every range factor 1.
//
//   int32_t pass = zyn::GetVisionNeighbour().AddPass(*owner, request);   // -1: none available

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/components/neighbours/NpcGroupNeighbour.h"

namespace zyn {

class Instance;

/// A highlight pass on a drawable.
struct VisionPassRequest {
  uint32_t parameter = 0;
  int32_t kind = 0;
  uint32_t masks[2] = {};
  uint8_t option = 0;
  bool permanent = false;
};

class VisionNeighbour {
 public:
  virtual ~VisionNeighbour() = default;
  /// Adds the pass; its handle, or -1 when the drawable has none available.
  virtual int32_t AddPass(Instance& owner, const VisionPassRequest& request) = 0;
  virtual void RemovePass(Instance& owner, int32_t handle) = 0;
  /// The pass's strength parameter (x, y, w0, w1).
  virtual void SetPassStrength(Instance& owner, int32_t handle, const float strength[4]) = 0;
  /// The vision mode's normal and enhanced instinct pass kinds and its intensity.
  virtual int32_t NormalPassKind() = 0;
  virtual int32_t EnhancedPassKind() = 0;
  virtual float Intensity() = 0;
  /// The vision mode's group view (NPCs marked by the group test).
  virtual bool GroupViewOn() = 0;
  /// The NPC group test of the owner with its NPC's group; false for one without an NPC. The
  /// NPC side answers it for every vision mode.
  bool NpcGroupTest(const Instance& owner, bool& hasNpc) { return GetNpcGroupNeighbour().NpcGroupTest(owner, hasNpc); }
  /// The player's instinct mode is on.
  virtual bool InstinctModeOn(const Instance& player) = 0;
  /// The player's instinct-range factor (1 when no entry applies).
  virtual float InstinctRangeFactor(const Instance& player) = 0;
  /// When the player holds the discovery trait and the owner is drawn: marks the owner's
  /// "discovered" variable, announcing it to the player the first time; true when it looked.
  virtual bool TryDiscover(Instance& owner, Instance& player) = 0;
  /// The owner's highlight started: it joins the vision mode's highlight list.
  virtual void JoinHighlightList(Instance& owner) = 0;
  /// A player's ping tool pinged the target: the ping vocal and the tool's sound play and the
  /// HUD hears of it (player, target, argument).
  virtual void InstinctPinged(Instance& player, Instance& target, uint32_t toolData, int32_t argument) = 0;
};

class LeastVisionNeighbour final : public VisionNeighbour {
 public:
  int32_t AddPass(Instance&, const VisionPassRequest&) override { return -1; }
  void RemovePass(Instance&, int32_t) override {}
  void SetPassStrength(Instance&, int32_t, const float*) override {}
  int32_t NormalPassKind() override { return 0; }
  int32_t EnhancedPassKind() override { return 0; }
  float Intensity() override { return 1.0f; }
  bool GroupViewOn() override { return false; }
  bool InstinctModeOn(const Instance&) override { return false; }
  float InstinctRangeFactor(const Instance&) override { return 1.0f; }
  bool TryDiscover(Instance&, Instance&) override { return false; }
  void JoinHighlightList(Instance&) override {}
  void InstinctPinged(Instance&, Instance&, uint32_t, int32_t) override {}
};

ServiceSlot<VisionNeighbour>& VisionNeighbourSlot();
inline VisionNeighbour& GetVisionNeighbour() { return VisionNeighbourSlot().Get(); }

}  // namespace zyn
