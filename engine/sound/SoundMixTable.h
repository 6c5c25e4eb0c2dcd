#pragma once
// The mix table: the tree of sound categories of the global sound data ("master" at entry 0),
// each with live and configured parameters, two contexts and a kit channel group. Volume
// options, fades, ducking layers, mutes, pause groups, reverb and the sound mode act here.
//
//   zyn::InitSoundMixTable();                       // once the global sound data is loaded
//   per frame: zyn::UpdateSoundMixTable(dt); ... zyn::LatchSoundMode();
//   zyn::GetSoundMixTable().SetVolume(entry, 0.0f, 2.0f);   // a two-second fade
//
// Indices from data or callers are checked: out of the table they are ignored (an entry's
// parent must be an earlier entry, else it hangs under master). Main thread only.

#include <cstdint>
#include <vector>

#include "engine/sound/GlobalSoundInfo.h"

namespace zyn {

inline constexpr uint32_t kSoundDuckLayers = 4;
inline constexpr int32_t kSoundModes = 10;

/// One ducking layer of an entry.
struct SoundDuckLayer {
  float factor;
  SoundFade* fade;
  int32_t key[2];
  uint8_t state;  // 0 off, 1 fading in, 2 held, 3 fading out
};

class SoundMixTable {
 public:
  /// Builds the contexts, groups, fades and layers of `count` entries.
  void Build(SoundMixEntry* entries, uint32_t count, const SoundMixDefaults& defaults);
  /// Frees what Build made (the entries stay the data's).
  void Clear();
  bool IsBuilt() const { return entries_ != nullptr; }
  uint32_t Count() const { return count_; }
  SoundMixEntry* Entry(int32_t index) const;

  void Update(float dt);
  void SetVolume(int32_t entry, float value, float seconds);
  void SetPitch(int32_t entry, float value, float seconds);
  void SetLevelTwo(int32_t entry, float value, float seconds);
  void ShiftVolume(int32_t entry, float delta, float seconds);
  void ShiftPitch(int32_t entry, float delta, float seconds);
  void ShiftLevelTwo(int32_t entry, float delta, float seconds);
  /// The layer of a key pair (0, 0: layer 0), else the first free one, else the layer count.
  uint32_t FindLayer(int32_t entry, int32_t key, int32_t key2);
  SoundDuckLayer* Layer(int32_t entry, uint32_t layer);
  float GetLevel(int32_t entry);
  /// The loudest audibility of the channels in the entry's kit group (and its sub-groups when
  /// asked); -1 when the entry has no kit group.
  float GetAudibility(int32_t entry, bool withSubGroups);
  void SetHeadUnit(int32_t entry, bool on);
  /// Effect chain of an entry's group.
  KitDsp* InsertEffect(int32_t entry, int32_t dspType, int32_t position, const float* parameters);
  bool RemoveEffect(int32_t entry, int32_t dspType);
  bool BypassEffect(int32_t entry, int32_t dspType, bool bypass);
  bool SetEffectParameter(int32_t entry, int32_t dspType, int32_t index, float value);
  /// Layers and ramps back to off and 1.0.
  void Reset();
  /// Seconds over which layer changes move the volume.
  float layerFadeTime = 0.25f;

 private:
  void StartFade(int32_t entry, uint32_t which, float target, float seconds);
  float* Value(SoundMixEntry& entry, uint32_t which);

  SoundMixEntry* entries_ = nullptr;
  uint32_t count_ = 0;
  SoundFade* fades_ = nullptr;  // three per entry, in the game heap: entries point at them
  std::vector<SoundDuckLayer> layers_;
  std::vector<SoundFade> layerFades_;
  std::vector<float> previousLayer0_;
};

SoundMixTable& GetSoundMixTable();

/// Start-up: Build from the global sound data; options 1 and 2 start at full volume.
void InitSoundMixTable();
/// The per-frame pass, then the changed flag is cleared.
void UpdateSoundMixTable(float dt);
/// Set by every change of an entry; consumers re-read.
bool IsSoundMixChanged();
void SetSoundOptionVolume(int32_t option, int32_t value);
int32_t GetSoundOptionVolume(int32_t option);
void SetSoundMuteOption(int32_t option, bool on);
void SetSoundReverbSettings(const float* settings);
void RequestSoundMode(int32_t index, int32_t level);
void GetSoundMode(int32_t* index, int32_t* level);
void SetSoundModeMute(bool on);
/// Applies changed reverb settings and latches the requested sound mode.
void LatchSoundMode();
void PauseAllSound();
void ResumeAllSound();
void SetPauseGroup(int32_t key, bool on);
/// The game shell's wrappers: nothing while held; hold-pause sets the hold, release clears it.
/// Pausing and resuming call the input device's hooks after the pause group.
void PauseSoundGroups(int32_t key);
void ResumeSoundGroups(int32_t key);
void HoldPauseSound(int32_t key);
void ReleaseResumeSound(int32_t key);
/// 0 none, 1 pausing, 2 resuming.
int32_t GetSoundPauseState();
void ClearSoundPauseState();
/// The owner update saw the pause state acknowledged: back to 0 (the hold stays).
void EndSoundPauseState();
/// Reset, then every entry but the option entries back to {1, 0, 1, 1, 0}.
void ResetSoundMix();

}  // namespace zyn
