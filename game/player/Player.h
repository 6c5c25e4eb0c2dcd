#pragma once
// The game-side object of a player character: one per player instance (the local player and,
// in a session, every other participant), the user data of its instance. The player family
// (PlayerFamily.h) creates it through the player list when the instance is born, runs its
// start-up, answers the instance's queries and messages, and tears it down with the instance.
//
//   zyn::Player* player = zyn::GetPlayerList().CreatePlayer(*instance);   // birth
//   zyn::Player* same = zyn::Player::Of(instance);                        // the family's lookup
//   zyn::GetPlayerList().Remove(instance);                                // removal
//
// Her state control is built with her (from her record's controller definitions) and started
// at her birth. The owned objects of subsystems not built yet (combat, senses, injury state,
// pad-shock proximity, ground tracker, aim-pose blender) are held as null and every use of them
// is skipped. Her motion (motion sources, force table, translation, turn driver, position
// history), her link to another instance and her stick input are in game/player/motion and
// game/player/stick. Main thread only.

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/anim/layered/AnimTarget.h"
#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/refcount/WeakRef.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/instance/components/health/DamageMessage.h"  // HitFeedbackMessage
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/components/CarriedMarkupRecord.h"
#include "game/components/interact/PlayerInteractState.h"
#include "game/player/AttackerCooldown.h"
#include "game/player/PlayerGraphInputs.h"
#include "game/player/PlayerGraphRecords.h"
#include "game/player/PlayerModeRequest.h"
#include "game/player/markup/PlayerNavAreas.h"
#include "game/player/PlayerOperations.h"
#include "game/player/PlayerReticle.h"
#include "game/player/markup/PlayerProbeList.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/senses/PlayerInstinctInput.h"
#include "game/player/PlayerInputLock.h"
#include "game/player/traversal/targets/TraversalTargetRecord.h"
#include "game/player/TimedAttachments.h"
#include "game/player/activities/markup/CoverTrack.h"
#include "game/player/activities/movement/JumpTuning.h"
#include "game/player/traversal/motion/TraversalMotion.h"
#include "game/player/activities/movement/PlayerLocomotion.h"
#include "game/player/activities/movement/TwistState.h"
#include "game/player/activities/PlayerMpState.h"
#include "game/player/activities/fades/RespawnFadeState.h"
#include "game/player/aim/AdrenalineMeter.h"
#include "game/player/aim/MarkupAttach.h"
#include "game/player/animation/CarryRecord.h"
#include "game/player/animation/PlayerAnimChannels.h"
#include "game/player/animation/HeadTracking.h"
#include "game/player/animation/PlayerItemAlarms.h"
#include "game/player/animation/PlayerLimbLocks.h"
#include "game/player/climb/WallCrawlRecord.h"
#include "game/player/combat/PlayerCover.h"
#include "game/player/combat/PlayerEventState.h"
#include "game/player/conditions/MarkupWorkArea.h"
#include "game/player/grapple/PlayerGrappleRecord.h"
#include "game/player/handlers/attach/RopeRenderer.h"
#include "game/player/handlers/locomotion/SwimState.h"
#include "game/player/melee/PlayerMelee.h"
#include "game/player/motion/PlayerFacing.h"
#include "game/player/motion/PhysicsMessageQueue.h"
#include "game/player/motion/PlayerForceTable.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/motion/PositionHistory.h"
#include "game/player/motion/RootBlend.h"
#include "game/player/motion/TurnDriver.h"
#include "game/player/motion/VelocityRing.h"
#include "game/player/placement/GroundTracker.h"
#include "game/player/placement/RootAdaptation.h"
#include "game/player/progression/PlayerProgression.h"
#include "game/player/progression/InteractionEntries.h"
#include "game/player/progression/PadShockProximity.h"
#include "game/player/progression/TraitPurchase.h"
#include "game/player/services/world/PlayerGroundQuery.h"
#include "game/player/traversal/markup/MarkupContacts.h"
#include "game/player/traversal/markup/PlayerMarkupVolumes.h"
#include "game/player/views/PlayerLookFrame.h"

namespace zyn {

class AnimLayer;
class ControlInput;
struct AnimAlarm;
struct DamageInfo;
struct DamageFilterEvent;
class Instance;
class GenericLimbLockController;
class InventoryComponent;
class NetInstance;
class PlayerCombat;
struct WeaponShotParams;
class PlayerControls;
class PlayerInfo;
class InjuryState;
class PlayerProfile;
class PlayerSenses;
class PlayerStickInput;
class PlayerRepulsor;
class PlayerStateControl;
class PlayerTraitSet;
struct ProgressionTrait;
class StateControl;
class WeaponComponent;
struct StateControlValue;
struct Markup;
struct MarkupLink;
struct PathFollowOptions;
struct TargetRequest;
struct PredictionRequest;

/// The link a player keeps to the instance it holds, stands on or hangs from: the instance's
/// handle, whether the link is on, the bone it follows and the object pointer stored with it,
/// and how Player::LinkTo attaches it.
struct PlayerLink {
  InstanceHandle handle{0, 0};  ///< {0, 0}: holds nothing
  bool flag = false;            ///< the link flag
  int32_t bone = -1;            ///< the linked instance's bone the player follows
  Instance* object = nullptr;   ///< the stored object pointer, null for none
  uint8_t keepsOffset = 0;      ///< 1: the hierarchy keeps the player's offset flags set
  uint8_t follow = 0;           ///< 1: the player follows the linked instance's height
  uint8_t attachSuppressed = 0; ///< 1: linking records the link without parenting the player
};

/// What carries the player, as her carrier velocity reports it: the instance and its bone.
struct CarrierRecord {
  InstanceHandle handle{0, 0};
  int32_t bone = -1;
};

/// The look step's state: the stored and target look headings, the hold countdown of a
/// look-at point and the look byte.
struct PlayerLook {
  float storedHeading = 0.0f;
  float targetHeading = 0.0f;
  float countdown = 0.0f;
  uint8_t active = 0;
};

/// A message kept for the player's next frame: the event id and its pointer-sized data.
struct DeferredPlayerMessage {
  uint32_t id;
  uintptr_t data;
};

/// The cell through which others hold the player's instance: it outlives the player, and
/// reads null once the player has let go of it.
class PlayerInstanceCell final : public RCObject {
 public:
  explicit PlayerInstanceCell(Instance* held) : instance(held) {}
  Instance* instance;
};

/// The carry record: a unit name (33 words, zero-terminated) and an instance's intro id.
struct PlayerCarryRecord {
  static constexpr uint32_t kNameBytes = 33 * 4;
  char unitName[kNameBytes] = {};
  uint32_t introId = 0;
};
static_assert(sizeof(PlayerCarryRecord) == 34 * 4);

/// A markup and a segment of it (-1: any) a combat move may use.
struct MarkupTargetEntry {
  Markup* markup;
  int32_t segment;
};
/// A counted list of markup targets.
struct MarkupTargetList {
  uint32_t count = 0;
  uint32_t capacity = 0;
  const MarkupTargetEntry* entries = nullptr;
};

/// The two words of the animation pattern an alarm of type 9 clears.
struct PlayerPatternRecord {
  uint32_t words[2];
};

/// The effect override that animation alarms start and the frame steps.
/// Bit of PlayerEffectOverride::activeBits: the override is stepped each frame.
inline constexpr uint32_t kEffectOverrideStepped = 1u << 0;

struct PlayerEffectOverride {
  uint32_t activeBits = 0;  ///< bit 0: stepped each frame
  float savedValue = 0.0f;
  float value = 0.0f;       ///< the target
  float timer = 0.0f;       ///< rate per second, may be negative
  float elapsed = 0.0f;     ///< the running step
};

class Player final : public InstanceUserData {
 public:
  /// Control kinds: played on this machine, or a network replica.
  static constexpr uint32_t kControlLocal = 0;
  static constexpr uint32_t kControlRemote = 1;
  /// Bits of stateFlags: bit 0 cleared when the skew-gravity cheat starts; bit 3 the cheat.
  static constexpr uint32_t kStateCheatArmed = 1u << 0;
  static constexpr uint32_t kStateSkewCheat = 1u << 3;
  /// Bits of stateWord and of the animated component's flags.
  static constexpr uint32_t kStateStatusScreenAllowed = 1u << 2;
  static constexpr uint32_t kAnimatedLinkBeforePhysics = (1u << 1) | (1u << 2);
  /// Bits of physicsFlags: ground collision handling; puppet mode; the incoming ids are held
  /// back from the deferred queue.
  static constexpr uint32_t kPhysicsDefault = 23;
  static constexpr uint32_t kPhysicsGroundCollision = 1u << 1;
  static constexpr uint32_t kPhysicsPuppet = 1u << 8;
  static constexpr uint32_t kPhysicsNoDeferred = 1u << 11;
  /// Her proxy's contacts are left alone after the physics step.
  static constexpr uint32_t kPhysicsNoProxyContacts = 1u << 12;
  /// Bits of flagWord: a look-at point is set; gravity is applied by a property or an alarm.
  static constexpr uint32_t kFlagLookActive = 1u << 0;
  static constexpr uint32_t kFlagGravity = 1u << 1;
  /// Bit of hudOwnerFlags cleared when the debug freeze ends.
  static constexpr uint32_t kHudFrozen = 1u << 1;
  /// The source-vector kind of motion carried by a linked instance.
  static constexpr uint32_t kSourceCarriedMotion = kSourceMarkupOwner;
  /// Her chest lies at this share of her height.
  static constexpr float kChestShare = 0.7f;
  /// Players constructed are spread over this many update slots.
  static constexpr uint32_t kUpdateSlotCount = 8;

  /// Sets the defaults from the instance and its record (a null instance gives a bare
  /// player the list can still carry).
  explicit Player(Instance* instance = nullptr);
  /// Lets go of what the player owns, clears its instance cell, and leaves the player list.
  ~Player() override;
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  /// The player of an instance (its user data), or null.
  static Player* Of(const Instance* instance);
  /// Resets the construction counter behind the update slots (a new game).
  static void ResetConstructionCount();
  /// Fills a shot request for a weapon the shooter's player fires: the weapon, the shooter,
  /// no target, her aim hit point and the point's flag. False without both instances or when
  /// the shooter is no player.
  static bool BuildShotRequest(Instance* shooter, Instance* weapon, WeaponShotParams* out);

  /// A new weak reference to the player's instance cell; it resolves to null once the player
  /// is gone. The caller releases it (WeakRef::Release).
  WeakRefProxy* AcquireInstanceCell() const { return WeakRef::Acquire(instanceCell_); }
  /// The instance held by a cell reference, null once its player is gone.
  static Instance* ResolveInstanceCell(WeakRefProxy*& reference);

