#pragma once
// Script sounds: a value is one counted reference to a sound record that names a sound
// resource and holds the one sound it last started. Scripts play it (at an anchor it then
// follows, or at a point), cue it held, wait on it and stop it. While a play is tracked a
// script thread follows the sound, moves it with its anchor and tells the owning object once
// the sound reaches its ending state (method 45) and once it has ended (method 44).
//
//   zyn::InstallNativeDescriptor("NtSound", &zyn::NewHeapDescriptor<zyn::SoundNativeType>);
//   zyn::InstallBuiltNatives("NtSound", zyn::SoundNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/core/refcount/RCObject.h"
#include "engine/script/execution/ScriptThread.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"
#include "engine/script/values/ScriptSequence.h"
#include "engine/sound/SoundOwner.h"

namespace zyn {

class IAnchor;
class NtSoundThread;
class SoundDefinition;

/// The time left of a sound that was never cued.
inline constexpr float kSoundTimeUnset = -666.0f;

class NtSoundInst final : public RCObject {
 public:
  /// A record for `resource` (null: an empty value). `ownerValue` is the value cell that holds
  /// one use of the resource (its use count is raised), null for a value that takes none.
  NtSoundInst(SoundDefinition* resource, const uint8_t* ownerValue);
  /// Leaves the sound playing: only the owner cell's destruction stops it.
  ~NtSoundInst() override;
  static void* operator new(size_t size);
  static void operator delete(void* block);
  void DeleteThis() override { delete this; }

  /// Plays the resource; a second play while the sound lives starts an untracked copy.
  void Play();
  /// Follows a clone of the anchor value's anchor and plays there.
  void PlayAtAnchor(const uint8_t* anchorValue);
  /// Plays at the point (the live sound is moved instead of starting another).
  void PlayAt(const float position[4]);
  /// Starts the sound held; a non-zero time stops it unless it is played first.
  void Cue(float seconds);
  /// Stops a live sound with the end type; a dead handle is let go.
  void StopWith(int32_t endType);
  /// Kills the sound, lets the handle go and ends the cue timer.
  void Stop();
  /// The live sound, or null (a dead handle is let go).
  SoundOwner* Live() { return sound_.Get(); }
  /// The value cell `value` is going away: the owner cell gives its resource use back.
  void ReleaseCell(const uint8_t* value);
  /// The owner (a pinned collector slot, 0: none).
  void SetOwner(uint32_t tableIndex);
  /// The thread's frame.
  void Follow(float dt);

  SoundHandle& Sound() { return sound_; }
  SoundDefinition* Resource() const { return resource_; }
  float timeLeft = kSoundTimeUnset;
  uint8_t timed = 0;
  uint8_t tracking = 0;
  uint8_t cueNotified = 0;

 private:
  friend class NtSoundThread;
  // Steps 1 and 2 of a play: a copy when the sound lives, else a new held sound.
  void StartOrCopy();
  // The thread exists and the live sound runs, tracked from the start of its play.
  void Track(SoundOwner* owner);
  void EnsureThread();
  void EndThread();
  // Calls the owner's game-base method with a new value of this record.
  void CallOwner(uint32_t method);

  RCObjectRef<NtSoundThread> thread_;
  SoundHandle sound_;
  SoundDefinition* resource_ = nullptr;
  SoundDefinition* countedResource_ = nullptr;
  const uint8_t* ownerValue_ = nullptr;
  IAnchor* anchor_ = nullptr;
  uint32_t owner_ = 0;
};

/// Follows one sound record's play; ends once the play has ended or timed out.
class NtSoundThread final : public ScriptThread {
 public:
  explicit NtSoundThread(NtSoundInst* sound) : sound_(sound) {}
  /// Null when the script heap is full (the sound then plays untracked).
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block);
  void DeleteThis() override { delete this; }

  void Update(float timeStep) override;
  bool IsAlive() const override { return sound_ != nullptr; }
  void Detach() override {}
  bool IsPausable() const override { return false; }
  void Pause() override {}
  void Resume() override {}

 private:
  friend class NtSoundInst;
  NtSoundInst* sound_;  // not counted: the record clears it when either ends
};

/// Waits while one sound lives.
class SoundSequence final : public ScriptSequence {
 public:
  explicit SoundSequence(const SoundHandle& sound) : sound_(sound) {}
  const char* GetTypeName() const override { return "SoundSequence"; }
  bool IsPending() const override { return active_ && sound_.Get() != nullptr; }
  void Stop() override { active_ = false; }
  void Update(float) override {}

 private:
  bool active_ = true;
  mutable SoundHandle sound_;
};

/// Waits while the record's sound is held in its starting state (cued, not yet played).
class NtCueingSoundSequence final : public ScriptSequence {
 public:
  explicit NtCueingSoundSequence(NtSoundInst* sound) : sound_(sound) {}
  const char* GetTypeName() const override { return "NtCueingSoundSequence"; }
  bool IsPending() const override;
  void Stop() override { active_ = false; }
  void Update(float) override {}

 private:
  bool active_ = true;
  RCObjectRef<NtSoundInst> sound_;
};

class SoundNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// The initial record's first word points at the sound resource.
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

/// The sound record a value refers to, or null.
NtSoundInst* SoundOf(const uint8_t* value);
/// The natives of "sound", by position.
std::span<const BuiltNative> SoundNatives();

}  // namespace zyn
