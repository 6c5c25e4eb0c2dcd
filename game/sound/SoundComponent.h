#pragma once
// The sound component of a game object whose data lists sounds: it plays the object's sounds
// by index at the object or at one of its markers and keeps them there every frame, tracks
// further sounds other code starts on the object, stops them when the object goes, and saves
// which sounds play so that a loaded game restarts them. Sounds start and stop through the
// play API; this component only keeps the per-object books.
//
//   SoundComponent* sounds = zyn::CreateSoundComponent(slot, uniqueId, nullptr);
//   sounds->Play(0, surface, zyn::kDefaultAttachmentRef);   // the definition's attachment
//   zyn::TrackedSound* line = sounds->Track(handle);  line->SetFollow(ref);
//   zyn::UpdateSoundComponents();                     // every frame
//   zyn::RemoveSoundComponent(slot);                  // the object goes
//
// Main thread only.

#include <cstdint>

#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/sound/SoundOwner.h"
#include "game/sound/SoundComponentData.h"

namespace zyn {

class Instance;

/// A segment reference from an index: kind 1 for 0 or more, kind 0 (a segment read signed)
/// for a negative one.
MarkerRef MakeMarkerRef(int32_t index);
/// Passed to Play: the definition's own attachment.
inline constexpr MarkerRef kDefaultAttachmentRef = {MarkerRef::kSegment, 0, 255};

/// One sound bound to the object.
struct TrackedSound {
  static constexpr uint32_t kFollow = 1u << 0;

  /// Keeps the sound at the marker every frame.
  void SetFollow(const MarkerRef& ref) {
    flags |= kFollow;
    marker = ref;
  }

  SoundHandle handle;
  int16_t animationLayer = -1;
  int16_t animationValue = -1;
  MarkerRef marker = {MarkerRef::kSegment, 0, 0};
  uint32_t flags = 0;
  TrackedSound* next = nullptr;
};

class SoundComponent final : public ISavableComponent {
 public:
  explicit SoundComponent(Instance& instance);
  ~SoundComponent() override;

  /// Plays sound `index` with surface material `value` at `ref` (kDefaultAttachmentRef: the
  /// definition's attachment). A sound still playing in its slot is not restarted; one that
  /// is ending goes by the definition's restart mode.
  void Play(uint32_t index, int32_t value, MarkerRef ref);
  /// Stops sound `index` with the reason; nothing out of range.
  void Stop(uint32_t index, int32_t reason);
  /// Stops every slot and tracked sound and forgets the tracked ones.
  void StopAll(int32_t reason);
  /// Binds a sound started elsewhere; the caller may set its marker and follow flag.
  TrackedSound* Track(const SoundHandle& handle);
  /// The per-frame step: positions, then the tracked list's clean-up.
  void Update();

  /// count, then per slot the playing byte and, when playing, its marker and variable 0.
  void SaveState(StateWriter& writer) override;
  void LoadState(StateReader& reader) override;

  Instance* GetInstance() const { return instance_; }
  uint32_t SoundCount() const { return slots_ != nullptr ? count_ : 0; }
  /// The slot's handle, or null out of range.
  SoundHandle* SlotHandle(uint32_t index) { return index < SoundCount() ? &slots_[index].handle : nullptr; }
  /// The slot's marker (where its sound plays), or null out of range.
  const MarkerRef* SlotMarker(uint32_t index) const { return index < SoundCount() ? &slots_[index].marker : nullptr; }
  const TrackedSound* FirstTracked() const { return tracked_; }
  TrackedSound* FirstTracked() { return tracked_; }

 private:
  void ReleaseTracked();
  /// Stops the live sound of a record; releases a dead handle.
  static void StopRecord(TrackedSound& record, int32_t reason);

  Instance* instance_;
  uint32_t count_ = 0;
  const SoundComponentDefinition* definitions_ = nullptr;
  TrackedSound* slots_ = nullptr;
  TrackedSound* tracked_ = nullptr;
};

/// The emitter position of `ref` on the instance: its position for kind 0 or 1 with index 0,
/// else the marker's world translation (the instance's position when it does not resolve);
/// zero without an instance.
Vector3 SoundComponentEmitterPosition(Instance* instance, const MarkerRef& ref);

/// The table (3000 slots) named "SoundComponentArray".
ComponentTable<SoundComponent>& SoundComponentArray();
/// Null when both id words are 0, the slot is taken or names no instance; the third argument
/// is ignored.
SoundComponent* CreateSoundComponent(uint32_t slot, uint32_t uniqueId, const void* ignored);
/// Destroys the slot's component and frees the slot.
void RemoveSoundComponent(uint32_t slot);
/// The instance's component, or null.
SoundComponent* GetSoundComponent(const Instance* instance);
/// Every used slot's Update, in list order.
void UpdateSoundComponents();

}  // namespace zyn