  /// Her participant record: this machine's for a local player; for a remote one the record
  /// of her replicated player-info's station (null while she has none).
  PlayerInfo* GetPlayerInfo() const;
  /// The trait set of her record; null without a record.
  PlayerTraitSet* GetTraitSet() const;
  /// The profile of her record, made when missing; null without a record or for a remote one.
  PlayerProfile* GetProfile() const;

  /// Stores the render view she is drawn in (kNoView: none) and moves her camera from her
  /// old view to it.
  void SetView(int32_t view);
  /// A local player's entry at her start-up: the stick response curves are set, every other
  /// instance with a sensible component joins her senses, and the views are assigned.
  void EnterWorld();
  /// A local player's exit at her teardown: she leaves her view, her camera component goes and
  /// the HUD forgets her. Her participant record lets go of her when she is destroyed.
  void LeaveWorld();
  /// Projects a world point into her view for the HUD's indicators: the offset from the
  /// centre of a 512 x 448 screen. `inFront` (optional out): the point lies beyond the view's
  /// near plane; `onScreen` (optional out): in front and inside the screen. With `clamp` a
  /// point off screen is pushed onto the border (inside her indicator insets), keeping its
  /// direction; a point behind her is mirrored. Without a view to project through: zero,
  /// neither in front nor on screen.
  Vector3 ProjectToIndicator(const Vector3& point, bool* inFront, bool* onScreen, bool clamp) const;
  /// Sets her camera lock target, or clears the lock with an empty handle.
  void SetCameraLockTarget(InstanceHandle target);

  /// Queues a message for the player's next frame.
  void QueueDeferred(uint32_t id, uintptr_t data);
  /// Posts an id to the incoming list, which the frame moves into the deferred queue (with
  /// value 0) unless physicsFlags bit 11 or game flag bit 0 holds it back.
  void PostIncoming(uint32_t id) { incomingMessages.PushBack(id); }
  /// Passes a message on at once: her own animation-event handling first, then her state
  /// control, then her event handler; after the end-of-physics message she presses on her
  /// current markup's object.
  void Dispatch(uint32_t id, uintptr_t data);
  /// Carries out the animation events she knows; the event when it goes on to her state
  /// control, null when she used it up (PlayerAnimEvents.cpp).
  DeferredPlayerMessage* HandleAnimEvent(DeferredPlayerMessage* event);
  /// Empties the deferred queue.
  void ResetDeferred() { deferredMessages.Clear(); }

  // Motion sources (PlayerMotionSources.cpp).
  /// Turns the instance by the delta, booked under a motion source (0-7); the instance's
  /// rotation. The animation's root-motion mode holds the channel it drives.
  const Euler& RotateBy(const Euler& delta, uint32_t source);
  /// Turns her upright through a source: pitch and roll to 0, the heading her rotation faces
  /// kept; returns that heading.
  float LevelKeepingHeading(uint32_t source);
  /// The instance's rotation, the frame-start and last applied rotations become `rotation`;
  /// the per-source rotations clear.
  void ResetRotation(const Euler& rotation);
  /// Adds to this frame's vector of a source (0-8; 2: carried motion).
  void AddSourceVector(const Vector3& vector, uint32_t source);
  /// Replaces this frame's vector of a source.
  void SetSourceVector(const Vector3& vector, uint32_t source);
  /// This frame's vector of a source (zero for an unknown source).
  Vector3 GetSourceVector(uint32_t source) const;
  /// Sources 0-7 become last frame's vectors and clear; source 8 stays.
  void EndSourceFrame();
  /// The movement velocity per frame step (the body velocity in world frame).
  Vector3 GetMoveVelocity() const { return forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld); }

  // Translation (PlayerTranslation.cpp).
  /// Moves the instance by the delta, booked under a source; the instance's position.
  const Vector3& MoveBy(const Vector3& delta, uint32_t source);
  /// Moves the instance to the position, booked under a source.
  void MoveTo(const Vector3& position, uint32_t source);
  /// Her animation's root motion of the frame, turned from her frame into the world's, moves
  /// her as the animation's source (RootMotion.cpp).
  void ApplyRootMotion();
  /// The instance position, frame-start and last written positions become `position`; the
  /// per-source translations clear.
  void ResetPosition(const Vector3& position);
  /// When her position lies more than 1/16384 from `point` on some axis, her current
  /// segment matrices move by the difference (position less point), and so do those of her
  /// first attached child and of each of its following siblings.
  void MoveAttachedHierarchy(const Vector3& point);
  /// The body velocity in world frame plus the linked instance's velocity.
  Vector3 GetWorldVelocity() const;
  /// Lifts the instance 50 units above the position and stops its motion.
  void Teleport(const Vector3& position);
  /// The frame's warp marks: state-control truth 645 records the position (less 7 frames of
  /// displacement) and rotation, truth 646 teleports back to it; the module's global flags
  /// are reset.
  void UpdateWarpMarks();
  /// The heading of the turn driver's target less the player's, toward its turn direction.
  float GetTurnDelta(float direction);
  /// The frame's step of the position history.
  void StepPositionHistory();
  /// The slots a full read of the history reaches back (her object data's span, at most 29).
  uint32_t GetPastPositionSpan() const;
  /// The history's position (span x clamp((lead + b) x scale x a, 0, 1)) frames back.
  Vector3 GetPastPosition(float a, float b) const;

  // What she leaves for the renderer and shows to others (motion/DisplacementSpheres.cpp,
  // motion/PlayerAimPoint.cpp, motion/CameraOverride.cpp).
  /// Adds the frame's displacement pairs: a local player with an animated component each bone
  /// of her displacement chains (bone-weight range list 10) joined to its parent; a remote one
  /// an upright pair through her drawable's bounds.
  void EmitDisplacementSpheres(bool local);
  /// Where others aim at her, from her position: the aim point her state picks
  /// (9 while her merged entry 500 holds and the aimer is none or not below her; else kind 0
  /// takes 10, kind 1 takes 11 with pose flags 0x150, 7 in aim-target mode, 8 while she can
  /// be seized, else 6). (0, 0, 125) when none is picked or it names no matrix.
  Vector3 GetAimPointOffset(int32_t kind, const Instance* aimer);
  /// Without an override her camera frame takes the camera settings kept for her settings
  /// key; with one, the override ends once its measure (mode 0 the stick's distance from the
  /// start values, 1 the stick's movement, 2 the game clock's distance from the start, 3 the
  /// stick at rest) passes its limit.
  void UpdateCameraOverride();
  static constexpr uint32_t kPoseAltAimPoint = 0x150;
  uint32_t poseFlags = 0;             ///< bits kPoseAltAimPoint pick the alternate aim point
  uint8_t cameraOverrideActive = 0;
  int32_t cameraOverrideMode = 0;
  float cameraOverrideLimit = 0.0f;
  float cameraOverrideStart[2] = {};  ///< x and y (mode 2: the game clock in ms in x)
  Matrix cameraFrame = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  float cameraFrameHeading = 0.0f;    ///< radians, with cameraFrame from her camera settings

  // The animation target (AnimTarget.cpp).
  /// Where the root must reach: the animation graph's target inputs take the world position
  /// and orientation; the layered animation player takes them in her own frame (the rotation
  /// negated when its w is below 0).
  void SetAnimTarget(const Quaternion& orientation, const Vector3& position);
  /// The root target that brings the body point at the offset onto the target frame.
  void SetAnimTargetForOffset(const Quaternion& targetOrientation, const Vector3& targetPosition,
                              const Quaternion& offsetOrientation, const Vector3& offsetPosition);
  /// Her traversal animation target: the new one (owned from now on) replaces the one she
  /// kept, which is deleted; null just drops it. Her layer 0's programs apply it (its script
  /// parameters hold it) (AnimTarget.cpp).
  void SetAnimTarget(AnimTarget* target);
  /// The traversal animation target she keeps; null without one.
  AnimTarget* CurrentAnimTarget() const { return traversalAnimTarget_.get(); }

  // Turning toward an attacker (HeavyDamageReaction.cpp).
  /// The turn from her yaw to the heading toward the target (herself for null) goes into the
  /// turn angle of her layers 0 and 1; true when it turns the positive way.
  bool SetTurnAngleTo(const Instance* target);
  /// A heavy hit: she takes the turn toward the attacker and is sent
  /// "evPlayerDamageTypeHeavy" without data.
  void ReactToHeavyDamage(const Instance* attacker);

  // Lookups (PlayerLookups.cpp).
  /// The instance related to her by number: 0 her carried portable, else the item of her
  /// inventory's current slot; 1 and 2 the carried portable, else her equipped weapon; 5 her
  /// linked instance; 13 her inventory item of type 13; 14 her own instance. Null for every
  /// other number (3, 4 and 6 to 9 and 15 name records she does not keep yet).
  Instance* GetRelatedInstance(int32_t n) const;
  /// Her network object: the cached one, else, when her instance has a network handle, the
  /// network player it names (then cached); null without one, and nothing is cached then.
  NetInstance* GetNetPlayer();
  /// The weapon component of an inventory item for a state control: the item's own, or, while
  /// the state control's entry 614 (the alternate weapon) holds, that of the instance its
  /// selected loadout links for its current ammunition. Null when there is none.
  static WeaponComponent* ResolveWeaponComponent(const Instance* item, const StateControl* ctx);

  /// Her health's changed callback (PlayerHealthFeed.cpp): 100 x her health fraction (0 for a
  /// health without maximum) goes to the sound mix's health variable and to her animation
  /// graph's input "player_healthpercent".
  static void OnHealthChanged(Instance* instance);

  // Her component callbacks (PlayerComponentCallbacks.cpp), installed as she is made.
  /// Her proxy's step callback: the cloth is re-seated and stepped once when her skeleton
  /// jumped this step (in the cloth's distance mode: the root-to-bone-1 distance changed by
  /// more than 50; else bone 1 moved more than 50 since the last frame); then her hard
  /// accessory steps.
  static void OnPhysicsStep(Instance* instance);
  /// Her cloth's pre-update callback: the wind at her, tilted downward when it blows along
  /// her side, becomes the cloth's wind.
  static void OnClothWind(Instance* instance);
  /// Her health's damage filter: clears the event's accept word and answers true for a hit
  /// cover blocks (a ranged hit while she is covered) and, offline with her single-player
  /// gate, for every exposed hit but kinds 1 and 6; every hit while kDamageFilterOff is set.
  static bool FilterDamage(Instance* instance, DamageFilterEvent& event);
  /// Her input actions' callback: online, action 492 while her main controller's truth 666
  /// holds goes to her network object.
  void OnInputAction(int32_t action);

