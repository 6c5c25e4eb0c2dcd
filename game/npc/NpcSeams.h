#pragma once
// What the NPC component asks of the subsystems above it: the network (this station's role
// and the NPC's replicated object), sound (cues and voices), presentation (tint, the
// drawable's NPC marker and the occlusion probes of the threat vision), the shell (the AI-suppressed flag, the time-scale list and the
// run's readings) and an instance's secondary health. Each has a least default: offline with
// no replicated objects, silent, nothing drawn (so no probe sees a sample), AI never
// suppressed, no secondary health. The shell installs sound and shell over the landed
// game/sound and game/shell; the network and rendering subsystems install theirs.
//
//   if (GetNpcNetwork().Role() == NpcNetRole::kClient) return;
//   GetNpcSounds().PlayCue(*npc.instance, cue);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/npc/markers/UnitMarkers.h"

namespace zyn {
class Instance;
}

/// This station's part in a session.
enum class NpcNetRole : uint32_t { kOffline, kHost, kClient };

class NpcNetwork {
 public:
  virtual ~NpcNetwork() = default;
  virtual NpcNetRole Role() = 0;
  /// Whether this station masters the instance's replicated object with no operation pending.
  virtual bool MastersObjectOf(const zyn::Instance& instance) = 0;
  /// The replicated object's update with the frame's time factor and its state push.
  virtual void UpdateObjectOf(zyn::Instance& instance, float timeFactor) = 0;
  /// Hands this station's in-view answer to the NPC's replicated object (sent on only when
  /// it changed) and returns the answer to use: on the master copy with no operation
  /// pending, whether any station sees it; else `inView` itself (also without an object).
  virtual bool ShareInView(zyn::Instance& instance, bool inView) = 0;
  /// On the host: binds the instance's replicated object, class-checked; a missing object or
  /// one of the wrong class is signalled through the network layer's error signal.
  virtual void BindObject(zyn::Instance& instance) = 0;
  /// Hands the mover's desired speed to the NPC's replicated object, on its master copy.
  virtual void ShareDesiredSpeed(zyn::Instance& instance, float speed) = 0;
  /// Marks the instance's replicated object for a full update.
  virtual void MarkFullUpdate(zyn::Instance& instance) = 0;
  /// Hands the NPC's turn angle (radians) and the mover's facing mode to its replicated object.
  virtual void ShareTurnAngle(zyn::Instance& instance, float radians) = 0;
  virtual void ShareFacingMode(zyn::Instance& instance, int32_t mode) = 0;
  /// On a client, the use reference the NPC's replicated object carries into `out`; false
  /// (the NPC's own reference serves) without one or while its object is a settled master.
  virtual bool ReplicatedUseReference(const zyn::Instance& instance, zyn::UnitMarkerRef* out) = 0;
  /// Hands the NPC's new target (null: none) to its replicated object, when it has one.
  virtual void ShareTarget(zyn::Instance& instance, zyn::Instance* target) = 0;
  /// The same for what it attacks or throws at.
  virtual void ShareAttackTarget(zyn::Instance& instance, zyn::Instance* target) = 0;
  /// Announces an object the NPC has taken into its used-object list to its replicated object.
  virtual void ShareUsedObject(zyn::Instance& instance, zyn::Instance& object) = 0;
  /// Hands the planned air time (seconds) of the NPC's jump to its replicated object.
  virtual void ShareJumpAirTime(zyn::Instance& instance, float seconds) = 0;
  /// Hands the subtype of the custom navigation helper the NPC starts to its replicated object.
  virtual void ShareNavHelperSubtype(zyn::Instance& instance, int32_t subtype) = 0;
  /// Hands the NPC's firing stance (0: none) to its replicated object.
  virtual void ShareFiringStance(zyn::Instance& instance, int32_t stance) = 0;
  /// Tells the NPC's replicated object which cover point it occupies (`occupied`) or has left.
  virtual void ShareCoverOccupied(zyn::Instance& instance, zyn::UnitMarkerRef cover, bool occupied) = 0;
};

class NpcSounds {
 public:
  virtual ~NpcSounds() = default;
  /// Plays sound cue `cue` of the NPC.
  virtual void PlayCue(zyn::Instance& npc, int32_t cue) = 0;
  /// Writes the voice id into the NPC's sound component.
  virtual void SetVoice(zyn::Instance& npc, uint16_t voiceId) = 0;
  /// Plays entry `index` of the NPC's voice table (nothing past its count).
  virtual void PlayVoiceEntry(zyn::Instance& npc, uint32_t index) = 0;
};

class NpcPresentation {
 public:
  /// The probe id that names none.
  static constexpr uint32_t kNoProbe = 0;

