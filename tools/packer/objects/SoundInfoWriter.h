#pragma once
// Writes the global sound data record as the sound system reads it (GlobalSoundInfo): the
// header, the mix-table entries of 384 bytes, their names and effect parameters, the mute
// lists and the pause groups, every array reached through a pointer word of the record.
//
//   packer::SoundInfoSource info;
//   info.entries = {{.name = "master"}, {.name = "sfx", .parent = 0}};
//   packer::ByteLayout record = packer::SoundInfoRecord(info);

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct SoundMixEntrySource {
  std::string name;
  int32_t parent = 0;
  float volume = 1.0f;
  float pitch = 0.0f;
  float levelTwo = 1.0f;
  float levelThree = 1.0f;
  uint32_t flags = 0;
  uint16_t effectKind = 0;        // 0 none
  std::vector<float> effectParameters;  // up to eight
};

struct SoundPauseGroupSource {
  int32_t key = 0;
  std::vector<int32_t> entries;
};

/// A bark group definition: at most `maxActive` barks at once, a cool-down once it fills.
struct SoundBarkGroupSource {
  std::string name;
  uint32_t maxActive = 1;
  float coolDown = 0.0f;
  uint32_t priority = 0;
  float queueTime = 0.0f;
};

struct SoundInfoSource {
  std::vector<SoundMixEntrySource> entries;
  int32_t options[3] = {0, 0, 0};
  int32_t special = -1;
  int32_t defaultEntry = 0;
  std::vector<int32_t> muteLists[2];
  std::vector<SoundPauseGroupSource> pauseGroups;
  float reverb[15] = {0.0f, -10000.0f, 0.0f, 1.49f, 0.83f, -2602.0f, 0.007f, 200.0f, 0.011f, 100.0f, 100.0f,
                      5000.0f, 250.0f, 0.0f, -10000.0f};
  float listenerLevels[2] = {1.0f, 1.0f};
  std::vector<uint32_t> menuSounds;
  std::vector<SoundBarkGroupSource> barkGroups;
  float contactThresholds[2] = {0.0f, 0.0f};
  // Direction low and high, near range, distance scale, follow weights (distance, direction).
  float listener[6] = {-2.0f, -1.5f, 1.0f, 1.0f, 1.0f, 1.0f};
  // Reverb presets a level picks by index, 15 floats each (as `reverb`).
  std::vector<std::array<float, 15>> reverbPresets;
};

ByteLayout SoundInfoRecord(const SoundInfoSource& info);

/// Reads one line of a "record sound-info" object source: entry NAME PARENT VOLUME [PITCH
/// [EFFECT-KIND P0 ...]], options O1 O2 O3, special N, default N, mute 1|2 N..., pause-group
/// KEY N..., reverb V0..V14, reverb-preset V0..V14, menu-sound ID, listener LOW HIGH NEAR SCALE FOLLOW-D FOLLOW-R. False with a problem when the line is wrong.
bool ReadSoundInfoLine(const std::string& keyword, std::istream& in, SoundInfoSource* info, std::string* problem);

}  // namespace packer