  // Fall damage (PlayerFallDamage.cpp): the thresholds and amounts of her fall table, the
  // injured row while her health is injured, the override's thresholds when she has one.
  /// The first, second and lethal height thresholds (the height itself is not used).
  void GetFallThresholds(float height, float* first, float* second, float* lethal) const;
  /// The damage of a fall of `height`: her maximum health at the lethal threshold, else the
  /// scaled second or first amount from those thresholds on, else 0 (0 without health).
  float ComputeFallDamage(float height, float secondHeight, float scale) const;
  /// Hands the fall's damage (type 5) to her health; true when her health is below 1 after.
  bool ApplyFallDamage(float height, float secondHeight, float scale);

  // What carries her and what she weighs (PlayerCarriers.cpp).
  /// Her object data's mass plus, for each carried object, its portable record's mass when
  /// above 0, else its rigid body's mass.
  float GetMassWithCarried() const;
  /// How far what carries her along the target markup moved this frame step (carriedMotion):
  /// zero without an owner; an owner's body's velocity at her attach point over the frame
  /// step (at most 2); else its root's move between the last two poses.
  void UpdateCarrierMotion(const Markup* target);
  /// The velocity of what carries her: the record's instance and bone when it resolves, else
  /// her linked instance (a link whose instance lacks this and last frame's bone matrices is
  /// released), else the owner of her active current markup (an owner without both poses is
  /// cleared from the markup), else, without an active current markup, her hierarchy's parent
  /// placement. A body carries her at its velocity at her position; a bone at the velocity of
  /// her last-frame position on it over the frame step (at most 2). Zero without a carrier.
  /// A record given receives the carrier and its bone.
  Vector3 GetCarrierVelocity(CarrierRecord* record);

  // The link to another instance (LinkedInstance.cpp).
  /// Parents the player to a bone of `linked`, keeping its world orientation; refused for null
  /// or an instance with the player anywhere up its parent chain.
  void LinkTo(Instance* linked, int32_t bone, uint8_t keepsOffset);
  /// Ends a live link for good; a stale one stays as it was.
  void ReleaseLinkedInstance();
  /// Pushes her ledge state (the markup she holds and her ledge parameter) to her network object
  /// when she has one.
  void FlushLedgeState();
  /// Suspends a live link (the link fields stay) and restores it.
  void DetachFromLinkedInstance();
  void ReattachToLinkedInstance();
  /// The hierarchy's offset keeps the player's world orientation under the link bone.
  void UpdateLinkOffset();
  /// The limb-lock permission: a controller of mode 1 may lock only while the player follows
  /// a live linked instance (the override object and the forced root drop that also allow it
  /// are not kept yet).
  bool LimbLockAllowed(int32_t controllerMode) const;
  /// Replaces the hair object with one of the hair node's object id (null: the record's
  /// default); nothing at all while that object is not loaded.
  void SetHairObject(const uint16_t* nodeObjectId);
  /// The start-up's hair object: the record's default, attached (born first when there is none).
  void AttachDefaultHairObject();
  /// Lets go of the held markup.
  void ReleaseMarkupHold() {
    markup = nullptr;
    markupOwner = {0, 0};
  }
  /// True when the link flag is set and the link's handle, not all zero, names a live instance.
  bool IsLinkedInstanceValid() const;
  /// Null when the link flag is clear; else the instance the handle names (null when stale).
  Instance* GetLinkedInstance() const;
  // State-control values (PlayerStateValues.cpp).
  /// The controller index that reads the merged view: controller 0 while it is in a state,
  /// else controller 1 while it is in a state or holds a value not taken from its leader,
  /// else controller 0.
  static constexpr uint32_t kMergedController = 4;
  /// The value of an entry on controller 0-3 (ready ones only) or the merged view; null
  /// without one (or for an entry outside the table). `owner` (optional out) receives the
  /// controller read.
  const StateControlValue* GetStateControlValue(int16_t entry, uint32_t controller,
                                                const StateControl** owner = nullptr) const;
  /// That value converted; false (out unchanged) without one.
  bool GetStateControlInt(int16_t entry, int32_t* out, uint32_t controller) const;
  bool GetStateControlFloat(int16_t entry, float* out, uint32_t controller) const;
  bool GetStateControlBool(int16_t entry, bool* out, uint32_t controller) const;
  /// Move speed n (0-3): the record's, or controller 0's entry 44 + n when it holds a
  /// non-zero value; 0 past the four.
  float GetMoveSpeed(uint32_t n) const;
  /// The cached product of entry 312 of controllers 0 and 1 (1.0 each without a value),
  /// scaled by (her stick's magnitude + 1) / 2 while controller 0's entry 310 holds; redone
  /// once a state change or InvalidateSpeedFactor marked it stale.
  float GetSpeedFactor();
  /// Marks the speed factor stale when at least `interval` seconds of game clock have passed
  /// since it was last marked so.
  void InvalidateSpeedFactor(float interval);
  /// The three blend inputs of the animation layer entry 465 of controller 0 (else 1) names;
  /// zero and false when neither names a layer her animation has.
  bool GetLayerBlendInputs(Vector3* out) const;
  /// 0.7 of her height.
  float GetChestHeight() const { return kChestShare * data.F32(PlayerRecordField::kHeight); }
  /// The instance of her inventory's first / second carried portable; null when none.
  Instance* GetCarriedPortable() const;
  Instance* GetSecondCarriedPortable() const;
  /// Once a frame (PlayerCarriedChecks.cpp): what her states no longer let her hold is sent
  /// "evObjectDrop".
  void CheckCarriedObjects();
  /// Takes the cinematic actor of her character variant (record byte 92) for the key into
  /// cineActor; false (nothing changed) when no row matches.
  bool AssignCineActor(int32_t key);
  /// The input device index of her input binding.
  int32_t GetInputDeviceIndex() const { return inputDevice; }
  /// Copies of a source's (0-7) translation this frame, its last-frame vector, and this
  /// frame's vector less last frame's; zero for an unknown source.
  Vector3 GetSourceTranslation(uint32_t source) const;
  Vector3 GetPreviousSourceVector(uint32_t source) const;
  Vector3 GetSourceVectorDelta(uint32_t source) const;
  void SetStickHeading(float value) { stickHeading = value; }
  /// A local player's control step of her frame (PlayerControlStep.cpp): her progression
  /// (by `seconds`), her markup volumes, her camera frame, then, while her stick frame is off (mode 3), her
  /// stick takes its frame rows from her transform's matrix.
  void ControlStep(float seconds);
  /// The frame's stick feed: her device's four analog axes (zeros while her input binding is
  /// not active) go to her stick input under her yaw as its reference heading; the stick's
  /// magnitude and control heading are kept. The direction code of the control heading
  /// against her facing (0x1000001 ahead to 0x1000004), or 0 when the stick did not move.
  uint32_t UpdateStickInput();

  /// The frame's step of the effect override (seconds): while it is stepped, its elapsed
  /// step grows by its rate and moves her effect component's value, which stops at the
  /// override's value once it passes it (the override then ends).
  void UpdateEffectOverride(float seconds);

  // Her look frame and cover tests (game/player/views).
  /// Fills the matrix with her look frame (row 2 the look direction): built at most once per
  /// frame counter value, in her look mode (kCaller takes the matrix's own row 2), turned at
  /// most by the rate limit from last frame's; the caller passes her head bone's matrix.
  void ComputeLookFrame(Matrix* matrix);
  /// Row 2 of the look frame built from her head bone's matrix.
  Vector3 GetLookDirection();
  /// Her head bone's current matrix (identity without bone matrices).
  Matrix GetHeadBoneMatrix() const;
  /// True unless she is in cover at a live cover markup and the source, seen along
  /// `direction`, lies behind that cover; `skipStateCheck` ignores her state's own exposure.
  bool IsExposedFromCover(const Vector3& source, const Vector3& direction, bool skipStateCheck) const;
  /// How the direction from her to the point lines up with her camera's view axis, when it
  /// points into her cover (against the cover markup's direction); -1 otherwise, or without
  /// a camera or a live cover markup.
  float GetCoverAimAlignment(const Vector3& point) const;

  // Bone controllers of her base layer (PlayerBoneControllers.cpp).
  /// On: her upper spine, head and neck bones get their spine controllers (added when
  /// missing); off: those controllers go idle.
  void SetSpineControllers(bool on);
  /// With her head bone less than 180 units above her root bone and a head lock on it, the
  /// lock is let go (over 300 units); otherwise her look byte clears.
  void CheckHeadLock();
  /// Leans her: x is held in the record's lean range; three bones (lower to upper spine) are
  /// turned by (share x -x, 0, share x y) through their lean controllers, the shares the
  /// record's (0.5, 0.3, 0.2 when they sum to 0).
  void ApplyLean(const Vector3& lean);
  /// Her base layer lets go of each controller she keeps there, blending back over 300 units.
  void ReleaseBoneControllers();

  // Her target markup and the surfaces at it (game/player/senses/PlayerTargetProbes.cpp).
  /// The target markup: as it is with no owner to check, null once its owner is gone.
  Markup* GetTarget() const;
  /// Null while her first controller's truth 148 holds, else GetTarget.
  Markup* GetTargetUnlessSuppressed() const;
  /// Her target as an attach request: her instance, the target (GetTarget), her position
  /// along it, her attach point and normal, and the target's flag word (PlayerTargetRequest.cpp).
  void FillTargetRequest(TargetRequest* request) const;
  /// With a network object only (else the request is left as it is): the same request on the
  /// target markup her network object replicates.
  void FillTargetRequestFromNet(TargetRequest* request) const;
  /// Her prediction request of that id from her object data, or null when she has none of
  /// it or its links leave her object data (PlayerPredictionRequests.cpp).
  const PredictionRequest* FindPredictionRequest(int32_t id) const;
  /// Her grab, secondary and cover links take the requests her object data names for them.
  void LoadLinkRequests();
  /// Her limb-lock definitions become her object data's; none when the count or array her
  /// record gives leave that data (logged) (PlayerLimbLockData.cpp).
  void LoadLimbLockDefinitions();
  /// Her adrenaline meter's data becomes her object data's block; none when her record names
  /// none, or when the block or one of its event names leaves that data (logged)
  /// (PlayerAdrenalineData.cpp). True when she has a meter.
  bool LoadAdrenalineMeter();
  /// At a valid target, the probes under her hands and body record the surfaces they hit
  /// (attachSurface, bodySurface) as the target's flags ask; a stale owner changes nothing.
  void ProbeTargetSurfaces();
  /// The surface id an alarm effect at the bone is filtered by: at a valid target, the body
  /// surface for her four body bones, else the attach surface when found, else the body
  /// surface; the override whenever one is set; stored back as the current surface.
  uint32_t GetSurfaceIdForBone(uint32_t bone);
  /// Her zipline (markup type 7) step once a frame after physics: offline, at a zipline target
  /// with her rope renderer active, the rope's sag and then its bend; online never
  /// (game/player/handlers/attach/RopeRenderer.cpp).
  void UpdateType7Target();
  /// Whether the list holds the markup for the segment (0xFFFF: any).
  static bool IsMarkupInTargetList(const Markup* markup, uint16_t segment, const MarkupTargetList& list);
  /// The award a newly spawned player receives from its unit: the celebration cooldown of its
  /// object data and her default appearance (entry 0). The unit data carries no award list
  /// and her experience is not kept yet, so nothing more is awarded; the level start grants
  /// her inventory's starting items.
  void ApplyUnitAward();