  virtual ~NpcPresentation() = default;
  /// Tints the NPC's drawable with the masks and four colour vectors.
  virtual void SetTint(zyn::Instance& npc, int32_t mask0, int32_t mask1, const zyn::Vector4 colours[4]) = 0;
  /// Whether the drawable carries the NPC marker; shows it and sets or clears the marker.
  virtual bool HasNpcMarker(zyn::Instance& npc) = 0;
  virtual void ShowWithMarker(zyn::Instance& npc, bool marker) = 0;
  /// A new occlusion-query probe for the NPC's instance; kNoProbe when none can be made.
  virtual uint32_t CreateProbe(zyn::Instance& npc) = 0;
  /// Places the probe at the matrix (its axes scaled to the probe's extent) for this frame.
  virtual void SubmitProbe(uint32_t probe, const zyn::Matrix& matrix) = 0;
  /// The probe's last visible-sample count.
  virtual uint32_t ProbeSamples(uint32_t probe) = 0;
  virtual void ReleaseProbe(uint32_t probe) = 0;
};

class NpcShell {
 public:
  virtual ~NpcShell() = default;
  /// The world flag under which no NPC is made and the AI steps stand still.
  virtual bool AiSuppressed() = 0;
  /// Adds (removes) the instance to (from) the time-scale manager's list.
  virtual void AddToTimeScaleList(zyn::Instance& instance) = 0;
  virtual void RemoveFromTimeScaleList(zyn::Instance& instance) = 0;
};

/// A second health pool an instance may have beside its health (a shield's, a mount's), kept
/// by the subsystem that owns it.
class NpcSecondaryHealth {
 public:
  virtual ~NpcSecondaryHealth() = default;
  /// The instance's secondary health and its maximum; false when it has none.
  virtual bool Read(const zyn::Instance& instance, float* value, float* maximum) = 0;
};

class LeastNpcSecondaryHealth final : public NpcSecondaryHealth {
 public:
  bool Read(const zyn::Instance&, float*, float*) override { return false; }
};

class LeastNpcNetwork final : public NpcNetwork {
 public:
  NpcNetRole Role() override { return NpcNetRole::kOffline; }
  bool MastersObjectOf(const zyn::Instance&) override { return false; }
  void UpdateObjectOf(zyn::Instance&, float) override {}
  bool ShareInView(zyn::Instance&, bool inView) override { return inView; }
  void BindObject(zyn::Instance&) override {}
  void ShareDesiredSpeed(zyn::Instance&, float) override {}
  void MarkFullUpdate(zyn::Instance&) override {}
  void ShareTurnAngle(zyn::Instance&, float) override {}
  void ShareFacingMode(zyn::Instance&, int32_t) override {}
  bool ReplicatedUseReference(const zyn::Instance&, zyn::UnitMarkerRef*) override { return false; }
  void ShareTarget(zyn::Instance&, zyn::Instance*) override {}
  void ShareAttackTarget(zyn::Instance&, zyn::Instance*) override {}
  void ShareUsedObject(zyn::Instance&, zyn::Instance&) override {}
  void ShareJumpAirTime(zyn::Instance&, float) override {}
  void ShareNavHelperSubtype(zyn::Instance&, int32_t) override {}
  void ShareFiringStance(zyn::Instance&, int32_t) override {}
  void ShareCoverOccupied(zyn::Instance&, zyn::UnitMarkerRef, bool) override {}
};

class LeastNpcSounds final : public NpcSounds {
 public:
  void PlayCue(zyn::Instance&, int32_t) override {}
  void SetVoice(zyn::Instance&, uint16_t) override {}
  void PlayVoiceEntry(zyn::Instance&, uint32_t) override {}
};

class LeastNpcPresentation final : public NpcPresentation {
 public:
  void SetTint(zyn::Instance&, int32_t, int32_t, const zyn::Vector4[4]) override {}
  bool HasNpcMarker(zyn::Instance&) override { return false; }
  void ShowWithMarker(zyn::Instance&, bool) override {}
  uint32_t CreateProbe(zyn::Instance&) override { return kNoProbe; }
  void SubmitProbe(uint32_t, const zyn::Matrix&) override {}
  uint32_t ProbeSamples(uint32_t) override { return 0; }
  void ReleaseProbe(uint32_t) override {}
};

class LeastNpcShell final : public NpcShell {
 public:
  bool AiSuppressed() override { return false; }
  void AddToTimeScaleList(zyn::Instance&) override {}
  void RemoveFromTimeScaleList(zyn::Instance&) override {}
};

zyn::ServiceSlot<NpcNetwork>& NpcNetworkSlot();
zyn::ServiceSlot<NpcSounds>& NpcSoundsSlot();
zyn::ServiceSlot<NpcPresentation>& NpcPresentationSlot();
zyn::ServiceSlot<NpcShell>& NpcShellSlot();
zyn::ServiceSlot<NpcSecondaryHealth>& NpcSecondaryHealthSlot();
inline NpcNetwork& GetNpcNetwork() { return NpcNetworkSlot().Get(); }
inline NpcSounds& GetNpcSounds() { return NpcSoundsSlot().Get(); }
inline NpcPresentation& GetNpcPresentation() { return NpcPresentationSlot().Get(); }
inline NpcShell& GetNpcShell() { return NpcShellSlot().Get(); }
/// Offline, or the session's host: the stations that move NPCs.
inline bool RunsNpcMovement() { return GetNpcNetwork().Role() != NpcNetRole::kClient; }
