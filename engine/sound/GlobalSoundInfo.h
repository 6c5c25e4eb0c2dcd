#pragma once
// The global sound data (loaded with the global banks): the mix table's entries with their
// defaults, mute lists, pause groups and reverb, and the settings later sound parts read.
// Its arrays are 32-bit pointers into the record itself; CheckGlobalSoundInfo proves every
// one of them lies inside the record before anything reads them.
//
//   if (const char* problem = zyn::CheckGlobalSoundInfo(data, size)) Log(..., problem);
//   else zyn::SetGlobalSoundInfo(reinterpret_cast<GlobalSoundInfo*>(data));

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/sound/SoundMixGroup.h"
#include "engine/sound/SoundParams.h"

namespace zyn {

class SoundContext;
class SoundHandle;

/// A fade of one float toward a target over the seconds left.
struct SoundFade {
  float* value;
  float target;
  float seconds;
  bool active;
};

/// One mix-table entry, inside the global sound data.
struct SoundMixEntry {
  SoundParams live;
  SoundParams configured;
  uint8_t pad0[8];
  SoundProperties configuredProps;
  SoundProperties baseProps;
  Ptr32<SoundContext> first;
  Ptr32<SoundContext> second;  // what nodes inherit from; owns the entry's mix group
  int32_t parent;
  Ptr32<const char> name;
  Ptr32<SoundFade> fades[3];  // live volume, pitch, level two
  int32_t lowpassId;
  SoundEffectBlock effect;
  uint8_t headUnitOn;
  uint8_t pad1[7];
};
static_assert(sizeof(SoundMixEntry) == 384);
static_assert(offsetof(SoundMixEntry, configuredProps) == 48 && offsetof(SoundMixEntry, baseProps) == 192 &&
              offsetof(SoundMixEntry, first) == 336 && offsetof(SoundMixEntry, parent) == 344 &&
              offsetof(SoundMixEntry, fades) == 352 && offsetof(SoundMixEntry, lowpassId) == 364 &&
              offsetof(SoundMixEntry, effect) == 368 && offsetof(SoundMixEntry, headUnitOn) == 376);

struct SoundMixDefaults {
  int32_t option[3];     // entries of volume options 1-3
  int32_t special;       // its kit group is named "music"
  int32_t defaultEntry;  // for sounds without one
};

struct SoundPauseGroup {
  int32_t key;
  uint32_t count;
  Ptr32<int32_t> entries;
};

/// How listeners hear: the direction ramp of sounds behind them, the near range that keeps
/// close ones audible, the scale of every distance, and the weights a listener following a
/// player blends its positions toward (distance, direction).
struct SoundListenerSettings {
  float directionLow;   // z / r at or below: behind
  float directionHigh;  // z / r at or above: in front
  float nearRange;
  float distanceScale;
  float followWeights[2];
};

struct GlobalSoundInfo {
  uint32_t entryCount;
  Ptr32<SoundMixEntry> entries;
  SoundMixDefaults defaults;
  uint32_t muteCounts[2];
  Ptr32<int32_t> muteLists[2];
  uint32_t pauseGroupCount;
  Ptr32<SoundPauseGroup> pauseGroups;
  float reverb[15];
  Ptr32<SoundProperties> defaultProperties;  // null: none
  float listenerLevels[2];                   // microphone level A and B defaults
  uint32_t menuSoundCount;
  Ptr32<uint32_t> menuSounds;
  uint32_t barkGroupCount;
  uint32_t barkGroupSize;  // bytes of each bark group definition
  Ptr32<uint8_t> barkGroups;
  float contactThresholds[2];
  SoundListenerSettings listener;
  // The reverb presets a level picks by index (the game's own place for them): records of
  // the reverb's 15 floats.
  uint32_t reverbPresetCount;
  Ptr32<float> reverbPresets;
};
static_assert(sizeof(GlobalSoundInfo) == 184 && offsetof(GlobalSoundInfo, listener) == 152);
static_assert(offsetof(GlobalSoundInfo, reverbPresetCount) == 176 && offsetof(GlobalSoundInfo, reverbPresets) == 180);

/// Floats of a reverb record (the settings' and each preset's).
inline constexpr uint32_t kReverbFloats = 15;
static_assert(sizeof(GlobalSoundInfo::reverb) == kReverbFloats * sizeof(float));

/// The bark group definitions' record size and where each keeps its name (the game's
/// bark groups read the rest).
inline constexpr uint32_t kBarkGroupDefinitionSize = 20;
inline constexpr uint32_t kBarkGroupNameAt = 12;

/// Bytes of an effect's parameter block (eight floats).
inline constexpr uint32_t kSoundEffectParameterBytes = 32;

/// Null when every array of the record lies inside [data, data + size) and the entries'
/// names and effect parameters lie inside it; else what is wrong. Indices are not checked here: the table ignores
/// the ones out of range.
const char* CheckGlobalSoundInfo(const uint8_t* data, uint32_t size);
/// The record in force (null before the banks load).
GlobalSoundInfo* GetGlobalSoundInfo();
/// Plays entry `entry` of the global sound information's menu sounds into the handle; nothing
/// without the information or past its list.
void PlayMenuSoundEntry(SoundHandle* handle, uint32_t entry);
void SetGlobalSoundInfo(GlobalSoundInfo* info);

}  // namespace zyn
