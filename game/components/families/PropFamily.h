#pragma once
// Object family 6, animated props: a prop plays its alternative animation from birth in the
// channel mode its type asks, lets an animation that finished fall back to its modifiable
// state's or its idle one (or leave the world, in mode 3), animates faster the faster it is
// carried, and loses its game flag 0x40 once carried more than 50 units from where it was
// placed (at once when its modifiable state removes it from play). A prop the data marks is a
// navigation obstacle from birth to teardown; one whose data names mesh records is born with
// them applied.
//
//   zyn::RegisterPropFamily();   // birth and removal: Family6Init; each frame: Family6Process

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/physics/FamilyState.h"

namespace zyn {

class Instance;

inline constexpr uint32_t kPropFamily = 6;
/// The game flag a prop keeps while it stays near its placement, and how near.
inline constexpr uint32_t kPropNearPlacementFlag = 0x40;
inline constexpr float kPropPlacementReach = 50.0f;

/// Offsets of the prop's family data record.
struct PropRecord {
  static constexpr size_t kMode = 8;               ///< byte: the channel mode's type; kRemoveWhenDone also removes it at its animation's end
  static constexpr size_t kAlternativeAnim = 9;    ///< byte played at birth (255 none)
  static constexpr size_t kIdleAnim = 10;          ///< byte (255 none)
  static constexpr size_t kSpeedFactor = 24;       ///< float: animation rate per squared unit moved while attached
  static constexpr size_t kObstacle = 60;          ///< byte: non-zero, the prop is a navigation obstacle
  static constexpr size_t kIdleOnFinish = 28;      ///< u32: loop the idle animation when one finishes
  static constexpr size_t kMeshRecords = 36;       ///< Ptr32 MeshRecordList applied at birth (0 none)
  static constexpr size_t kBytes = 64;             ///< the record the packer writes
  static constexpr uint8_t kRemoveWhenDone = 3;
};

class PropState final : public FamilyState {
 public:
  static constexpr uint32_t kInitialFlags = 0x1001;
  /// Bit of stateBits: the idle animation waits for the current one to end.
  static constexpr uint32_t kIdlePending = 0x1;

  Vector3 startPosition = {};
  Vector3 lastPosition = {};
  uint32_t stateBits = 0;
  int16_t words[2] = {-1, -1};
};

void Family6Init(Instance* instance, void* frameTiming);
void Family6Process(Instance* instance, void* frameTiming);
uintptr_t Family6StateHandler(Instance* instance, const StateMessage& message);
void RegisterPropFamily();

}  // namespace zyn
