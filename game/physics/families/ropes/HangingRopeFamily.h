#pragma once
// Object family 31: ropes placed in the world. Each placement strings a rope object from a
// top end to a bottom end (fixed in the world, hanging free, or on a marker of another
// placement); a grab markup box follows the rope so characters can find it. A placement
// without tuning gets a 4200-unit rope hanging free from its position.
//
//   zyn::RegisterHangingRopeFamily();                 // instance system set-up
//   // birth: Init; each frame: Process (makes the rope once it can, boxes the markup, steps it)

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/physics/families/reactions/DamageFamilyQuery.h"
#include "game/physics/families/ropes/HangingRopeRecords.h"

namespace zyn {

class Instance;
class RopeObject;

/// The family state of a placed rope. Its damage record answers the shared damage queries.
class HangingRopeState : public DamageFamilyState {
 public:
  /// Set at creation.
  static constexpr uint32_t kInitialFlags = 0x1001;
  static constexpr uint32_t kEndADetached = 1;
  static constexpr uint32_t kEndBDetached = 2;

  /// Releases and frees a rope still held.
  ~HangingRopeState() override;

  RopeObject* rope = nullptr;
  uint32_t detachFlags = 0;
  uint32_t restorePending = 0;  ///< a saved state waits for the next rope creation
  uint32_t savedFlags = 0;
  uint32_t savedDetach = 0;
  void* markup = nullptr;       ///< the grab markup, or null
  bool hasTuning = false;
  HangingRopeTuning tuning{};
};

enum HangingRopeQueryId : uint32_t {
  kQueryRopeSavedState = 23,
  kQueryRopeObject = 235,
  kQueryRopeMarkup = 357,
};

/// How far a rope without tuning hangs below its placement.
inline constexpr float kUntunedRopeLength = 4200.0f;
/// Ropes shorter than this cannot be grabbed: they lose their markup.
inline constexpr float kShortestGrabbedRope = 25.0f;

namespace HangingRopeFamily {
/// Birth (object flag 0x10 clear) makes the state, takes the tuning and registers the markup;
/// teardown removes the markup and frees the rope.
void Init(Instance* instance, void* frameTiming);
/// Makes the rope when it can (once), boxes the markup round it, steps it.
void Process(Instance* instance, void* frameTiming);
/// 23 the saved state in the scratch ring, 235 the rope, 357 the markup; the damage queries.
uintptr_t Query(Instance* instance, uint32_t queryId);
/// Builds the rope object from the tuning (or the family's defaults); false when it cannot
/// yet (no family record, an attached end whose placement is not there).
bool CreateRope(Instance& instance);
/// The marker's point on the instance (its parent's collision sets, else its own) through the
/// instance's transform; the instance's position when there is no such marker.
Vector3 MarkerPoint(Instance& instance, uint16_t markerId);
/// The family's state handler: the end releases, the saved state.
uintptr_t HandleState(Instance* instance, const StateMessage& message);
/// A saved state for the next rope creation; false (nothing kept) unless it is 8 bytes.
bool KeepSavedState(HangingRopeState& state, const void* data, uint32_t bytes);
}  // namespace HangingRopeFamily

/// Registers family 31 with the routines above.
void RegisterHangingRopeFamily();

}  // namespace zyn
