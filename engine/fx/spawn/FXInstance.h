#pragma once
// An FX instance (effect kind 10): an effect resource's fragment command list played on an
// instance along its own timeline in whole effect frames, filtered by the caller's two
// values, repeated as asked, and ended once played (or, with remove-owner, taking its owner
// instance with it at its second completion).
//
//   zyn::FXInstance* hit = zyn::CreateFXInstance(arrow, arrow->objectData, nullptr, impactId, 0, 0, 0,
//                                                false, false, &params);   // linked, first update run
//   zyn::EndEffectGracefully(*hit);                                        // the current play finishes

#include <cstdint>
#include <type_traits>

#include "engine/fx/EffectInstance.h"
#include "engine/fx/process/EffectSpawnParams.h"
#include "engine/instance/events/FragmentCommands.h"

namespace zyn {

class Instance;
struct ObjectData;
struct EffectSetRecord;
struct EffectClocks;

struct FXInstance : EffectInstance {
  /// Bit of `fxFlags`: remove the owner instance at the second completion.
  static constexpr uint16_t kRemoveOwner = 1u << 0;

  int32_t playTime = 0;
  int32_t previousPlayTime = 0;
  int32_t effectId = 0;
  const ObjectData* objectData = nullptr;
  const EffectSetRecord* ownerData = nullptr;
  int32_t valueB = 0;
  int32_t valueA = 0;
  int16_t repeatCount = 0;  ///< negative: for ever; positive: extra plays left
  int16_t completionCount = 0;
  uint16_t fxFlags = 0;
  EffectSpawnParams params = {};

  /// One effects frame: plays the commands of the frame window and handles a completion.
  static void Update(EffectInstance& effect, const void* clocks);
};
static_assert(std::is_trivially_destructible_v<FXInstance>);

/// Makes, links and runs the first update of an FX instance; null when the id is 0 or not
/// loaded, no owner data is found or no block could be had (nothing is left behind).
FXInstance* CreateFXInstance(Instance* owner, const ObjectData* objectData, const EffectSetRecord* effectSet,
                             int32_t effectId, int32_t valueA, int32_t valueB, int16_t repeatCount, bool keepVisible,
                             bool removeOwner, const EffectSpawnParams* params);

/// The fragment command list of the effect resource of the id; empty when it is not loaded,
/// has none, or its list word points outside the resource or off a 4-byte boundary.
FragmentCommandList EffectCommandList(int32_t effectId);
/// Runs the commands of the list whose frame lies in [from, to) with the event type and
/// sub-type filters on the owner; true when no command lies at or after `to` (an empty list
/// has finished).
bool PlayCommandWindow(Instance& owner, const ObjectData* objectData, const FragmentCommandList& list,
                       uint32_t eventType, uint32_t subType, int32_t from, int32_t to, FragmentEffectContext& context);

/// The frame's update of an FX instance with the given clocks (tests and the effect update).
void UpdateFXInstance(FXInstance& fx, const EffectClocks& clocks);

}  // namespace zyn
