#pragma once
// Object family 36: a tether joins the physics bodies of two other placed objects (a piece of
// each) with a joint, and may tie either to the world with a second and third joint of a given
// length. The objects may be born after the tether: it retries its set-up every frame until the
// main joint exists or has broken; a broken main joint is not rebuilt.
//
//   zyn::RegisterTetherFamily();   // birth and removal: TetherInit; each frame: TetherUpdate
//
// Joints tell of their removal through their removal callback, which the physics world runs
// after a locked step; the callbacks only clear the tether's joint words.

#include <cstddef>
#include <cstdint>
#include <span>

#include "game/physics/FamilyState.h"

namespace zyn {

class Instance;
class PhysicsJoint;

/// The tether record of the placement's family record.
struct TetherRecord {
  static constexpr size_t kSize = 52;
  static constexpr uint8_t kNoPiece = 255;  ///< reads as piece 0
  struct End {
    uint16_t markerIndex;  ///< the unit marker giving the local anchor offset
    uint16_t introId;      ///< the object
    uint8_t piece;
    uint8_t segment;    ///< the object's segment whose position is the anchor
    float worldLength;  ///< above 0: an extra joint ties the body to the world
  };
  End ends[2];
  float parameter;  ///< of the main joint
  uint8_t flags;    ///< bit 0: bit 0 of every joint made
};

/// Reads the record (offsets 24 to 51); false with a reason when it is too short or a length
/// or the parameter is not a number.
bool ReadTetherRecord(std::span<const std::byte> bytes, TetherRecord* out, const char** why);

class TetherState final : public FamilyState {
 public:
  static constexpr uint32_t kInitialFlags = 0x1001;
  static constexpr uint32_t kMainBroken = 0x1;

  PhysicsJoint* mainJoint = nullptr;
  PhysicsJoint* jointA = nullptr;
  PhysicsJoint* jointB = nullptr;
  uint32_t broken = 0;
  int16_t words[2] = {-1, -1};
};

void TetherInit(Instance* instance, void* frameTiming);
void TetherUpdate(Instance* instance, void* frameTiming);
/// Builds the joints from the record; kills the tether when an object exists without the
/// named piece or body.
void TetherSetUp(Instance& instance);
uintptr_t TetherMessageHandler(Instance* instance, const StateMessage& message);
/// Joints the tethers keep (the main job's count).
uint32_t CountTetherJoints();
/// Registers family 36 with the routines above.
void RegisterTetherFamily();

}  // namespace zyn
