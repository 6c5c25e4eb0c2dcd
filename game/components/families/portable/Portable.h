#pragma once
// The state of a portable object of family 50 (its first user-data record): who carries it
// and how (carried, stowed, held by another character), its grip, its chosen engagement
// property and the time before which a thrown object may not be picked up again; with the
// family's message handler and query routine, its throw velocity and the one carried object
// a player's owner hands out.
//
//   GetOrCreateUserDataComponent(*crate).Push(new zyn::Portable());
//   zyn::SetStateHandler(*crate, &zyn::PortableMessageHandler, 0);
//   zyn::Instance::SendMessage(crate, zyn::kObjectThrowId, nullptr);   // the carrier throws it

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "game/physics/FamilyState.h"

namespace zyn {

class Instance;
class PhysicsBody;
class PortableComponent;
struct HolderMessage;

/// The message ids the portable handler reads.
inline constexpr uint32_t kObjectPickupId = 0x2B0BCDCC;
inline constexpr uint32_t kObjectDropId = 0x293EC205;
inline constexpr uint32_t kObjectStoreId = 0x8524CB1C;
inline constexpr uint32_t kObjectRetrieveId = 0x9865B885;
inline constexpr uint32_t kObjectThrowId = 0x85782F0C;
/// The flammable queries and message a portable forwards to its flammable part; the burning
/// of portables is not built yet, so they answer 0 and do nothing.
inline constexpr uint32_t kFlammableQueryBurning = 179;
inline constexpr uint32_t kFlammableQueryBurnt = 180;
inline constexpr EventId kObjectBurnEvent = MakeEventId("evObjectBurn");

inline constexpr uint32_t kObjectInsertId = 0x0CA2E9B9;
inline constexpr uint32_t kObjectUninsertId = 0x34A613F7;
inline constexpr uint32_t kObjectUseEngagementId = 0xDC045FA7;

/// The event masks a portable presents to its modifiable state as it changes hands.
inline constexpr uint32_t kPortableEventPickedUp = 4;
inline constexpr uint32_t kPortableEventDropped = 8;
inline constexpr uint32_t kPortableEventThrown = 16;
inline constexpr uint32_t kPortableEventUninserted = 64;
inline constexpr uint32_t kPortableEventStored = 128;
inline constexpr uint32_t kPortableEventRetrieved = 256;

/// The family-50 words of the object's tagged record this state reads.
struct PortableRecord {
  static constexpr size_t kGripSegment = 40;     ///< int16: bit 15 set, no own segment
  static constexpr size_t kAttachMode = 44;      ///< u32: 2 keeps the grip
  static constexpr size_t kMass = 48;            ///< float
  static constexpr size_t kThrowSets = 52;       ///< 2 x {range, lead, near speed, far speed}
  static constexpr size_t kCarriedObject = 84;   ///< u32: the object a player's owner hands out
  static constexpr size_t kGrab = 88;            ///< u8: a non-player carrier places it at its hold point
  static constexpr size_t kEngagementOffset = 92;  ///< u32: from the record's start; 0 none
  static constexpr size_t kEngagementCount = 96;   ///< u32: 12-byte entries, the first word an id
  static constexpr size_t kCarryAnimationOffset = 100;  ///< u32: from the record's start; 0 none
  static constexpr size_t kCarryAnimationCount = 104;   ///< u32: 8-byte entries {u32 key, u16 kind, u16 argument}
  static constexpr size_t kSize = 108;
  static constexpr size_t kEngagementBytes = 12;
  static constexpr size_t kCarryAnimationBytes = 8;
  static constexpr uint32_t kAimingSet = 1;
  /// The carry-animation key of the pose a player holds the object in.
  static constexpr uint32_t kCarryPoseKey = 1;

  int16_t gripSegment = -1;
  uint32_t attachMode = 0;
  float mass = 0.0f;
  float throwSets[2][4] = {};
  uint32_t carriedObject = 0;
  uint8_t grab = 0;
  const std::byte* engagements = nullptr;  ///< inside the record the reader was given
  uint32_t engagementCount = 0;
  const std::byte* carryAnimations = nullptr;  ///< likewise
  uint32_t carryAnimationCount = 0;
};

/// Where a portable hangs from its carrier's bone: the point of its model frame that lands on
/// the bone, and the bone's rotation in that frame (Euler order 21).
struct PortableGrip {
  /// `point` of a grip made for the carrier (0: none made).
  static constexpr uint32_t kMadePoint = 1;
  uint32_t index;
  uint32_t point;
  float position[3];
  float rotation[3];
};
static_assert(sizeof(PortableGrip) == 32);

/// A holder's hold point (its answer to query 382), in the holder's frame.
struct PortableHoldRecord {
  Vector3 position;
  Euler rotation;
};

/// Reads the family-50 words of a tagged record; false with a reason when it is too short or
/// untagged, or a throw value is not a number.
bool ReadPortableRecord(std::span<const std::byte> record, PortableRecord* out, const char** why);

/// The bytes of a portable's answer to query 23 (a StateBlob over them), which its saved
/// control data keeps.
struct PortableSnapshot {
  static constexpr int32_t kNoCarrier = -2;
  static constexpr int32_t kNoEntry = -1;
  uint32_t flags;
  uint32_t carryState;
  int32_t carrierIntroId;  ///< kNoCarrier without a live carrier
  uint32_t carryBone;
  uint8_t grip[32];
  int32_t engagementIndex;  ///< kNoEntry when none is chosen or found
  uint32_t flammable[2];
  uint32_t modifiable[2];
};
static_assert(sizeof(PortableSnapshot) == 68);

class Portable final : public FamilyState {
 public:
  /// Carry states.
  static constexpr uint32_t kCarried = 0x1;
  static constexpr uint32_t kStowed = 0x2;
  static constexpr uint32_t kHeldByOther = 0x4;
  static constexpr uint32_t kRetrieved = 0x10;
  static constexpr uint32_t kInitialFlags = 0x4000000;