  Instance* instance = nullptr;
  const PlayerObjectRecord* record = nullptr;  ///< the checked record; null: it holds none
  PlayerRecordView data;                       ///< its fields (zero without a record)
  InventoryComponent* inventory = nullptr;     ///< set by the start-up
  NetInstance* netPlayer = nullptr;            ///< her network object once found (GetNetPlayer)
  PlayerStateControl* stateControl = nullptr;  ///< owned; built with an instance, started by the start-up

  /// Her combat object (game/player/combat), built with her instance; null without one.
  std::unique_ptr<PlayerCombat> combat;
  PlayerCover cover{nullptr};  ///< which cover she is in
  /// Her adrenaline meter, bound to her instance and her object data's meter block (without
  /// one it stays empty).
  AdrenalineMeter adrenaline;
  AdrenalineMeterData adrenalineData;  ///< her object data's, as the meter reads it
  PlayerEventState eventState; ///< what her event handler keeps
  /// A local player's injury (InjuryState.h); null for any other player.
  std::unique_ptr<InjuryState> injury;
  /// The depth the HUD gives her reticle movie (stereoscopic display only; 0 flat).
  float reticleDepth = 0.0f;

  uint32_t controlKind = kControlLocal;
  /// Two fall threshold triples (the injured one 32 bytes on) that replace her table's; null:
  /// none.
  const float* fallOverride = nullptr;
  /// 1 while she is expected back in the next respawn wave (respawn/MPRespawnStrategy.h).
  uint8_t respawnPending = 0;
  /// Non-zero: entering a unit skips the unit's entry behaviour (PlayerUnitEntry.cpp).
  int32_t unitEntryDone = 0;
  uint32_t stateFlags = 0;
  uint32_t physicsFlags = kPhysicsDefault;
  uint32_t flagWord = 0;
  int32_t updateSlot = 0;
  int32_t alliance = 0;
  float slideSlopeCos = 1.0f;
  float speedFactor = 0.0f;
  Vector3 startPosition = {};
  Vector3 lookPoint = {};
  float lookDistance = 0.0f;
  float lookHoldTime = 0.0f;
  InstanceHandle senseTarget{0, 0};  ///< her melee sense target; cleared by "evSenseTargetRemove" when it names the instance
  /// Her three senses (game/player/senses), built with an instance; null for a bare player.
  std::unique_ptr<PlayerSenses> senses;
  /// [0] the height her fall started at (moved with a platform that carries her), [2] the
  /// height a planned drop adds to the measured fall.
  float fallHeights[3] = {};
  /// Whether the fall under way, or with `planned` the landing of her planned jump, kills the
  /// player behind the instance (FallLethal.cpp); the answer is kept in lethalFall. False for
  /// an instance without a player or a health component (lethalFall left alone), and while
  /// her property 632 holds.
  static bool IsFallLethal(Instance* instance, bool planned);
  uint8_t lethalFall = 0;            ///< the last answer of IsFallLethal
  Vector3 launchVelocity = {};       ///< the stored launch velocity
  PlayerCarryRecord carry;
  PlayerEffectOverride effectOverride;
  TimedAttachments timedAttachments;  ///< stepped each frame
  PlayerPatternRecord* pattern = nullptr;
  CineActor cineActor = {0, 0};      ///< her cinematic actor id and slot  ///< the animation pattern's record, null for none
  uint32_t currentSurface = 0;       ///< the surface id last found under her
  uint32_t surfaceOverride = 0;      ///< 0: none; else every bone's surface
  uint32_t attachSurface = 0;        ///< found by the attach probe at her target; 0: none
  uint32_t bodySurface = 0;          ///< found by the body probes at her target; 0: none
  uint8_t traversalByte = 0;         ///< answered by query 109
  int32_t queryWord = 0;             ///< answered by query 120
  uint8_t landing = 0;               ///< set while the player lands
  float landingTimer = 0.0f;         ///< positive while a landing runs on
  InstanceHandle carriedInteraction{0, 0};  ///< the interaction object it carries; {0, 0}: none
  PlayerInteractState interact;      ///< slot states, busy and suspend, the next interaction's time
  uint32_t groundAnswer = kNoGroundAnswer;  ///< the ground query's answer word (query 9)
  // What her ground query is built from and the record it last asked (PlayerGroundQuery.cpp).
  uint32_t probeCounter = 0;         ///< its low bit is the record's parity
  Vector3 probeBoxMin = {};          ///< her probe block, the record's box
  Vector3 probeBoxMax = {};
  uint32_t areaWord = 0;
  RegionQueryRecord groundQueryRecord;
  /// With kGroundQueryOn in hangOptions, asks the game's ground query with a record of her
  /// probe block and water-level depths and keeps its answer and the record; without it the
  /// answer is kNoGroundAnswer.
  void RefreshTarget();
  PositionHistory history;
  Array<uint32_t> incomingMessages;
  Array<DeferredPlayerMessage> deferredMessages;

