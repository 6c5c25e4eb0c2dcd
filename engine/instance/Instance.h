#pragma once
// The game object: one slot of the instance array (InstanceArray.h), reached across frames
// through its InstanceHandle {slot index, unique id}. The record holds what every object
// needs (placement, object data, identity, flags, parent, a few owned components);
// everything else lives in the component tables indexed by the slot (InstanceComponents.h).
//
//   zyn::Instance* door = zyn::AllocateInstance();          // zeroed slot, new unique id
//   zyn::InstanceHandle h = door->handle;                    // keep this across frames
//   if (zyn::Instance* same = zyn::GetInstance(h)) ...       // null once the slot is freed
//   zyn::Instance::SendMessage(door, id, data);               // refused while it is dying
//
// Code that keeps a raw Instance* keeps its birthSerial too and treats the pointer as stale
// when the serial differs.

#include <cstddef>
#include <cstdint>

#include "engine/core/containers/SortedPairArray.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct Matrix;
class StateReader;
class StateWriter;
class UserDataComponent;
class GameFlagComponent;
class NetInstance;
struct ComponentDefinitionEntry;
struct IntroRecord;
struct EffectSetRecord;
struct SoftAccessoryRecord;
class ActionGraphInstance;
class SceneEntity;

/// One synchronisation group of an object's network values (position or rotation): whether
/// the group is synchronised at all, which of its three axes, and whether the others keep
/// their own values (or take the stored base ones).
struct ObjectNetSyncGroup {
  bool enabled = false;
  bool axes[3] = {false, false, false};
  bool keep = false;
};

/// The network values of an object's property record.
struct ObjectNetProperties {
  /// 0 the player character, 1 or 2 replicated by the host, any other value none.
  uint32_t mode = 0;
  /// The master's animation commands and time reach the duplicas.
  bool networkAnimation = false;
  /// Seconds the master's animation time may drift from the sent one before it is resent.
  float driftTolerance = 0.0f;
  /// A duplica's animation time closes this fraction's inverse of its gap each frame.
  float followDivisor = 1.0f;
  ObjectNetSyncGroup position;
  ObjectNetSyncGroup rotation;
  /// The object id duplicas are born from instead of the master's own; 0 for none.
  uint32_t overrideObjectId = 0;
};

/// What the instance layer knows of an instance's object data.
struct ObjectData {
  static constexpr uint8_t kAnyInstanceListeners = 1u << 3;
  /// Bits of flagWord: the player layer tracks instances of the object; the game's
  /// instance-object query answers true.
  static constexpr uint32_t kPlayerTracked = 0x8;
  static constexpr uint32_t kInstanceObjectFlag = 0x10;
  /// Bits of flagWord the instance layer reads: a player object (removed last, kept out of
  /// the collision world at birth); an object that is never born.
  static constexpr uint32_t kPlayerObject = 0x8;
  static constexpr uint32_t kNeverBorn = 0x2000;
  /// `tuning` of an object without header.
  static constexpr float kNoHeaderTuning = 60.0f;
  uint8_t flags = 0;
  uint32_t objectId = 0;
  uint32_t flagWord = 0;     ///< the object header's second flag word
  uint32_t headerFlags = 0;  ///< the object header's first flag word
  const void* outfit = nullptr;  ///< the object's outfit data, null for none
  uint16_t objectType = 0;       ///< the object definition's type number
  const void* familyRecord = nullptr;  ///< the object's tagged record (ObjectFamilyTag), or null
  uint32_t familyRecordSize = 0;       ///< bytes of that record inside the object's section
  const char* name = nullptr;          ///< the object-list name, or null
  float tuning = kNoHeaderTuning;      ///< the header's tuning value
  uint32_t componentEntryCount = 0;    ///< the header's component definitions
  const ComponentDefinitionEntry* componentEntries = nullptr;
  bool hasAnimationGraph = false;  ///< the object lists a regular animation graph
  uint32_t animationFlags = 0;     ///< the keyframe player's layer count and bone tables
  uint16_t defaultAnimation = 0xFFFF;  ///< the animation-list row played at birth; 0xFFFF: row 0
  uint16_t meterMaximum = 0;           ///< the maximum of a player's script meter
  uint32_t scriptNumber = 0;           ///< a number the object gives its player's script
  bool skinOverlay = false;            ///< its instances carry a skin overlay
  uint8_t skinOverlayColour[4] = {};   ///< the overlay's four colour bytes
  const EffectSetRecord* defaultEffectSet = nullptr;  ///< the effect set of its instances, or null
  const uint16_t* effectList = nullptr;  ///< its effect list (command-list format), or null
  int16_t effectValue = 0;               ///< copied into its effects components, unread there
  float instinctHoldTime = 0.0f;         ///< seconds the instinct overlay holds on its instances
  uint32_t softAccessoryCount = 0;       ///< its soft accessory records (at most 255)
  SoftAccessoryRecord* softAccessories = nullptr;  ///< in the object data, or null
  const ObjectNetProperties* netProperties = nullptr;  ///< its property record's network values, or null
};

