/*
 * Stands in for the aim world so that tests can run the aim code without a game. Queries read
 * public fields that a test may change between two calls, and nothing moves by itself, not even
 * the clock. Actions such as events, kills and detaching are appended to logs for the test to
 * compare. Selecting a loadout and running a query element do both: they log the call and change
 * what later calls answer. Instances are held by plain pointer and stay owned by the test.
 */
#pragma once
// A scripted aim world for the aim, meter and reaction tests: a clock and frame steps the
// test sets, a camera block, state-control answers, weapon answers, a table of live
// instances, sense entries that name instances, NPC attacks, and a log of the events sent.

#include <map>
#include <string>
#include <vector>

#include "engine/core/refcount/RCObject.h"
#include "engine/instance/Instance.h"
#include "game/player/aim/AimResult.h"
#include "game/player/aim/AimWorld.h"

namespace test_player {

/// A sense entry: the instance it names and its flag bit 0.
class FakeSenseEntry final : public zyn::RCObject {
 public:
  // Not owned. Null stands for an entry that names no instance.
  zyn::Instance* instance = nullptr;
  bool flagged = true;
};

// Shared by three logs. In broadcasts the instance is the data sent along and may be null. The
// name is copied, so the caller's string need not last.
struct SentEvent {
  zyn::Instance* instance;
  std::string name;
};

class AimWorldFake final : public zyn::AimWorld {
 public:
  // Time stands still until a test sets `now`, which lets it check the exact millisecond at which
  // something ends.
  uint32_t NowMs() override { return now; }
  float FrameStep() override { return frameStep; }
  float UnscaledFrameTime() override { return unscaledFrame; }
  bool IsOffline() override { return offline; }
  bool AimSuppressed() override { return suppressed; }
  bool AimHoldAllowed() override { return holdAllowed; }
  bool ReadControl(zyn::Instance&, zyn::AimControl property, bool* out) override;
  bool AimButtonHeld(zyn::Instance&) override { return aimButton; }
  bool AimInputHeld(zyn::Instance&) override { return aimInput; }
  float CombatTimer(zyn::Instance&) override { return combatTimer; }
  bool ReadControlInt(zyn::Instance&, int16_t entry, int32_t* out) override {
    const auto found = controlInts.find(entry);
    if (found == controlInts.end()) return false;
    *out = found->second;
    return true;
  }
  int32_t CurrentItemType(zyn::Instance&) override { return itemType; }
  uint32_t ClockWord(zyn::Instance&) override { return clockWord; }
  bool View(zyn::Instance&, zyn::AimView* out) override;
  // Returns the field itself, so a change to `tuning` shows through a reference obtained earlier.
  const zyn::AimTuning& Tuning(zyn::Instance&) override { return tuning; }
  float ChestHeight(zyn::Instance&) override { return chestHeight; }
  bool ReplicatedAimPoint(zyn::Instance&, zyn::Vector3* out) override {
    if (!hasReplicatedAim) return false;
    *out = replicatedAim;
    return true;
  }
  bool TargetMarkupDirection(zyn::Instance&, zyn::Vector3* out) override {
    if (!hasMarkupDirection) return false;
    *out = markupDirection;
    return true;
  }
  float DefaultCameraDistance() override { return defaultCameraDistance; }
  bool NearestAimedPart(zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&, zyn::InstanceHandle* part,
                        int32_t* index) override {
    // Part and index are written together or not at all; an unset handle means that no part is
    // near.
    if (!aimedPart.IsSet()) return false;
    *part = aimedPart;
    *index = aimedPartIndex;
    return true;
  }
  bool WeaponReady(zyn::Instance&) override { return weaponReady; }
  bool LoadoutKeepsLock(zyn::Instance&) override { return keepsLock; }
  float TargetRange(zyn::Instance&) override { return targetRange; }
  bool HasShotTrait(zyn::Instance&) override { return shotTrait; }
  // The handle and the number are ignored: one flag answers for each target.
  bool TargetMark(zyn::Instance&, zyn::InstanceHandle, float) override { return marked; }
  bool CurrentWeapon(zyn::Instance&, zyn::AimWeapon* out) override {
    if (!armed) return false;
    *out = weapon;
    return true;
  }
  bool SelectedLoadout(zyn::Instance&, zyn::AimLoadoutEntry* out) override;
  // Has no data of its own, so tests cannot make the timed loadout differ from the selected one.
  bool TimedLoadout(zyn::Instance& player, zyn::AimLoadoutEntry* out) override { return SelectedLoadout(player, out); }
  int32_t DefaultLoadout(zyn::Instance&, bool first) override { return first ? firstDefault : secondDefault; }
  // The index must be in range and the special flag must match exactly, so asking for a loadout
  // that is not special never accepts a special one.
  bool LoadoutMeets(zyn::Instance&, int32_t loadout, bool special) override {
    return loadout >= 0 && loadout < static_cast<int32_t>(loadouts.size()) && loadouts[loadout].special == special;
  }
  int32_t FindLoadout(zyn::Instance& player, bool special) override;
  // The index is not checked here. One out of range is logged and stored all the same, and
  // SelectedLoadout then reports none.
  void SelectLoadout(zyn::Instance&, int32_t loadout) override {
    selections.push_back(loadout);
    selectedLoadout = loadout;
  }
  // An entry in `results` is what makes an element valid; queued answers alone do not.
  bool ElementValid(zyn::Instance&, int32_t element) override { return results.count(element) != 0; }
  bool ElementCheck(zyn::Instance&, int32_t) override { return elementCheck; }
  const zyn::AimResult* RunElement(zyn::Instance&, int32_t element, const zyn::Vector3& start,
                                   const zyn::Vector3& direction, float length, bool forced) override;
  // The facts do not depend on the result passed in, so a test has to keep `hit` in line with the
  // result it scripts.
  zyn::AimHitFacts DescribeHit(zyn::Instance&, const zyn::AimResult&) override { return hit; }
  zyn::AimSurfaceFacts DescribeSurface(const zyn::AimResult&) override { return surface; }
  zyn::Instance* Resolve(zyn::InstanceHandle handle) override;
  // Everything but a corpse counts as a target.
  bool IsAimTarget(zyn::Instance& target) override { return (target.flags & zyn::Instance::kCorpse) == 0; }
  bool TargetPoint(zyn::Instance&, zyn::Instance& target, zyn::Vector3* out) override;
  zyn::AimSensible Sensible(zyn::Instance& target) override;
  // Refuses only when the test asks for it and the caller passes `notFriendly`.
  bool SensibleRefusesLock(zyn::Instance&, zyn::Instance&, bool notFriendly) override {
    return refuseLock && notFriendly;
  }
  zyn::RCObject* FindSensedTarget(zyn::Instance&) override { return sensed; }
  // The cast is unchecked, so each entry a test hands to the aim code must be a FakeSenseEntry.
  zyn::Instance* EntryInstance(zyn::RCObject& entry) override { return static_cast<FakeSenseEntry&>(entry).instance; }
  bool EntryFlagged(zyn::RCObject& entry) override { return static_cast<FakeSenseEntry&>(entry).flagged; }
  bool AimAssistAllowed() override { return assistAllowed; }
  bool FriendlyTargetsExcluded() override { return friendlyExcluded; }
  // Being listed in `friends` is what counts; the stored bool is not read. `physical` works the
  // same way.
  bool IsFriendly(zyn::Instance&, zyn::Instance& candidate) override { return friends.count(&candidate) != 0; }
  // The offset's length along the view direction must exceed -margin. With a margin of 50, a point
  // 40 behind the camera still counts as in front and one exactly 50 behind does not. The margin
  // is a distance only if `forward` has length 1.
  bool InFrontOfCamera(zyn::Instance&, const zyn::Vector3& point, float margin) override {
    zyn::Vector3 offset = point;
    offset.SubAssign(view.position);
    return zyn::Dot3(offset, view.forward) > -margin;
  }
  zyn::Vector3 FocusPoint(zyn::Instance& candidate) override { return candidate.position; }
  bool BowTarget(zyn::Instance&, zyn::Instance& candidate, zyn::BowTargetShape* out) override {
    const auto found = bowShapes.find(&candidate);
    if (found == bowShapes.end()) return false;
    *out = found->second;
    return true;
  }
  uint32_t IndividualCount() override { return static_cast<uint32_t>(hostiles.size()); }
  // A row past the end gives null instead of reading beyond the list.
  zyn::Instance* HostileAtRow(zyn::Instance&, uint32_t row) override {
    return row < hostiles.size() ? hostiles[row] : nullptr;
  }
  bool CurrentAttack(zyn::Instance& npc, zyn::NpcAttack* out, bool* excluded) override;
  bool Warning(zyn::Instance& npc, zyn::Instance&, zyn::NpcWarning* out) override;
  zyn::Vector3 Velocity(zyn::Instance& instance) override;
  void SendEvent(zyn::Instance& instance, const char* name) override { events.push_back({&instance, name}); }
  void BroadcastEvent(const char* name, zyn::Instance* data) override { broadcasts.push_back({data, name}); }
  bool IsPhysicallyActive(zyn::Instance& instance) override { return physical.count(&instance) != 0; }
  // Kept apart from SendEvent's log, so a test can tell which of the two ways an event took.
  void SendStateEvent(zyn::Instance& instance, const char* name) override {
    stateEvents.push_back({&instance, name});
  }
  void StopAllEffects(zyn::Instance& instance) override { stoppedEffects.push_back(&instance); }
  void DetachFromParent(zyn::Instance& instance) override { detached.push_back(&instance); }
  // Only logs the request. The instance goes on resolving until the test calls Kill.
  void KillInstance(zyn::Instance& instance) override { killed.push_back(&instance); }