  // What the shell's frame, markups and carriers keep on the player.
  PlayerLink link;               ///< what it holds, stands on or hangs from
  uint32_t linkedFlagSets = 0;   ///< calls of the held-instance operation with the flag set
  uint32_t linkedFlagClears = 0; ///< ... with it clear
  uint32_t hudOwnerFlags = 0;    ///< its HUD owner's flag word; bit 0 is held while paused
  Markup* markup = nullptr;          ///< the markup it holds, null for none
  InstanceHandle markupOwner{0, 0};  ///< the instance owning that markup; {0, 0}: none
  CarriedMarkupRecord markupRecord;  ///< what its own markup is built from
  MarkupAttachment markupAttachment;  ///< her current markup with its owner and parameter, and the left one
  /// The markup she is using: the current one while its owner handle is empty or live, else null.
  Markup* GetCurrentMarkup() const;
  // Her markup attach geometry (traversal/MarkupAttachGeometry.cpp).
  /// The frame along her current markup's segment 0: along it, her first axis made
  /// horizontal, and along x side. Only while she has a current markup.
  void GetMarkupAttachFrame(Vector3* side, Vector3* up, Vector3* along) const;
  /// The script dispatchers and the owner's dynamic markup hear that she touched the markup;
  /// nothing for null or while markupTouchSuppressed is set.
  void TouchMarkup(Markup* markup);
  /// Her current markup's point at her parameter (into `scratch`) less her attach offset
  /// turned by her transform.
  Vector3 GetMarkupAttachOrigin(Vector3* scratch) const;
  /// Where she grabs segment `segment` of the markup near `point`, coming with `velocity`,
  /// by the markup's kind; `mode` 13 takes her grab mode; `reach` lets a ledge corner blend
  /// the facing of a neighbouring segment.
  Vector3 ComputeGrabPoint(int32_t segment, const Vector3& point, const Markup* markup, const Vector3& velocity,
                           int32_t mode, float reach) const;
  /// Moves the segment's ends `a` and `b` inward by her jump profile's insets at the
  /// markup's ends (and, on a ledge, at corners sharper than her corner-turn angle).
  void InsetSegmentEnds(const Markup& markup, int32_t segment, Vector3* a, Vector3* b) const;
  /// Her current markup, else her first target record's, else the nearby object's; a markup
  /// whose owner is gone does not count.
  Markup* GetActiveMarkup() const;
  /// How a moving markup carries her this frame: her displacement less the collision offset,
  /// where she ends up and the rotation change; her segment direction follows. Nothing
  /// without a markup.
  void FollowMovingMarkup(const Markup* markup, Vector3* displacement, Vector3* position, Euler* rotation);
  /// The grab mode ComputeGrabPoint reads as her own.
  static constexpr int32_t kOwnGrabMode = 13;
  // Her markup volumes and current markup (traversal/PlayerCurrentMarkup.cpp).
  /// Makes or moves her grab, interaction and surround volumes (with `refresh` the volume
  /// index is brought up to date at once), then picks the nearby object.
  void UpdateMarkupVolumes(bool refresh);
  /// The best interactive markup in her interaction volume, ranked by its owner's
  /// interaction record; none clears the nearby object.
  void PickNearbyObject();
  /// The override's value while it is set; else the nearby-object flag of her nearby
  /// object's interaction data (false without a nearby object or its record).
  bool GetNearbyObjectFlag() const;
  /// Her current markup and its owner's handle; a replica takes its network player's.
  void SetCurrentMarkup(Markup* markup);
  /// Her markup parameter; a replica takes its network player's (and its markup).
  void SetMarkupParameter(float value);
  /// Her network player's markup notice; false offline.
  bool NotifyMarkupChange();
  /// Empties a target record of hers: its markup, second record, segment, first 16-bit value,
  /// parameter and blend; her jump-ring timer stops (-1).
  void ClearTargetRecord(TraversalTargetRecord& record);
  /// ClearTargetRecord where this machine writes her markup, the clear then sent through her
  /// replicated player (true). A replica asks her replicated player first: its true answer
  /// stands and leaves the record; otherwise the record is cleared and the answer is false.
  bool ClearTraversalTarget(TraversalTargetRecord& record);
  /// Presses her weight (mass x strength) down on the live owner of her current markup
  /// when that markup moves with it.
  void PressOnCurrentMarkupObject(float strength);
  /// ComputeGrabPoint with her own grab mode and no reach.
  Vector3 GetGrabPoint(int32_t segment, const Vector3& point, const Markup* markup, const Vector3& velocity) const;
  /// The point her traversal grabs the markup at, by its kind.
  Vector3 ResolveGrabPoint(int32_t segment, const Vector3& point, const Markup* markup, const Vector3& velocity) const;
  /// Moves her parameter along the markup by the displacement along her segment direction,
  /// onto the next segment (or a linked markup with `transfer`) past an end; `inset` keeps
  /// her off the inset ends. A segment whose ends coincide keeps her parameter. Always true.
  bool MoveAlongMarkup(Markup* markup, bool transfer, bool inset, MarkupLink* link, const Vector3& displacement);
  // Her path following (traversal/MarkupPathStep.cpp).
  /// Carries her with the owner of the markup by its bone's motion since the last frame; her
  /// position relative to her reference position (less the stored carrier motion), carried.
  Vector3 CompensateMarkupMotion(const Markup* markup);
  /// The path step: mode 0 slides her along by the carried displacement, 1 only carries her,
  /// 2 jumps to the request's markup and segment. False without a live current markup.
  bool StepAlongPath(int32_t mode, MarkupLink* request);
  /// Places her on the path of her live current markup: the carrier motion of its owner this
  /// step, the path step (`place` slides, else `slide` carries, else `step` jumps to the
  /// request) with `step`, and with `place` her move onto the markup point less her path
  /// offset plus the new carrier motion. Without a current markup, and with nothing carrying
  /// her, the stored carrier motion clears.
  void FollowMarkupPath(bool place, bool slide, bool step, MarkupLink* request);
  /// A traversal activity's follow of her live current markup by its option bytes (see
  /// PathFollowOptions.h): the move along it, the markup point, the placement, the in-air
  /// velocity and the turns. Without a current markup, and with nothing carrying her, her
  /// path velocity clears.
  void ApplyPathFollowOptions(const PathFollowOptions& options);
  Vector3 pathSide = {};               ///< across the path: (direction y, -direction x, 0)
  Vector3 pathOffset = {};             ///< her offset from the markup point, in her frame
  Vector3 secondPathOffset = {};       ///< the offset the follow's option 15 places her by, in her frame
  float headingOffset = 0.0f;          ///< added to the path's heading when she heads along it
  Vector3 pathVelocity = {};           ///< cleared when the follow finds no markup
  /// forcedPathDirection: the path step runs backwards or forwards whatever the displacement.
  static constexpr uint32_t kPathBackwards = 3;
  static constexpr uint32_t kPathForwards = 4;
  uint32_t forcedPathDirection = 0;
  Vector3 storedCarrierMotion = {};   ///< the carrier motion of the last path step
  PlayerMarkupContacts markupContacts;
  /// Her grab candidates are the first two markup contacts she stored this frame (index 0 or
  /// 1); null past the frame's count.
  const PlayerMarkupContact* GrabCandidate(int32_t index) const;
  float reactionValue = 0.0f;  ///< the grab link's value, as entry 66 last copied it
  float blendWeight = 0.0f;    ///< 1 once entry 98 of her follower controller starts
  uint8_t markupTouchSuppressed = 0;  ///< 1: TouchMarkup tells nobody
  Vector3 markupContactPoint = {};    ///< where she presses on the markup's owner (in its body's frame)
  PlayerMarkupVolumes markupVolumes;
  PlayerNearbyObject nearbyObject;
  PlayerNearbyFlagOverride nearbyFlagOverride;
  // The interactive sequence she is in (level logic's toggle node sets and clears it).
  bool inInteractiveSequence = false;
  InstanceHandle interactiveSequenceObject{0, 0};  ///< {0, 0}: none
  /// The animation command level logic asks her to play, for her state control (the second
  /// word 0xFFFF: none); "evScriptRequestPlayVeskaAnimOverride" tells her it was set.
  uint16_t animationRequest[2] = {0, 0xFFFF};
  int32_t inputDevice = 0;         ///< the device its input comes from
  // What the camera reads of her: the render view she is drawn in, her own input mapping
  // and her camera lock.
  static constexpr int32_t kNoView = 10;
  int32_t viewIndex = kNoView;     ///< the game-render view she is drawn in (0 full screen); kNoView: none
  bool sharesView = false;         ///< she is drawn in the first player's view, not her own
  /// Her instinct input, read by the vision mode; a local player's control step keeps it.
  PlayerInstinctInput instinct;
  PlayerLookFrame lookFrame;       ///< her look frame and cover target
  float fadeOpacity = 1.0f;        ///< the opacity last given to her drawable and held items
  /// Her own input mapping (the camera's controls type, made and deleted by the layer that
  /// knows it through the deleter stored with it); null until one is given.
  std::unique_ptr<PlayerControls, void (*)(PlayerControls*)> ownControls{nullptr, nullptr};
  bool cameraLockOn = false;       ///< the camera holds a lock target for her
  InstanceHandle cameraLockTarget{0, 0};  ///< that target; {0, 0}: none
  uint32_t stateWord = 0;          ///< its status flags
  /// Her standing toward NPCs: kNpcEngagementProtected keeps them from engaging her.
  uint32_t npcEngagementState = 0;
  static constexpr uint32_t kNpcEngagementProtected = 2;
  /// The id the player list registered her under (-1 until it does).
  int32_t playerId = -1;
  /// The target her reticle locked and the one it falls back to.
  PlayerReticleRecord lockedReticle;
  PlayerReticleRecord fallbackReticle;
  /// The locked record when `useLocked` is clear or its handle names a live instance, else the
  /// fallback record; and that record's value.
  const PlayerReticleRecord& GetReticleTarget(bool useLocked) const;
  float GetReticleValue(bool useLocked) const;
  uint32_t animatedFlags = 0;      ///< its animated component's flags
  uint8_t unfreezeRequested = 0;   ///< its control record asks the debug freeze to end
  InstanceHandle linkFollowed{0, 0};  ///< the link whose placement is kept below
  Vector3 linkPlacement = {};      ///< the linked instance's position when last followed
  Vector3 carriedMotion = {};       ///< the carrier's displacement of it this frame
  float heightMarks[2] = {};        ///< the two heights its movement measures falls from
  float heightMarkOffset = 0.0f;    ///< the target's attach height its falls are measured above
  float heightValue = 0.0f;         ///< the height entry 10's layer blend measures
  float depthValue = 0.0f;          ///< the depth entry 17 compares with her record's mirror-copy threshold
  Vector3 verticalOffset = {};      ///< its vertical offset
  int32_t statisticsIndex = -1;     ///< its player-info's statistics record, -1 for none
  bool hasPlayerInfo = false;       ///< it has a player-info
  uint32_t notInPlay = 0;           ///< non-zero while the player is not in play
  uint8_t clothReset = 0;           ///< her cloth was re-seated at this step
  float lastSkeletonSpread = 0.0f;  ///< squared root-to-bone-1 distance at the last step
  /// Bit of damageFlags: every hit is taken by her damage filter.
  static constexpr uint32_t kDamageFilterOff = 0x400;
  uint32_t damageFlags = 0;
  uint8_t singlePlayerDamageGate = 0;  ///< offline, exposed hits but kinds 1 and 6 are taken
  bool skip = false;                ///< the player list skips it

  // Motion.
  PlayerForceTable forceTable;
  /// The physics messages her activities queue for other bodies.
  PhysicsMessageQueue physicsMessages;
  bool QueuePhysicsMessage(const PhysicsMessage& message) { return physicsMessages.Queue(message); }
  PlayerMotionState motion;
  TurnDriver turnDriver;
  RootBlend rootBlend;
  Instance* hairObject = nullptr;    ///< the attached hair object, null for none
  std::unique_ptr<PlayerStickInput> stickInput;  ///< bound to stick 0
  std::unique_ptr<ControlInput> controlInput;    ///< the shell's, made with her instance
  float stickHeading = 0.0f;         ///< world heading of stick 0
  float stickHeadingOffset = 0.0f;   ///< that heading relative to the reference heading
  float stickHeadingBase = 0.0f;     ///< added to the stick's own heading outside frame mode 0
  float stickMagnitude = 0.0f;       ///< the stick's magnitude, copied by each feed
  float controlHeading = 0.0f;       ///< the stick's control heading, copied by each feed
  Vector3 markupFacing = {};         ///< the facing of the current traversal markup
  PlayerGraphRecords graphRecords;   ///< what level logic sets on her (ghost, head track, death options, overlay)

  // The per-frame routine (PlayerFrame.cpp).
  Vector3 frameDisplacement = {};    ///< last frame's move less that frame's collision offset
  VelocityRing<15> velocityRing;     ///< GetWorldVelocity of each frame
  VelocityRing<2> rootVelocityRing;  ///< the root bone's velocity of each frame
  float animationAccumulator = 0.0f; ///< animation time held back by replica throttling
  uint8_t targetChangeFlags[2] = {}; ///< [0]: force the next update; [1]: had a target
  PlayerLook look;
  uint8_t inTutorial = 0;  ///< 1 while a tutorial prompt of level logic shows to her
  uint8_t lookAtFlag = 0;  ///< 1 while an objective's nag holds her look on its target
  // What her state control's owner reads and writes.
  uint8_t holdBytes[4] = {};           ///< per controller, set and cleared by her animation alarms
  uint8_t speedMultiplierStale = 0;    ///< controller 0 or 1 changed state: the speed multiplier is redone
  bool speedFactorValid = false;       ///< the speed factor has been worked out once
  float speedFactorCache = 1.0f;
  uint32_t speedInvalidatedMs = 0;     ///< game clock of the last InvalidateSpeedFactor that marked it
  HitFeedbackMessage lastCollideForce = {};  ///< the last "evCollideForce" record

  // What her states' camera and interface properties set (their combat bits and records are
  // her combat object's): her movement word, camera and aim bytes.
  uint32_t movementFlags = 0;          ///< her movement flag word
  uint8_t cameraBytes[3] = {};         ///< her first, second and third camera byte
  uint8_t aimByte = 0;
  int32_t aimReference = 0;            ///< the aim reference the aim byte's release restores
  uint8_t entry15Byte = 0;
  uint8_t entry54Byte = 0;
  int32_t notificationKind = 0;        ///< the kind of the last gameplay notification (0-5)
  uint32_t directionClass = 0;         ///< entry 388's direction class

  // Her traversal attach and targeting records as the jump commits read and write them.
  TraversalTargetRecord candidateTarget;  ///< the target her targeting and jumps commit to
  int32_t ledgeClimbOutCode = 0;
  uint8_t facingIntoSurface = 0;       ///< the climb-out probe stood her against a surface she faces
  uint32_t movingPlatformAttach = 0;
  Vector3 attachPoint = {};
  Vector3 attachDirection = {};
  float attachParameter = 0.0f;
  Markup* lastAttachedMarkup = nullptr;
  float supportVelocityScale = 0.0f;   ///< scales the body velocity into markup attach offsets
  Vector3 grabOffset = {};
  float moveHeading = 0.0f;            ///< her movement goal's heading in [0, 2 pi)
  // Her movement goal's direction (moveHeading follows it when the goal recomputes its heading),
  // its pending counter and the two vectors it keeps for a ledge exit; the ledge-exit record
  // holds those two, then the ends of her target segment (TraversalForces.h).
  Vector3 moveGoalDirection = {};
  int32_t moveGoalPending = 0;
  Vector3 moveGoalLedgeExit[2] = {};
  Vector3 ledgeExitFrame[4] = {};
  Vector3 handOffset = {};  ///< moves the animated hand targets apart (LimbTargetProbes.h)
  float moveTurnRate = 0.0f;           ///< her movement goal's turn rate (radians per frame)
  /// Sets her movement goal's heading (wrapped into [0, 2 pi)) and its direction to match.
  void AlignMoveGoalToHeading(float heading);
  uint8_t moveStickReferenceLocked = 0; ///< her movement goal's stick reference is locked
  /// A cloth configuration her state asked for, applied by her frame while her cloth still
  /// has the configuration it had when asked (PlayerClothRequest.cpp).
  struct ClothRequest {
    uint8_t pending = 0;
    int32_t wanted = 0;
    int32_t seen = 0;
  };
  ClothRequest clothRequest;
  /// Records a request for the configuration when her cloth has another one now.
  void RequestClothConfiguration(int32_t configuration);
  /// Applies a pending request unless her cloth's configuration changed since it was made.
  void ApplyClothRequest();
  float rememberedStickHeading = 0.0f; ///< the stick heading a state remembered, in [-pi, pi]
  float rememberedStickAmount = 0.0f;
  float moveSecondHeading = 0.0f;      ///< her movement goal's second heading angle, off her heading