/// The model an instance draws with.
struct InstanceModel {
  const uint8_t* boneSwapTable = nullptr;  // triples {A, B, length}, ended by length 0
};

/// The instance's script type record: the ids of its type and its ancestors.
struct InstanceTypeRecord {
  uint32_t count;
  const uint32_t* ids;
};

/// One entry of an object's list of object ids (or script types) to match an instance to.
/// Read in place from object data, so the type switch is a byte: any nonzero value turns it on.
struct ObjectMatchEntry {
  uint16_t objectId;
  uint32_t scriptTypeId;
  uint8_t checkType;
};
static_assert(sizeof(ObjectMatchEntry) == 12 && offsetof(ObjectMatchEntry, checkType) == 8);

/// A request to play an animation on an instance's layered animation component.
struct AnimPlayRequest {
  Instance* instance = nullptr;
  uint32_t animation = 0;
  uint32_t channel = 0;
  uint32_t play[3] = {};  ///< the play parameters, as the animation layer reads them
  uint32_t channelMode = 0;
};

class Instance {
 public:
  /// Bits of `flags`.
  static constexpr uint16_t kQueuedForRemoval = 0x0001;
  static constexpr uint16_t kIntroFlagged = 0x0004;
  static constexpr uint16_t kKeepsUpdating = 0x0008;
  static constexpr uint16_t kInCinematic = 0x0010;
  static constexpr uint16_t kDisabled = 0x0040;
  static constexpr uint16_t kTransformRebuilt = 0x0080;
  static constexpr uint16_t kUberDriven = 0x0100;
  static constexpr uint16_t kAttached = 0x0200;
  static constexpr uint16_t kPlayerFlag = 0x0400;
  static constexpr uint16_t kNpcFlag = 0x0800;
  static constexpr uint16_t kDestructiblePiece = 0x1000;
  static constexpr uint16_t kAcceptsMessagesWhileQueued = 0x2000;
  static constexpr uint16_t kCorpse = 0x4000;
  static constexpr uint16_t kUnitRelocated = 0x8000;

  /// Kinds of `extensions`.
  static constexpr uint32_t kDrawableExtension = 0;
  static constexpr uint32_t kFlammableExtension = 4;
  static constexpr uint32_t kTriggerExtension = 15;
  static constexpr uint32_t kSoftAccessoryExtension = 16;

  /// `objectTuning` of an instance whose object data has no header.
  static constexpr float kDefaultObjectTuning = ObjectData::kNoHeaderTuning;