  /// Makes the instance resolvable under its handle (slot = its index + 1).
  void Live(zyn::Instance& instance, uint32_t uniqueId);
  /// Its handle stops resolving.
  void Kill(zyn::Instance& instance);
  std::vector<std::string> EventNames() const;

  uint32_t now = 0;
  // A step of 1.0 is one frame unit of 1/30 s, so a rate of 3.0 per second changes a value by 0.1
  // per update.
  float frameStep = 1.0f;
  float unscaledFrame = 1.0f;
  // Offline by default; tests of the online rules for aim assist and friends have to clear it.
  bool offline = true;
  bool suppressed = false;
  bool holdAllowed = true;
  // A missing key means that the control has no value, which callers may treat differently from
  // false.
  std::map<zyn::AimControl, bool> controls;
  bool aimButton = false;
  bool aimInput = false;
  float combatTimer = 0.0f;
  std::map<int16_t, int32_t> controlInts;
  int32_t itemType = -1;
  std::map<const zyn::Instance*, bool> physical;
  std::vector<SentEvent> broadcasts;
  uint32_t clockWord = 0;
  bool hasView = true;
  zyn::AimView view;
  zyn::AimTuning tuning;
  float chestHeight = 0.0f;
  bool hasReplicatedAim = false;
  zyn::Vector3 replicatedAim = {};
  bool hasMarkupDirection = false;
  zyn::Vector3 markupDirection = {};
  float defaultCameraDistance = 0.0f;
  zyn::InstanceHandle aimedPart{0, 0};
  int32_t aimedPartIndex = -1;
  bool weaponReady = true;
  bool keepsLock = false;
  float targetRange = 0.0f;
  bool shotTrait = true;
  bool marked = true;
  bool armed = false;
  zyn::AimWeapon weapon;
  bool elementCheck = true;
  /// A query element's answer; an element missing here is invalid.
  std::map<int32_t, zyn::AimResult> results;
  /// Answers handed out before `results`, one per run (a bent aim's first query).
  std::vector<zyn::AimResult> queued;
  // Keeps the last queued answer alive after it has left the queue, since RunElement returns a
  // pointer.
  zyn::AimResult handedOut;
  // One run of a query element with its arguments as passed, so tests can check where a ray
  // started and how far it went.
  struct Ray {
    int32_t element;
    zyn::Vector3 start;
    zyn::Vector3 direction;
    float length;
    bool forced;
  };
  std::vector<Ray> rays;
  zyn::AimHitFacts hit;
  zyn::AimSurfaceFacts surface;
  /// The current weapon's loadouts; -1 selected: none.
  std::vector<zyn::AimLoadoutEntry> loadouts;
  // Moves with SelectLoadout, while `selections` keeps the whole sequence.
  int32_t selectedLoadout = -1;
  int32_t firstDefault = -1;
  int32_t secondDefault = -1;
  std::vector<int32_t> selections;
  bool refuseLock = false;
  zyn::RCObject* sensed = nullptr;
  std::map<const zyn::Instance*, zyn::AimSensible> sensibles;
  std::map<const zyn::Instance*, zyn::NpcAttack> attacks;
  // Needs both a key and a true value to exclude an NPC, unlike `friends`, where the key is
  // enough.
  std::map<const zyn::Instance*, bool> excludedNpcs;
  std::map<const zyn::Instance*, zyn::NpcWarning> warnings;
  std::map<const zyn::Instance*, zyn::Vector3> velocities;
  std::vector<zyn::Instance*> hostiles;
  bool assistAllowed = true;
  bool friendlyExcluded = false;
  std::map<const zyn::Instance*, bool> friends;
  std::map<const zyn::Instance*, zyn::BowTargetShape> bowShapes;
  // The order decides the slots given out by Live. An instance must outlive its place in this
  // list, because Resolve reads its handle through the pointer.
  std::vector<zyn::Instance*> live;
  std::vector<SentEvent> events;
  std::vector<SentEvent> stateEvents;
  std::vector<zyn::Instance*> stoppedEffects;
  std::vector<zyn::Instance*> detached;
  std::vector<zyn::Instance*> killed;
};

}  // namespace test_player