  // What her states' motion properties set.
  float supportRateOverride = 0.0f;    ///< zero or negative: her object data's default rate
  const void* fallThresholdOverride = nullptr;  ///< a record of fall heights, or null
  uint8_t motionBytes[2] = {};         ///< entries 590 and 594
  float motionFloat = 0.0f;            ///< entry 591
  uint8_t airControl = 0;
  uint32_t facingReferenceMode = 0;    ///< 1, 2, 3: how her facing reference is computed
  uint8_t facingReferenceLock = 0;
  uint8_t supportStick = 0;             ///< the support tracker's stick flag
  Vector3 keptVelocity = {};            ///< the body velocity kept at a touch-down
  float forceTableTuning[2] = {};      ///< the force table's first and second tuning floats

  // What her states' layer, limb-lock and markup-target properties set.
  static constexpr uint32_t kCachedLimbLocks = 4;  ///< locks 42, 43 (hands), 59, 60 (feet)
  uint32_t limbSide = 0;                ///< 0 none, 1 or 2
  uint8_t requestGate = 0;              ///< entry 71; gates entry 72
  GenericLimbLockController** limbLocks = nullptr;  ///< her limb locks (not owned here)
  uint32_t limbLockCount = 0;
  uint8_t limbReset = 0;                ///< 1: a shift lets the limb locks go instead of moving them
  /// Moves the goal of each tracking limb lock by the delta (LimbLockShift.cpp), or lets
  /// every lock go with the limb reset byte; nothing for a delta within 1/16384 of zero.
  void ShiftLimbLocks(const Vector3& delta);
  /// Gives every limb lock its frame's update once she is placed after the physics step.
  void TickLimbLocks();
  GenericLimbLockController* cachedLimbLocks[kCachedLimbLocks] = {};
  TraversalTargetRecord otherTargets[3];   ///< the second, third and fourth target records
  TraversalTargetRecord committedTarget;   ///< the target record of the move she is committed to
  uint8_t carryByte = 0;
  float markupSpeedLimit = 0.0f;
  Vector3 supportUp = {0.0f, 0.0f, 1.0f, 0.0f};  ///< the up direction of what she stands on
  uint8_t supportSecondFlag = 0;        ///< the support tracker's second flag
  uint8_t ledgeSetup[6] = {};           ///< her ledge set-up group
  uint8_t ledgeBytes[6] = {};

  // Her animation set-up (game/player/animation).
  /// Her start-up's animation set-up: her base layer's bone controllers made active, her limb
  /// locks made from her definitions and her two-sided carry record made; the locks and the
  /// record only once, so a second call makes nothing twice.
  void SetupAnimation();
  PlayerLimbLockDefinitions limbLockDefinitions;  ///< her object data's; none without them
  PlayerLimbLockStore limbLockStore;              ///< owns the locks limbLocks lists
  std::unique_ptr<CarryRecord> twoSidedCarry;     ///< null until her set-up makes it
  /// Turns her head toward the look target's point (null: none) (HeadTracking.h): publishes
  /// whether she has one and the head's pitch and yaw, and drives her head's look controller.
  void UpdateHeadTracking(Instance* target);
  HeadTrackTuning headTrackTuning;        ///< her head-look tuning (the defaults until her record places it)
  HeadTrackOverrides headTrackOverrides;  ///< her state's overrides (none until her states set them)
  float headLookHysteresis = 0.0f;        ///< 0, or 3 while a look point stands near
  int32_t headLookMarker = 0;             ///< the marker of her head-look instance she looks at
  /// Carries out one of her own alarm instructions (PlayerAnimAlarms.cpp): a 16-bit opcode and
  /// a signed 16-bit argument in the alarm's instruction bytes; other opcodes go to the
  /// layer's generic handler with bits 8-15 of the value cleared. Answers the value.
  uint32_t HandleAnimAlarm(AnimLayer& layer, const AnimAlarm& alarm);
  /// What her alarms set for her activities to read.
  static constexpr uint32_t kAlarmStanceFirst = 1, kAlarmStanceSecond = 4, kAlarmStanceThird = 3;
  uint32_t alarmFlags = 0;    ///< bits set by opcode 112, cleared by 89
  uint8_t alarmHold = 0;
  uint32_t alarmStance = 0;
  float alarmFloat = 0.0f;
  uint8_t blendSide = 0;      ///< 0, 1 or 2
  uint32_t alarmsHandled = 0; ///< her own alarm instructions carried out
  AnimAlarmStimuli alarmStimuli;  ///< the stimuli her alarms broadcast
  /// Her limb locks (only enabled ones with `activeOnly`) that answer the lock id: each whose
  /// override entries name it, up to and with the first whose engage or disengage id is it.
  uint32_t CountLimbLocks(uint32_t id, bool activeOnly) const;
  /// Her first limb lock (only enabled ones with `activeOnly`) whose engage or disengage id is
  /// the lock id; null when none.
  GenericLimbLockController* FindLimbLock(uint32_t id, bool activeOnly) const;
  /// A limb-lock command alarm (PlayerLimbOpAlarms.cpp): on a mirrored layer the other side's
  /// id; when some enabled lock answers it, every lock takes the id with the argument's blend.
  void HandleLimbOpAlarm(const AnimLayer& layer, uint32_t op, int32_t argument);
  /// Her animation target in her own frame, as Player::SetAnimTarget last gave it: her
  /// alarms aim a layer's motion target at it.
  Vector3 animTargetPosition = {};
  Quaternion animTargetRotation = {0.0f, 0.0f, 0.0f, 1.0f};
  /// What her activities write for her animation programs' natives (PlayerAnimNatives.h).
  int32_t scriptHold = 0;
  int32_t targetPhase = 0;         ///< the first target record's phase word
  int32_t markupRequest = 0;
  int32_t markupRequestState = 0;  ///< 0 to 3
  int32_t grabMode = 0;            ///< how she holds the current ledge: 0, 1 or 2
  /// Her motion-mode word: written by her movement activities as she jumps, dodges and dies
  /// (kMotion* below, kDeathMotionBits); her programs' native 1.82 reads whether she moves.
  int32_t moveKind = 0;
  int32_t carrySide = 0;           ///< 1 or 2 while a two-sided carry is active
  uint32_t blockBits = 0;          ///< bits 8-10 are read
  InstanceHandle pairedInstance = {0, 0};  ///< the character a paired move plays against; {0, 0}: none
  Vector3 surfaceNormal = {};      ///< the normal of the surface under her
  uint8_t handSwap = 0;            ///< set: a mirrored animation keeps her grapple's hands as they are

  // What her physics activities hand from one state to the next (game/player/activities).
  /// Stores the velocity a fall or a hit carries into the next state; a network copy keeps
  /// zero, its master's value arrives with the state.
  void SetCarriedVelocity(const Vector3& velocity);
  /// The velocity SetCarriedVelocity stored.
  const Vector3& GetCarriedVelocity() const { return carriedVelocity; }
  /// The body velocity in the world frame plus the velocity of what carries her.
  Vector3 GetTotalVelocity() const { return GetWorldVelocity(); }
  Vector3 carriedVelocity = {};
  Vector3 keptMomentum = {};           ///< the momentum kept when a damped state starts
  float momentumScale = 1.0f;          ///< scales the body velocity a jump keeps
  InstanceHandle jumpTarget{0, 0};     ///< the instance a targeted jump aims at; {0, 0}: none
  JumpTuning currentJump = {};         ///< the current jump's tuning as it took off
  TraversalMotion traversalMotion;     ///< the motion her last traversal search followed
  /// Values of moveKind: a dodge launched, a dodge falling past its apex, a jump taking off
  /// (bit 1 holds a dodge's rise).
  static constexpr int32_t kMotionDodge = 16, kMotionDodgeFalling = 275, kMotionTakeOff = 19;
  uint8_t jumpTakeOffFlag = 0;         ///< set as a jump takes off; an interaction that keeps no take-off clears it
  uint8_t launchBytes[2] = {};         ///< [0] her held item keeps its flag; [1] a dodge is under way
  float stateEventTimer = 0.0f;        ///< frames until her state's repeated event (PlayerStateEvent)
  uint8_t attachHold = 0;              ///< a state holds her attach (entry 69)
  /// Her animation channels (entries 171 and 175).
  PlayerAnimChannels animChannels;

  // Her locomotion activities' facing request and state (game/player/activities).
  PlayerFacing facing;
  PlayerLocomotion locomotion;