  /// Defaulted, so birth's `Instance()` zeroes every member first (the pool leaves a reused
  /// slot as it was): a constructor of its own would need the pool's fill back.
  Instance() = default;
  /// Frees the extension storage, the named-value table, the game-flag record and the user data.
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  /// The object component's query handler's answer (a value, or a pointer into the query
  /// scratch buffer), or 0 without one. Queued instances still answer.
  static uintptr_t Query(Instance* instance, uint32_t queryId);
  /// Query with `data` as the query's argument record (QueryData) for its duration.
  static uintptr_t QueryWithData(Instance* instance, uint32_t queryId, const void* data);
  /// The argument record of the query being answered; null outside QueryWithData.
  static const void* QueryData();
  /// Hands a message to the object component's message handler, enabling a disabled instance
  /// first. Refused (nothing happens) for a null or dying instance or one without a handler.
  static void SendMessage(Instance* instance, uint32_t messageId, const void* data);
  /// Wakes a disabled instance: clears `kDisabled`, (with event) tells its listeners and
  /// itself "evActionReactivate", and switches its flammable and collide parts back on
  /// (collision stays off when it was off before the instance was disabled).
  void Enable(bool withEvent);
  /// Puts the instance to sleep: stops its animation graph, (with event) tells its listeners
  /// and itself "evActionDeactivate", sets `kDisabled` and switches collision off.
  void Disable(bool withEvent);
  /// Re-homes the instance to `unitId` and, when `record` is its placement and it moved
  /// (and its state is not kept), records where it is as the placement's alternative
  /// position; unless `keep`, marks it `kUnitRelocated`, disables it without event and has
  /// the action graphs drop it.
  void DetachFromUnit(IntroRecord* record, uint16_t unitId, bool keep);
  /// The header's first flag word: the object's instances ignore animation requests.
  static constexpr uint32_t kHeaderNoAnimRequests = 0x10000000;
  /// Plays the request's animation on its instance's layered animation component, unless
  /// the object ignores animation requests.
  static void PlayAnimRequest(const AnimPlayRequest& request);
  /// Hands the instance to a cinematic (`kInCinematic`) and tells its animation; nothing when
  /// it is already in one.
  void BeginCinematic(bool blend);
  /// Takes it back; nothing unless it is in a cinematic.
  void EndCinematic(bool blend);
  /// True without a replicated object, else when its object resolves and this station holds
  /// its master copy with no operation pending.
  bool IsNetMaster() const;
  /// Lets the replicated object go of the instance (when it resolves) and clears `netHandle`.
  void ReleaseNetObject();
  /// The replicated object `netHandle` names, or null (none, or it no longer resolves).
  NetInstance* GetNetObject() const;
  /// False when `netHandle` no longer resolves; a player with a replicated player answers
  /// with its state-control property `which`, an instance with an NPC component with whether
  /// the NPC has a valid replicated object; else true when its rigid body's body is active.
  bool IsNetActive(uint32_t which);

  /// The translation row of the query-11 matrix when the instance answers it, else `position`.
  void GetFocusPosition(Vector3& out);
  /// True when some ancestor (parent, its parent ...) is a player object.
  bool IsCarriedByPlayer() const;
  /// True when the drawable is hidden, collision is off, and the object is one shown at start
  /// or its collision was already off.
  bool IsHidden();
  /// True while the instance is present in the world: its drawable is not hidden and its
  /// collision is not switched off (an instance without either has nothing that hides it).
  bool IsPhysicallyActive();
  /// Rotation from `rotation`, translation from `position`; keeps the output's fourth
  /// translation element.
  void GetWorldMatrix(Matrix& out) const;
  /// The transform component's world matrix; null without one or while it is not built.
  const Matrix* FindWorldMatrix();
  /// The object's list name, or null without object data or name.
  const char* GetObjectName() const { return objectData != nullptr ? objectData->name : nullptr; }
  /// Sets `rotation`; a player object's record takes the heading (z), and a rigid body's
  /// body moves to the new world matrix.
  void SetRotation(const Euler& turned);
  /// The body's velocity, else a player's movement velocity, else the transform's motion
  /// over the frame's time step (zero without any).
  void GetVelocity(Vector3& out);
  /// The first marker of the id over the object's models, through the matrix of its bone;
  /// false when no model has it.
  bool GetMarkerPosition(Vector3& out, uint32_t markerId);
  /// The index of the current model's bone closest to the point (the alternative list when
  /// asked and present), the first one on ties; -1 without bones.
  int32_t GetClosestBone(const Vector3& point, bool alternative);
  /// Puts the instance on the ground found by a ray 30 units above to 30 below the point
  /// (the point itself without a hit), with a full move.
  void SnapToGround(const Vector3& at);

