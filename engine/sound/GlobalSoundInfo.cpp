#include "engine/sound/GlobalSoundInfo.h"

#include <cstring>

#include "engine/sound/SoundOwner.h"

namespace zyn {

namespace {

GlobalSoundInfo* g_info = nullptr;

// True when count items of size bytes from `at` lie inside the record, aligned for their
// type (null only when empty).
bool Inside(const uint8_t* data, uint32_t size, const void* at, uint64_t count, uint64_t itemSize,
            uintptr_t alignment = 4) {
  if (count == 0) return true;
  const auto begin = reinterpret_cast<uintptr_t>(data);
  const auto pointer = reinterpret_cast<uintptr_t>(at);
  if (pointer < begin || pointer > begin + size || pointer % alignment != 0) return false;
  return count * itemSize <= begin + size - pointer;
}

// The entries are written at run time (contexts, fades, effect ids): nothing else the table
// reads may share their bytes.
struct Span {
  uintptr_t begin;
  uintptr_t end;
  bool Meets(const void* at, uint64_t bytes) const {
    const auto from = reinterpret_cast<uintptr_t>(at);
    return bytes != 0 && from < end && begin < from + bytes;
  }
};

bool TextInside(const uint8_t* data, uint32_t size, const char* text) {
  if (text == nullptr) return true;
  if (!Inside(data, size, text, 1, 1, 1)) return false;
  const size_t room = reinterpret_cast<uintptr_t>(data) + size - reinterpret_cast<uintptr_t>(text);
  return memchr(text, 0, room) != nullptr;
}

}  // namespace

const char* CheckGlobalSoundInfo(const uint8_t* data, uint32_t size) {
  if (data == nullptr || size < sizeof(GlobalSoundInfo)) return "the record is shorter than its header";
  if (reinterpret_cast<uintptr_t>(data) % alignof(GlobalSoundInfo) != 0) return "the record is misaligned";
  GlobalSoundInfo info;
  memcpy(&info, data, sizeof(info));
  if (info.entryCount == 0) return "no mix-table entries";
  if (!Inside(data, size, info.entries.Get(), info.entryCount, sizeof(SoundMixEntry), alignof(SoundMixEntry))) {
    return "entries outside the record";
  }
  const auto entriesAt = reinterpret_cast<uintptr_t>(info.entries.Get());
  const Span entries{entriesAt, entriesAt + static_cast<uintptr_t>(info.entryCount) * sizeof(SoundMixEntry)};
  if (entries.Meets(data, sizeof(GlobalSoundInfo))) return "entries over the header";
  for (uint32_t i = 0; i < info.entryCount; ++i) {
    const SoundMixEntry& entry = info.entries.Get()[i];
    if (!TextInside(data, size, entry.name.Get())) return "an entry name outside the record";
    if (entry.name.Get() != nullptr && entries.Meets(entry.name.Get(), strlen(entry.name.Get()) + 1)) {
      return "an entry name inside the entries";
    }
    if (entry.effect.kind != 0 && entries.Meets(entry.effect.parameters.Get(), kSoundEffectParameterBytes)) {
      return "effect parameters inside the entries";
    }
    if (entry.effect.kind != 0 && entry.effect.parameters.Get() != nullptr &&
        !Inside(data, size, entry.effect.parameters.Get(), 1, kSoundEffectParameterBytes)) {
      return "effect parameters outside the record";
    }
  }
  for (int list = 0; list < 2; ++list) {
    if (!Inside(data, size, info.muteLists[list].Get(), info.muteCounts[list], sizeof(int32_t))) {
      return "a mute list outside the record";
    }
    if (entries.Meets(info.muteLists[list].Get(), info.muteCounts[list] * sizeof(int32_t))) return "a mute list inside the entries";
  }
  if (!Inside(data, size, info.pauseGroups.Get(), info.pauseGroupCount, sizeof(SoundPauseGroup))) {
    return "pause groups outside the record";
  }
  if (entries.Meets(info.pauseGroups.Get(), info.pauseGroupCount * sizeof(SoundPauseGroup))) {
    return "pause groups inside the entries";
  }
  for (uint32_t i = 0; i < info.pauseGroupCount; ++i) {
    SoundPauseGroup group;
    memcpy(&group, info.pauseGroups.Get() + i, sizeof(group));
    if (!Inside(data, size, group.entries.Get(), group.count, sizeof(int32_t))) return "a pause group outside the record";
    if (entries.Meets(group.entries.Get(), group.count * sizeof(int32_t))) return "a pause group inside the entries";
  }
  if (info.defaultProperties.Get() != nullptr &&
      !Inside(data, size, info.defaultProperties.Get(), 1, sizeof(SoundProperties))) {
    return "default properties outside the record";
  }
  if (!Inside(data, size, info.reverbPresets.Get(), info.reverbPresetCount, kReverbFloats * sizeof(float), alignof(float))) {
    return "reverb presets outside the record";
  }
  if (!Inside(data, size, info.menuSounds.Get(), info.menuSoundCount, sizeof(uint32_t))) {
    return "menu sounds outside the record";
  }
  if (!Inside(data, size, info.barkGroups.Get(), info.barkGroupCount, info.barkGroupSize)) {
    return "bark groups outside the record";
  }
  if (info.barkGroupCount != 0 && info.barkGroupSize != kBarkGroupDefinitionSize) return "bark groups of another size";
  for (uint32_t g = 0; g < info.barkGroupCount; ++g) {
    uint32_t word = 0;
    memcpy(&word, info.barkGroups.Get() + g * kBarkGroupDefinitionSize + kBarkGroupNameAt, sizeof word);
    if (!TextInside(data, size, reinterpret_cast<const char*>(static_cast<uintptr_t>(word))))
      return "a bark group name outside the record";
  }
  return nullptr;
}

GlobalSoundInfo* GetGlobalSoundInfo() { return g_info; }
void SetGlobalSoundInfo(GlobalSoundInfo* info) { g_info = info; }

void PlayMenuSoundEntry(SoundHandle* handle, uint32_t entry) {
  if (g_info == nullptr || entry >= g_info->menuSoundCount) return;
  PlaySoundById(handle, g_info->menuSounds.Get()[entry]);
}

}  // namespace zyn