  // After the physics step (game/player/placement): the ground tracker and what it keeps.
  /// Bits of flagWord: the placement moved her; each foot touches the ground.
  static constexpr uint32_t kFlagPlaced = 1u << 9;
  static constexpr uint32_t kFlagSecondFootDown = 0x400;
  static constexpr uint32_t kFlagFirstFootDown = 0x800;
  /// Bit of stateWord: she is on the ground.
  static constexpr uint32_t kStateGrounded = 1u << 4;
  /// The frame's ground contact from a probe; a second contact may add the stairs.
  void ApplyGroundContact(const GroundContactResult& contact, const GroundContactResult* second);
  /// Lifts her out of ground she has sunk into (`depth` above her position) and stops her
  /// falling once she touches it (depth 0 or more); ground still below her feet leaves her
  /// falling. The push of her physics double, which she does not have yet.
  void SettleOnGround(float depth);
  /// The grounded frame's gravity step with the frame's ground contact: on a moving platform
  /// with a body she is linked to it; else, with gravity on, her vertical body velocity is
  /// held within [minimumFallSpeed, 0] (unless she flies and gravity points up), she leaves
  /// any parent and snaps down by her horizontal move, at least kGroundSnap and at most
  /// -minimumFallSpeed (source 3, added to snapAccumulator); without gravity she only leaves
  /// any parent.
  void ApplyGravityStep(const GroundContactResult& contact);
  /// The least ground snap, standing still.
  static constexpr float kGroundSnap = 5.0f;
  /// The lowest vertical body velocity and the deepest ground snap (negative); no limit until
  /// her data sets one.
  float minimumFallSpeed = -std::numeric_limits<float>::max();
  uint8_t flying = 0;
  Vector3 snapAccumulator = {};  ///< the ground snaps of her gravity steps
  GroundTracker groundTracker;
  /// The root drop that lets her planted limbs reach their goals (RootAdaptation.cpp): runs
  /// only while she follows a live link (or always, with the adaptation's byte); answers the
  /// vertical offset of her root, within +-200. `position` is the physics result.
  float UpdateRootDrop(const Vector3& position);
  /// The height follower's offset for the frame (reset while she follows nothing).
  float UpdateHeightFollow(const Vector3& position);
  /// The follower forgets what it followed (after a teleport).
  void ResetHeightFollow();
  RootAdaptation rootAdaptation;
  float forcedGroundHeight = 0.0f;      ///< positive: replaces the record's ground tolerance
  float placementOffset = 0.0f;         ///< the placement's vertical offset of her root
  // Her proxy's contacts after the physics step (ProxyContacts.cpp).
  /// Moves her out of what her proxy overlaps, keeps the walls it touches and passes a
  /// supporting contact on to her state control.
  void ProcessProxyContacts();
  struct WallContact {
    Vector3 normal;
    Vector3 point;
  };
  static constexpr uint32_t kWallContactRoom = 20;
  Vector3 collisionOffset = {};         ///< the push out of the geometry this frame
  Vector3 contactNormalSum = {};        ///< her proxy's contact normals, normalised (zero: none)
  WallContact wallContacts[kWallContactRoom] = {};
  uint32_t wallContactCount = 0;
  uint8_t posture = 0;                  ///< with the two bytes beside it, cleared off the ground
  uint8_t postureBytes[2] = {};
  uint8_t forcedPosture = 0;
  uint8_t ikHold = 0;                   ///< her limbs are held: the head lock is not checked
  uint8_t standingOnObject = 0;         ///< she stands on a platform
  uint8_t stayGrounded[2] = {};         ///< reasons to stay grounded whatever the slope
  int32_t slideCounter = 0;             ///< positive while she slides down a slope
  int32_t contactCount = 0;             ///< markup contacts of the frame
  int32_t previousContactCount = 0;
  Vector3 groundNormal = {0.0f, 0.0f, 1.0f, 0.0f};
  Vector3 lastGroundNormal = {0.0f, 0.0f, 1.0f, 0.0f};  ///< of the last surface of kind 1 or 2
  uint8_t groundContact = 0;
  uint8_t groundBlocked = 1;            ///< 0 while entry 253's probe finds a movable body along her ground normal
  uint8_t surfaceKind = 0;              ///< 0, 1 or 2
  uint8_t onStairs = 0;
  uint8_t secondSurface = 0;

  // Her ledge (game/player/handlers): the hang side, ledge heading, ledge normal and ledge
  // tangent are her locomotion's attachedSide, facingOffset, attachNormal and targetAxis; her
  // ledge parameter is attachParameter on her target markup.
  static constexpr uint32_t kLedgeSecondMode = 1;  ///< ledgeMode: the second attach mode
  Vector3 ledgeGrabPoint = {};          ///< where her hands hold the ledge
  uint32_t ledgeMode = 0;               ///< 0 or kLedgeSecondMode
  uint32_t hangLimitFlag = 0;           ///< 1: her arrival exceeded a hang limit (or a markup forces it)
  Markup* pendingLedgeMarkup = nullptr; ///< the markup a reattach moves her onto, null for none
  float pendingLedgeParameter = 0.0f;   ///< her parameter on the pending markup
  Markup* adjacentMarkup = nullptr;     ///< the markup that continues her target at one end, null for none
  float adjacentParameter = 0.0f;       ///< her parameter on it
  uint32_t traversalResult = 0;         ///< what the side-wall classification found (9 walls, 10 a vertical hit)
  Vector3 wallCrawlMotion = {};         ///< her wall-crawl motion vector
  float launchHeading = 0.0f;           ///< the heading a wall-crawl detach launches her at
  WallCrawlRecord wallCrawl;            ///< the wall under her crawl (game/player/climb)
  float attachTargetTime = 0.0f;        ///< the attach record's time when entry 63 last attached her
  float swimDrive = 0.0f;               ///< the forward drive of a swim stroke, decaying each frame
  PlayerSwimState swim;                 ///< her lean tilt, swim speed and air (game/player/handlers)
  RopeRenderer ropeRenderer;            ///< the zipline cable drawn through her hands
  // The marks of her remaining activities (handlers/FlightAndModeActivities.h): the hit-filter flag her
  // hit filter reads (set while entry 97 runs), the three vision flags the vision mode reads
  // (entries 357, 358, 360), the secondary-clock stamps of entry 90's Enter and Exit (low word
  // the clock, high word 0) and her body velocity when her jump ended (entry 84's Exit).
  uint8_t hitFilterFlag = 0;
  uint8_t visionFlags[3] = {};
  Vector3 lastInAirVelocity = {};
  uint8_t lethalFallEffect = 0;  ///< the sound's fall effect runs for her lethal fall
  /// When the fall effect runs: clears its byte and, when she is controlled on this station,
  /// switches the sound channels' fall effect off.
  void EndLethalFallEffect();
  int8_t wallProbeMark = 0;             ///< the wall probe ahead: 1 a wall beyond its near limit, -1 nearer
  Vector3 stepOffPoint = {};            ///< where the step-off probe found the floor to step onto
  // What her attach set-ups read and leave (game/player/handlers/attach/AttachSetUps.h); her heading
  // offset is her locomotion's facingOffset, the wall-crawl surface normal its wallNormal.
  Vector3 approachPoint = {};           ///< where the approach-align move ends; zero at creation
  Vector3 approachDirection = {};       ///< the horizontal direction that move faces against
  Vector3 endPosition = {};             ///< the end pose the attach set-ups give her animation
  Quaternion endRotation = {0.0f, 0.0f, 0.0f, 1.0f};
  Vector3 attachExtents = {};           ///< the attach record's extents (her local offset at the target)
  Vector3 grabHalfWidth = {};           ///< half the width of the plane a planar grab holds, in x
  Vector3 wallCrawlPoint = {};          ///< the wall-crawl surface point
  float pendingAttach = 0.0f;           ///< -1 once a ground attach starts
  /// Bit of hangOptions: a ledge hang takes the hang set-up of her attach-point target instead.
  static constexpr uint8_t kHangByAttachPoint = 1;
  /// Bit of hangOptions: her water activities do not hold her at a depth.
  static constexpr uint8_t kNoWaterDepthHold = 1 << 3;
  /// Bit of hangOptions: her ground query runs (RefreshTarget).
  static constexpr uint8_t kGroundQueryOn = 1 << 4;
  uint8_t hangOptions = 0;              ///< her hang option byte (her flag byte)
  float traversalHeading = 0.0f;        ///< the heading a grab from the air leaves her at, [0, 2 pi)

  // Her countdown timers (PlayerTimers.cpp): frame units, stopping at 0; -1 is not running.
  static constexpr uint32_t kFurtherTimers = 15;
  /// The further timer that a state-control activity arms and reads: -1 on expiry, not 0.
  static constexpr uint32_t kActivityTimer = 3;
  /// The frame's countdown by the scaled frame time: the jump-ring timer (its event repeats
  /// each frame once it expires, until it is set to -1), the inventory state timer (which
  /// follows a lower value of its source variable into "inventorystatetimer") and the further
  /// timers.
  void UpdateTimers();
  float jumpRingTimer = -1.0f;
  float inventoryStateTimer = 0.0f;
  float inventoryStateCached = 0.0f;
  Symbol inventoryStateSource;          ///< the float variable the timer follows; id 0: none
  // Her bow's draw (activities/WeaponActivities.h): the draw's length (seconds), the time the
  // drawn bow stays steady, the draw counter and the steady time the release leaves (seconds).
  float bowDrawTime = 0.0f;
  float bowDestabiliseTime = 0.0f;
  uint32_t bowCounter = 0;
  float bowReleaseTime = 0.0f;
  /// What she carries or aims weighs on her moves by this factor (entry 308).
  float carryFactor = 1.0f;
  float timers[kFurtherTimers] = {};
  /// The move-to-ground probe's countdown (frames): the periodic probe runs when it reaches 0.
  float groundProbeCountdown = 0.0f;