  Portable() { stateFlags = kInitialFlags; }

  uint32_t carryState = 0;
  InstanceHandle carrier = {0, 0};
  int16_t carryBone = -1;
  PortableGrip grip = {};          ///< index, attachment point, position and rotation
  uintptr_t engagement = 0;       ///< the chosen engagement property
  uint32_t rePickupTime = 0;      ///< game ms before which query 86 answers nothing
  bool hasRecord = false;
  PortableRecord record = {};
};

/// The instance's portable state, or null.
Portable* FindPortable(const Instance* instance);

/// Hides (or shows) the portable's mesh and marks its object component disabled with it.
void SetPortableHidden(Instance& portable, bool hidden);
/// Presents the event mask to the portable's modifiable state ("evObjectPresentStimulus"),
/// when it has one.
void PresentPortableEvent(Instance& portable, uint32_t mask);
/// The point of the body's collision shapes nearest to `point` (the first of equals); false
/// for a body without shapes.
bool NearestBodyPoint(const Vector3& point, const PhysicsBody& body, Vector3* out);
/// The packed animation command {kind, argument} of the carry animation with the key in the
/// portable's record; false when its record has none.
bool FindCarryAnimation(const Instance& portable, uint32_t key, uint16_t command[2]);
/// The world position and rotation of the instance's bone; false when it has no such bone.
bool GetSegmentWorldTransform(Instance& instance, int16_t segment, Vector3* position, Euler* rotation);
/// Hangs the portable from the carrier's bone: by its own grip segment, else (an object that
/// keeps its grip) by the point of its body nearest the bone; a player carrier of one that does
/// not keep its grip takes the carry pose. A carried obstacle stops being one. A null carrier
/// only clears the carrier.
void AttachPortableToCarrier(Instance* carrier, Instance& portable, int16_t bone);
/// Clears the carrier (a player's carry layer goes back to her default animation), takes the
/// portable out of the hierarchy, drops a grip point made, and makes an obstacle one again.
void DetachPortableFromCarrier(Instance& portable);
/// The grab: a player takes it into its hands (or stows it), another carrier has it inserted.
void OnPortableGrabbed(Instance& portable, Instance* carrier, int16_t bone);
/// The grab once the carrier with the intro id exists (now when it does).
void OnPortableGrabbedWhenBorn(Instance& portable, int32_t carrierIntroId, int16_t bone);
/// "evObjectInsert": a non-player carrier holds it (detached instead when out of play).
void InsertPortable(Instance& portable, Instance* carrier);
/// "evObjectUninsert": from its carrier into the hands of the message's holder.
void UninsertPortable(Instance& portable, const HolderMessage* message);
/// Moves the portable (and its body) to the holder's hold point.
void PlaceHeldBody(Instance& portable, Instance& holder, const PortableHoldRecord& hold);
/// Restores the state from its saved snapshot (the bytes of "evControlSaveData"); false,
/// nothing changed, when fewer bytes than the snapshot's came.
bool RestorePortableSnapshot(Instance& portable, const void* bytes, uint32_t byteCount);

/// The family-50 message handler (the instance's state handler).
uintptr_t PortableMessageHandler(Instance* instance, const StateMessage& message);
/// The family-50 query routine.
uintptr_t PortableQuery(Instance* instance, uint32_t queryId);
/// The launch velocity of a throw of the portable by the thrower.
Vector3 ComputeThrowVelocity(Instance& portable, Instance& thrower);
/// The component's own query: 86 (its selection once the re-use time has passed), 178 (1 while
/// its object's id is 0) and 23 (the blob over its snapshot); 0 for any other.
uintptr_t PortableComponentQuery(const PortableComponent& component, uint32_t queryId);

/// Binds PortableQuery as family 50's query routine (the family's other routines stay).
void RegisterPortableQuery();

/// The one carried object: mode 1 returns the live one; another mode drops a live one; with
/// none, mode 0 returns none and other modes give the holder a new one of the owner's object.
Instance* GiveCarriedObject(Instance& owner, Instance& holder, uint32_t mode);

}  // namespace zyn