  /// Enters the physics world as a dynamic body (when asked and its definition allows) or
  /// as fixed collision; 0 without a physical definition, else the collide refresh's result.
  int32_t AddToPhysicsWorld(bool dynamic);
  /// The birth form: always released first, and fixed collision even without a definition.
  int32_t AddToPhysicsWorldAtBirth(bool dynamic);
  /// Leaves the physics world; the rigid-body removal's result, or 0 without one.
  int32_t RemoveFromPhysicsWorld();
  /// AddToPhysicsWorld as the definition starts (0 without one).
  int32_t ReenterPhysicsWorld();

  /// Starts the instance's scripts (null script: the object's own) with the placement's
  /// script parameters: through the uber object when it drives the instance, never for an
  /// attached instance; then drops the reference to the argument object.
  void StartScripts(const void* script, void* argument);

  /// Writes the instance state record; false when any part did not fit (the record is then
  /// incomplete and must not be kept).
  bool SaveState(StateWriter& writer);
  /// Reads an instance state record back; parts missing at its end are skipped.
  void LoadState(StateReader& reader);

  /// True when the instance (or, when attached, its parent) is queued for removal and does
  /// not accept messages while queued. Inline: every lookup by unique id asks it.
  bool IsDying() const {
    const Instance& judged = (flags & kAttached) != 0 && parent != nullptr ? *parent : *this;
    return (judged.flags & (kQueuedForRemoval | kAcceptsMessagesWhileQueued)) == kQueuedForRemoval;
  }
  /// True when the object id matches, or (with checkType) the script type record lists
  /// scriptTypeId.
  bool MatchesObjectID(uint32_t objectId, uint32_t scriptTypeId, bool checkType) const;
  /// True when an entry of the list matches; a null instance matches entries of object id 0.
  static bool MatchesObjectList(const Instance* instance, const ObjectMatchEntry* entries, uint32_t count);

  /// The extension of a kind, or null.
  void* FindExtension(uint32_t kind) const;
  /// Stores an extension (replacing one of the same kind).
  void SetExtension(uint32_t kind, void* extension);
  /// Drops the extension of a kind from the list (its owner deletes it).
  void RemoveExtension(uint32_t kind);

  /// The rotation of the instance's Euler angles.
  Quaternion GetRotationQuaternion() const;

  Vector3 position = {};
  Vector3 previousPosition = {};
  Euler rotation = {0, 0, 0, kEulerOrderDefault};
  Euler previousRotation = {0, 0, 0, kEulerOrderDefault};
  const ObjectData* objectData = nullptr;
  uint32_t uniqueId = 0;     ///< the placement's unique id, or a generated one (the id map's key)
  uint32_t birthSerial = 0;  ///< the birth serial counter at allocation; 0 while free
  InstanceHandle handle = {0, 0};  ///< {slot, id stamped at allocation}; its components carry that id
  float objectTuning = 0.0f;
  int16_t placementNumber = 0;
  uint16_t flags = 0;
  Instance* parent = nullptr;
  const void* objectRecord = nullptr;  ///< the object's tagged record (kind, 0xB00B)
  Instance* spawner = nullptr;
  const InstanceTypeRecord* typeRecord = nullptr;
  uint64_t lightingCellKey = 0;
  uint32_t netHandle = 0;  ///< the replicated object mirroring the instance; 0 = none
  SceneEntity* spatialEntry = nullptr;
  SortedPairArray<uint32_t, void*> extensions;
  void* spline = nullptr;
  void* modifiable = nullptr;
  void* ballistic = nullptr;
  UserDataComponent* userData = nullptr;
  void* softBody = nullptr;
  GameFlagComponent* gameFlags = nullptr;
  void* gameData = nullptr;
  const InstanceModel* model = nullptr;  ///< the model the drawable uses, or null
  ActionGraphInstance* actionGraphs = nullptr;  ///< the first action graph the instance owns
};

}  // namespace zyn