  // Her melee attack (game/player/melee).
  PlayerMeleeRecord melee;
  // What her timing, height and distance conditions read (game/player/conditions): the
  // contact evaluation's result code, the animation graph's in-air time to the target
  // (negative: none), the stamp the conditions of entries 328-331 leave (play ms, 0: never)
  // and the point she keeps for her current target.
  int32_t contactResult = 0;
  int32_t previousContactResult = 0;  ///< the contact result before the last evaluation
  int32_t secondContactWord = 0;      ///< zeroed by each contact evaluation at a point
  /// The attach offset entries 134 (y) and 135 (z) write while her attach is delayed; the
  /// undelayed one is her candidate target's attachOffset.
  Vector3 delayedAttachOffset = {};
  float inAirTimeToTarget = -1.0f;
  uint32_t conditionStamp = 0;
  Vector3 targetPoint = {};
  // What her stick and heading conditions read: the stick heading (wrapped) and magnitude the
  // on-set handler of entry 215 captures, 0 until it does.
  float capturedStickHeading = 0.0f;
  float capturedStickMagnitude = 0.0f;
  /// The segment count of her target markup; 0 without one.
  int32_t CountTargetSegments() const;
  // What her markup conditions test of her attachment (game/player/conditions).
  PlayerAttachState attachState;
  uint8_t conditionBytes[2] = {};  ///< her player bytes A and B (entry 691)
  uint32_t commandStamp = 0;       ///< real ms entry 608 last ran its layer command
  // What her stick and status conditions read of the probes around her and what her markup
  // conditions read of her cover corners and moves (game/player/conditions).
  PlayerProbeList probeList;
  // The normal of the last surface her probe along a frame's up axis met, and the one before
  // (PlayerContactProbe.cpp); zero: none yet.
  Vector3 contactNormal = {};
  Vector3 previousContactNormal = {};
  /// A ray along the frame's z axis from local height `from` to `to` (the traversal mask, she
  /// is ignored): the local height of the hit, or `to` when nothing is met. A hit moves the
  /// contact normal into the previous one and keeps its own (alias ProbeAlongZ).
  float ProbeAlongZ(const Matrix& frame, float from, float to);
  /// A ray down the frame's z axis from local height `high` to `low` (the ground mask, she is
  /// ignored): `low` when nothing is met, else the hit's distance from the frame's origin. A
  /// surface of class 1 or 2 also becomes both her ground normals and sets facingDownhill
  /// to whether her forward direction . its normal is at most 0.00001.
  float ProbeGround(const Matrix& frame, float low, float high);
  uint8_t facingDownhill = 0;  ///< of the last classed ground ProbeGround met
  Vector3 storedMoveDirection = {};  ///< her stored move direction; zero: none
  Vector3 cornerVectors[2] = {};     ///< her two cover corner vectors (m and o)
  uint32_t directionChangeMs = 0;    ///< play ms of her last direction change; 0: never
  /// The whole step heights (rounded) from her to the first point of a target markup with
  /// the stepped flag (0x400000); 0 for any other target or none (PlayerTargetSegments.cpp).
  int32_t StepsToTargetMarkup() const;
  /// The corner and end tests 670, 671, 672 and 676 at her target markup's point (her grab
  /// link's without a target); false for other selectors and without either markup.
  bool TestTargetPointSelector(int32_t selector) const;
  // Her progression and the records of her rewards and attackers (progression/PlayerProgression.h,
  // AttackerCooldown.h).
  PlayerProgression progression;
  AttackerCooldownList attackers;
  /// Whether the attacker may attack her now (AttackerCooldownList::Check at the game clock).
  bool AttackerCooldown(Instance* attacker, int32_t mode, bool allow, uint8_t value, uint32_t frames);
  /// Her combat object remembers the source (null: none) as the last one sensed now, and as the
  /// last nearby one too when it lies within her record's sense range (PlayerSensedSources.cpp).
  void RememberSensedSource(const Instance* source);
  /// The rotation that faces the direction; one within kStraightDownDot of straight down keeps
  /// her instance's yaw, which it cannot tell (PlayerFacing.cpp).
  Euler EulerFacing(const Vector3& direction) const;
  /// Takes every advertisement of her instance off the global advertise table
  /// (PlayerAdvertisements.cpp).
  void RemoveFromAdvertisements();
  static constexpr float kStraightDownDot = 0.99f;
  // Her cover activity's hand histories and change stamps (activities/Cover.h).
  CoverTrack coverTrack;
  // Her aim twist and reaction orientation (activities/FacingActivities.h).
  PlayerTwist twist;
  // Her respawn fade-in, and the byte her death fade's exit and the respawn clear
  // (activities/RespawnFade.h).
  RespawnFadeIn respawnFade;
  uint8_t deathPending = 0;
  uint8_t deathFlag = 0;        ///< set by the death fade's Enter
  // Her spawn on a friend, revive position, carried word and follow object (activities/MpActivities.h).
  PlayerMpState mp;
  /// Her throw-time value: her throw of a carried portable resets it to 0.
  float throwTime = 0.0f;

  // What her probe and action conditions and her ledge-grab timing prompt read and write
  // (game/player/conditions, game/player/activities).
  PlayerModeRequest modeRequest;
  Vector3 traversalTargetDirection = {};  ///< unit vector the traversal anim targets keep; zero until they do
  static constexpr uint32_t kGrabRequested = 1;  ///< grabRequest: a ledge grab was requested
  uint32_t grabRequest = 0;
  uint32_t grabStateMirror = 0;  ///< the ledge-grab timing prompt's grab state (0 idle ... 3 failed)
  // Trait purchase, interaction entries, markup following and pad-shock proximity
  // (game/player/progression: TraitPurchase, InteractionEntries, MarkupOwnerFollow, PadShockProximity).
  /// Buys the trait when she can pay its price (TraitPurchase.h): skill points, salvage and
  /// ammunition paid, the trait gained, reported and counted, and the profile told. Nothing
  /// without an item or a player-info record.
  void BuyTrait(const ProgressionTrait* item, uint32_t number);
  void BuyTrait(const ProgressionTrait* item, uint32_t number, const TraitPurchaseCost& cost);
  /// The frame's interaction: the best interaction of her type, and the advertised object at
  /// the head of her entry list as its entry of kind 1.
  void UpdateInteraction();
  /// Removes every interaction entry whose value is the object (the state control's grab
  /// record, which the instance would also reset, is not kept yet).
  void RemoveInteractionEntries(uintptr_t object, Instance* instance);
  /// Follows a live owner of her current markup by the markup-follow vector (or lets a live
  /// linked instance go), keeps the markup point in the owner body's frame and probes her
  /// target surfaces; false without a current markup.
  bool FollowMarkupOwner();
  /// For a local player: her pad-shock proximity on or off (level logic's instinct mode).
  void SetPadShockEnabled(uint8_t on);
  PlayerInteraction interaction;
  Vector3 markupFollow = {};        ///< how far the current markup's owner moved her this frame
  Vector3 markupPointInOwner = {};  ///< her markup point in the owner body's frame
  PadShockProximity padShock{this};
  // The combat status values the combat code keeps for her combat conditions (entries 455-462).
  uint8_t combatStatusBytes[5] = {};  ///< combat status bytes 1 to 5
  int32_t combatStatusInts[2] = {};   ///< combat status integers 1 and 2
  // Her aim and body axes and the game-clock stamp of entry 184 (PlayerAimAxes.cpp), for her
  // combat conditions.
  /// The unit direction from her to her live combat target, else her camera's view direction
  /// (zero without a camera).
  Vector3 GetAimDirection();
  /// The up axis of her body; her instance's up row until her body bone's corrected frame is
  /// read.
  Vector3 GetBodyUpAxis() const;
  /// The game clock (ms, as a float) when entry 184 last began; 0 until it does.
  float auxStamp = 0.0f;
  /// The game clock has gone on from her stamp by at least her object data's stamp duration.
  bool IsStampElapsed() const;
  // The press-time recording of entry 187: the control it watches and the game-clock stamps
  // (microseconds) of the frames that control was down, for the script functions that read them.
  int32_t pressRecordControl = 0;
  Array<uint64_t> pressTimes;
  // The traversal lock her traversal code sets while an instance holds her in place: the lock
  // byte and that instance; the slope angles take no motion sample while it holds.
  uint8_t traversalLock = 0;
  InstanceHandle traversalLockInstance{0, 0};  ///< {0, 0}: none
  /// The lock byte is set and its instance is still live.
  bool IsTraversalLocked() const;
  // Her rope arrow: the projectile whose rope she holds; the Exit of entry 346 ends it.
  InstanceHandle ropeArrow{0, 0};  ///< {0, 0}: none
  // Her rope interpolation's points, switched by her animation alarms with her rope arrow's.
  uint32_t ropePointsOn = 0;       ///< bit n: rope point n is on
  int32_t currentRopePoint = -1;   ///< -1: none
  // Her grapple swing, rope turns and rope pull (game/player/grapple).
  PlayerGrappleRecord grapple;
  /// The rope reach check (RopeHandlers.cpp): she can climb a rope to `anchor` when it hangs
  /// within the high reach of straight above `point`.
  static bool CheckRopeReach(const Vector3& point, const Vector3& anchor);
  // Her navigation areas, looked up on first use by the navigation code (game/npc).
  PlayerNavAreas navAreas;
  /// The navigation's repulsor of her (null: none); her frame moves it with her.
  PlayerRepulsor* repulsor = nullptr;

  // Riding (game/player/handlers/locomotion/VehicleRiding.h).
  /// Bit of flagWord: a called vehicle is placed in front of her.
  static constexpr uint32_t kFlagVehiclePlacement = 1u << 8;
  InstanceHandle riddenVehicle{0, 0};  ///< the vehicle she rides; {0, 0}: none
  InstanceHandle placedVehicle{0, 0};  ///< the vehicle last placed for her; {0, 0}: none
  /// The ride step's vehicle event (VehicleRideBlend.cpp), run while the vehicle she rides
  /// allows it: the first of a run of such steps sends her instance "vehicle_ready", so a
  /// state can leave on it once rather than be told each frame.
  void OnVehicleEvent();
  /// Her instance heard "vehicle_ready" since the vehicle last stopped allowing it or she
  /// entered a ride state.
  uint8_t vehicleEventSent = 0;

  // What her animation graph's value getters read (game/player/handlers/graph/PlayerGraphValues.h).
  PlayerGraphInputs graphInputs;

  // What her script reads and writes (game/player/script); her paired instance and height
  // marks are the fields above.
  float meter = 0.0f;               ///< her script meter, in the units of her data's maximum
  int32_t cameraIndex = 0;          ///< the index of her camera component
  uint8_t overrideEnabled = 0;      ///< set: her water-flag test answers overrideValue
  uint8_t overrideValue = 0;
  InstanceHandle focusInstance{0, 0};  ///< what she focuses on; {0, 0}: nothing
  float focusAmount = 0.0f;
  uint32_t scriptMask = 0;          ///< bit n-1: idle-animation group n may play
  PlayerInputLock inputLock;        ///< the lock her script puts on her input
  uint8_t inputLockExempt = 0;      ///< set: her script leaves the input lock alone
  uint8_t suppressFlag = 0;
  float scriptFloat = 0.0f;
  Vector4 markedPosition = {};
  /// One flag byte per entry; bit 1 is what her script asks of an entry.
  static constexpr uint32_t kFlagTableEntries = 64;
  uint8_t flagTable[kFlagTableEntries] = {};

 private:
  friend class PlayerList;
  PlayerInstanceCell* instanceCell_ = nullptr;
  bool inUserData_ = false;  ///< the player hangs in its instance's user data
  std::unique_ptr<AnimTarget> traversalAnimTarget_;  ///< see SetAnimTarget
};

/// The player behind an instance: a player character's own, the carrier's of a portable a
/// player character carries, the holder's of a weapon, the shooter's of a projectile; null
/// for none.
Player* GetPlayerOfInstance(const Instance* instance);
/// The player responsible for a damage to or by the instance: the player behind it. Online,
/// without one, a damage from a player character (kind 6) names that player; and when the
/// source is the answer's own instance, the noticeable-action manager may name another.
Player* GetResponsiblePlayer(const Instance* instance, const Instance* source, const DamageInfo* damage);

/// The orientation whose z axis is the normal, turned toward the forward direction: rows
/// side = (-forward) x normal, then -forward when the normal is within 0.99 of up, else
/// normal x side, then the normal.
Quaternion MakeOrientationFromNormal(const Vector3& normal, const Vector3& forward);

/// A layer's mirror state: bit 4 of its flags when bits 4 and 5 agree, else bit 5 while it
/// switches (bit 8), else bit 4.
bool IsLayerMirrored(const AnimLayer& layer);

/// The counts of messages the player family has seen, for the level's log.
struct PlayerMessageCounts {
  uint32_t handled = 0;
  uint32_t dispatched = 0;
  uint32_t queued = 0;
  uint32_t dropped = 0;
};
PlayerMessageCounts& GetPlayerMessageCounts();

}  // namespace zyn
