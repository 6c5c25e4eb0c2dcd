#pragma once
// Sound owners: every playing sound is one owner holding the root of its node graph, its base
// parameters, its property block, its mix group and its variables. Game code holds a
// SoundHandle, a weak reference that empties when the owner dies; the owner list keeps the
// owners and updates their graphs once a frame, dropping each in the frame its graph ends.
//
//   zyn::SoundHandle handle;
//   zyn::PlaySound(&handle, definition, 0.0f);      // frozen: set it up first
//   if (SoundOwner* owner = handle.Get()) { owner->SetPosition(at); owner->Unfreeze(); }
//   zyn::PlaySoundById(&handle, id);                // or at once
//   ... handle.Get()->Stop(zyn::kSoundStopNormal);
//
// Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/refcount/WeakRef.h"
#include "engine/sound/SoundMixGroup.h"
#include "engine/sound/SoundParams.h"
#include "engine/sound/plex/SoundPlexData.h"

namespace zyn {

class SoundPlex;
class Instance;

/// Nodes one owner's graph may hold at once: data whose containers hold themselves would
/// otherwise grow a graph exponentially within its depth limit.
inline constexpr uint32_t kSoundOwnerNodeLimit = 256;

/// Base-parameter flags an owner uses.
inline constexpr uint32_t kSoundOwnerFrozen = 1u << 0;
inline constexpr uint32_t kSoundOwnerFreezeAfterUpdate = 1u << 8;

/// The last marker a stream the owner plays has passed.
struct SoundStreamMarker {
  bool hit = false;
  int32_t id = 0;
  uint8_t byte = 0;
};

class SoundOwner final : public RCObject {
 public:
  SoundOwner();
  ~SoundOwner() override;

  /// Passes the reason to the root; nothing without one.
  void Stop(int32_t reason);
  /// The root's state (1-5), 0 without a root.
  uint8_t GetState() const;
  /// The root's held bit; false without a root.
  bool IsHeld() const;
  /// Marks the properties positional and stores the position (zero when not finite).
  void SetPosition(const float position[4]);
  /// Adds the id unless it is there.
  void AddDependency(int32_t resourceId);
  bool DependsOn(int32_t resourceId) const;
  /// The slot of a variable (created at 0); only the low 16 bits of the symbol count.
  float& FloatVariable(uint32_t symbol);
  int32_t& IntVariable(uint32_t symbol);
  /// Clears the frozen bit: the graph starts running.
  void Unfreeze() { params.flags &= ~kSoundOwnerFrozen; }

  static void* operator new(size_t size);
  static void operator delete(void* block);

  int32_t soundId = 0;
  SoundPlex* root = nullptr;
  std::vector<int32_t> dependencies;
  SoundParams params = kDefaultSoundParams;
  std::map<uint16_t, float> floatVariables;
  std::map<uint16_t, int32_t> intVariables;
  uint8_t setUp = 0;  // set by callers that set the owner up before starting it
  SoundProperties props;
  SoundMixGroup group;
  Instance* instance = nullptr;
  uint32_t nodeCount = 0;  // live nodes of the graph (the factory stops at kSoundOwnerNodeLimit)
  SoundStreamMarker marker;
};

/// A weak reference to an owner: empty for no sound, or once the owner has died.
class SoundHandle {
 public:
  SoundHandle() = default;
  SoundHandle(const SoundHandle& other);
  SoundHandle& operator=(const SoundHandle& other);
  ~SoundHandle() { Reset(); }

  /// The owner while it lives; once it has died the handle releases its proxy and empties.
  SoundOwner* Get();
  /// Points at the owner (null: empty).
  void Set(SoundOwner* owner);
  void Reset() { WeakRef::Release(proxy_); }
  bool IsEmpty() const { return proxy_ == nullptr; }

 private:
  WeakRefProxy* proxy_ = nullptr;
};

/// True when both handles name the same live owner or both are empty; a handle whose owner
/// has died is released first and so counts as empty.
bool SameSound(SoundHandle& a, SoundHandle& b);

/// The owner list and the start-up's tables.
struct SoundManager {
  std::vector<SoundOwner*> owners;  // each holds one reference
  bool probeEnabled = false;        // set by the sound start-up
  bool updating = false;            // true while the owner update runs
  bool pauseAcknowledged = false;   // a wave node acknowledged the pause state this pass
  uint32_t started = 0;             // owners started since start-up
  uint32_t masks[32] = {};          // single-bit masks
};
SoundManager& GetSoundManager();
/// Start-up: the flags and the mask table.
void InitSoundManager();

/// Builds and links a frozen owner; the handle stays empty when sound is off or nothing builds.
void StartSound(SoundHandle* handle, const SoundDefinition* data, float delay);
/// StartSound; the owner stays frozen until the caller clears bit 0.
void PlaySound(SoundHandle* handle, const SoundDefinition* data, float delay);
/// StartSound without delay, unfrozen.
void PlaySoundNow(SoundHandle* handle, const SoundDefinition* data);
/// StartSound without delay, frozen again after every update.
void PrepareSound(SoundHandle* handle, const SoundDefinition* data);
void PlaySoundByIdDelayed(SoundHandle* handle, uint32_t soundId, float delay);
void PlaySoundById(SoundHandle* handle, uint32_t soundId);
/// Kills every owner's graph (reason 6), stops every open stream, stops pad 0's vibration and
/// resets the mix.
void StopAllSounds();
/// Gives every owner whose root plays `data` an ordinary stop (its tails fade out); nothing
/// for null data or while sound is off.
void StopResource(const SoundDefinition* data);
/// The resource probe: owners whose graphs depend on `data` (null: on resources now gone)
/// stop them and settle with a probe step.
void ReleaseSoundData(const void* data);
/// The per-frame owner update.
void UpdateSoundOwners(float dt);
/// Owners in the list.
uint32_t SoundOwnerCount();

/// Global variables (created at 0); only the low 16 bits of the symbol count.
float& GetSoundVariable(uint32_t symbol);
int32_t& GetSoundIntVariable(uint32_t symbol);

}  // namespace zyn
