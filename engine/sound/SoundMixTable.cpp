/*
 * Turns the entries of the global sound data into a tree of contexts and groups, then moves their
 * live parameters over time. Setters seldom write a volume, pitch or level directly: they arm one
 * of an entry's three fades, and the next Update steps it. Update also folds the ducking layers
 * into the volume and keeps the lowpass in step. The free functions add options, mutes, pauses,
 * reverb and sound modes on top, sharing one MixGlobals record with the table. Calls that need an
 * entry do nothing before InitSoundMixTable, as the count is still zero.
 */
#include "engine/sound/SoundMixTable.h"

#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "engine/sound/SoundContext.h"
#include "engine/sound/SoundInputHooks.h"
#include "engine/sound/SoundSystem.h"

namespace zyn {

namespace {

// A fade with less than a millisecond left counts as done. This also keeps AdvanceFade from
// dividing by a remaining time of zero.
constexpr float kFadeDone = 0.001f;
constexpr uint16_t kLowpassKind = 8;
constexpr float kCutoffSpan = 21990.0f;
constexpr float kCutoffFloor = 10.0f;
constexpr uint32_t kSpecialFlag = 1;
constexpr int32_t kOptionScale = 128;
// These values are also offsets into the three fades of an entry, so the pitch fade of entry 2 is
// fades_[2 * 3 + 1], slot 7.
enum Fade : uint32_t { kFadeVolume = 0, kFadePitch = 1, kFadeLevelTwo = 2 };
// Update itself makes only two moves, in to held and out to off. Starting a layer or sending it
// out is done through the pointer that Layer returns.
enum LayerState : uint8_t { kLayerOff = 0, kLayerIn = 1, kLayerHeld = 2, kLayerOut = 3 };
constexpr uint32_t kReverbParameters = 15;

// State shared by the table and the free functions. The requested mode and level are what callers
// last asked for; the latched pair is what GetSoundMode reports, and it changes only in
// LatchSoundMode.
struct MixGlobals {
  bool changed = false;
  int32_t pauseState = 0;
  bool pauseHold = false;
  bool masterPaused = false;
  int32_t requestedMode = 0;
  int32_t requestedLevel = 0;
  int32_t latchedMode = 0;
  int32_t latchedLevel = 0;
  bool modeMute = false;
  bool reverbDirty = false;
};

MixGlobals& Globals() {
  static MixGlobals globals;
  return globals;
}

// One fade step: linear toward the target over the seconds that were left.
bool AdvanceFade(SoundFade& fade, float dt) {
  // Returns true only on the step that reaches the target, which Update uses to move a layer to
  // its next state.
  if (!fade.active || fade.value == nullptr) return false;
  const float before = fade.seconds;
  fade.seconds -= dt;
  if (fade.seconds < kFadeDone) {
    *fade.value = fade.target;
    fade.active = false;
    return true;
  }
  *fade.value += (fade.target - *fade.value) * dt / before;
  return false;
}

// The sign is tested before the cast, since -1 as unsigned would be a huge index. A count of zero
// refuses every index.
bool InTable(int32_t index, uint32_t count) { return index >= 0 && static_cast<uint32_t>(index) < count; }

}  // namespace

SoundMixTable& GetSoundMixTable() {
  static SoundMixTable table;
  return table;
}

SoundMixEntry* SoundMixTable::Entry(int32_t index) const {
  return InTable(index, count_) ? &entries_[index] : nullptr;
}

float* SoundMixTable::Value(SoundMixEntry& entry, uint32_t which) {
  switch (which) {
    case kFadeVolume: return &entry.live.volume;
    case kFadePitch: return &entry.live.pitch;
    default: return &entry.live.levelTwo;
  }
}

// Contexts are made in index order, so the parent's second context exists by the time a child asks
// for its group. The entries array must outlive the table's use of it, because fades and contexts
// hold pointers into it.
void SoundMixTable::Build(SoundMixEntry* entries, uint32_t count, const SoundMixDefaults& defaults) {
  Clear();
  entries_ = entries;
  count_ = count;
  // One block holds all the fades, and an empty table still asks for room for one entry, so the
  // size is never zero.
  fades_ = static_cast<SoundFade*>(GameHeap().Alloc(sizeof(SoundFade) * 3 * (count != 0 ? count : 1), kMemMisc));
  for (uint32_t i = 0; i < count * 3; ++i) fades_[i] = SoundFade{nullptr, 0.0f, 0.0f, false};
  layers_.assign(count * kSoundDuckLayers, SoundDuckLayer{1.0f, nullptr, {0, 0}, kLayerOff});
  layerFades_.assign(count * kSoundDuckLayers, SoundFade{nullptr, 1.0f, 0.0f, false});
  // Matches the layers' starting factor of 1.0, so the first Update sees no change in layer 0 and
  // leaves the configured volume alone.
  previousLayer0_.assign(count, 1.0f);
  for (uint32_t i = 0; i < count * kSoundDuckLayers; ++i) {
    // Layer and fade point at each other across two vectors. Neither vector may grow after this,
    // or the pointers would dangle.
    layers_[i].fade = &layerFades_[i];
    layerFades_[i].value = &layers_[i].factor;
  }
  for (uint32_t i = 0; i < count; ++i) {
    SoundMixEntry& entry = entries[i];
    for (uint32_t f = 0; f < 3; ++f) {
      fades_[i * 3 + f].value = Value(entry, f);
      entry.fades[f] = &fades_[i * 3 + f];
    }
    entry.headUnitOn = 0;
    entry.lowpassId = 0;
    if (i == 0) {
      // Master has nothing above it to combine with, so one context fills both slots.
      SoundContext* master = SoundContext::Create(&entry.live, &entry.baseProps, &entry.configured,
                                                  &entry.configuredProps, nullptr, "master", 0, 0);
      entry.first = master;
      entry.second = master;
      entry.parent = -1;
      continue;
    }
    // A parent must come earlier (its contexts combine first); any other hangs under master.
    if (entry.parent < 0 || static_cast<uint32_t>(entry.parent) >= i) entry.parent = 0;
    SoundContext* above = entries[entry.parent].second;
    SoundContext* first = SoundContext::Create(&entry.live, &entry.baseProps, &entry.configured,
                                               &entry.configuredProps, above != nullptr ? &above->Group() : nullptr,
                                               nullptr, -1, 0);
    entry.first = first;
    // Without both contexts there is nothing to combine, so the entry falls back to its first one.
    // That may be null, which is why the methods below test second before using it.
    if (first == nullptr || above == nullptr) {
      entry.second = first;
      continue;
    }
    const char* name = entry.name.Get() != nullptr ? entry.name.Get() : "";
    // The second context takes its inputs from the combined results of the entry's first context
    // and of the parent's second one. Children then attach to this one, so values flow down the
    // tree.
    entry.second = SoundContext::Create(&first->Combined(), &above->CombinedProperties(), &above->Combined(),
                                        &first->CombinedProperties(), &above->Group(), name, i,
                                        defaults.special == static_cast<int32_t>(i) ? kSpecialFlag : 0);
  }
}

void SoundMixTable::Clear() {
  // Children before parents: the contexts go in reverse order.
  for (uint32_t i = count_; i-- > 0;) {
    SoundMixEntry& entry = entries_[i];
    // Both slots can hold the same context, as they do for master, so they are compared to avoid
    // destroying it twice. The second goes first because it points at the first's combined values.
    if (entry.second.Get() != entry.first.Get()) SoundContext::Destroy(entry.second);
    SoundContext::Destroy(entry.first);
    entry.first = nullptr;
    entry.second = nullptr;
    // The entries outlive the table, so their pointers are cleared before the fades are freed.
    for (auto& fade : entry.fades) fade = nullptr;
  }
  entries_ = nullptr;
  count_ = 0;
  if (fades_ != nullptr) GameHeap().Free(fades_);
  fades_ = nullptr;
  layers_.clear();
  layerFades_.clear();
  previousLayer0_.clear();
}

// Restarts the fade from wherever the value is now, replacing any target still pending. Even with
// zero seconds the value changes at the next Update, not here.
void SoundMixTable::StartFade(int32_t index, uint32_t which, float target, float seconds) {
  if (!InTable(index, count_)) return;
  SoundFade& fade = fades_[static_cast<uint32_t>(index) * 3 + which];
  fade.target = target;
  fade.seconds = seconds;
  fade.active = true;
  Globals().changed = true;
}

void SoundMixTable::SetVolume(int32_t entry, float value, float seconds) { StartFade(entry, kFadeVolume, value, seconds); }
void SoundMixTable::SetPitch(int32_t entry, float value, float seconds) { StartFade(entry, kFadePitch, value, seconds); }
void SoundMixTable::SetLevelTwo(int32_t entry, float value, float seconds) {
  StartFade(entry, kFadeLevelTwo, value, seconds);
}
// The delta is added to the current live value, not to a pending target. A volume at 0.6 on its
// way to 0.5, shifted by 0.1, heads for 0.7.
void SoundMixTable::ShiftVolume(int32_t entry, float delta, float seconds) {
  if (InTable(entry, count_)) StartFade(entry, kFadeVolume, entries_[entry].live.volume + delta, seconds);
}
void SoundMixTable::ShiftPitch(int32_t entry, float delta, float seconds) {
  if (InTable(entry, count_)) StartFade(entry, kFadePitch, entries_[entry].live.pitch + delta, seconds);
}
void SoundMixTable::ShiftLevelTwo(int32_t entry, float delta, float seconds) {
  if (InTable(entry, count_)) StartFade(entry, kFadeLevelTwo, entries_[entry].live.levelTwo + delta, seconds);
}

// Only looks up a slot and does not claim it: until the caller sets its key and state, the same
// free slot is returned again.
uint32_t SoundMixTable::FindLayer(int32_t entry, int32_t key, int32_t key2) {
  if (!InTable(entry, count_)) return kSoundDuckLayers;
  if (key == 0 && key2 == 0) return 0;
  SoundDuckLayer* layers = &layers_[static_cast<uint32_t>(entry) * kSoundDuckLayers];
  for (uint32_t i = 1; i < kSoundDuckLayers; ++i) {
    if (layers[i].state != kLayerOff && layers[i].key[0] == key && layers[i].key[1] == key2) return i;
  }
  // Free slots are tried only after every active one has been compared. With layer 1 off and layer
  // 2 holding the key, the answer must be 2, or the key would own two layers.
  for (uint32_t i = 1; i < kSoundDuckLayers; ++i) {
    if (layers[i].state == kLayerOff) return i;
  }
  return kSoundDuckLayers;
}

SoundDuckLayer* SoundMixTable::Layer(int32_t entry, uint32_t layer) {
  // Accepts FindLayer's "no room" result, the layer count, and answers null for it.
  if (!InTable(entry, count_) || layer >= kSoundDuckLayers) return nullptr;
  return &layers_[static_cast<uint32_t>(entry) * kSoundDuckLayers + layer];
}

void SoundMixTable::Update(float dt) {
  for (uint32_t i = 0; i < count_; ++i) {
    SoundMixEntry& entry = entries_[i];
    for (uint32_t f = 0; f < 3; ++f) AdvanceFade(fades_[i * 3 + f], dt);
    // Ducking: layer 0, then every active layer, multiply into the entry's volume.
    SoundDuckLayer* layers = &layers_[i * kSoundDuckLayers];
    AdvanceFade(*layers[0].fade, dt);
    float product = layers[0].factor;
    bool othersActive = false;
    for (uint32_t n = 1; n < kSoundDuckLayers; ++n) {
      SoundDuckLayer& layer = layers[n];
      if (layer.state == kLayerOff) continue;
      othersActive = true;
      // A held layer keeps its factor, and its fade is not stepped.
      const bool finished = layer.state != kLayerHeld && AdvanceFade(*layer.fade, dt);
      product *= layer.factor;
      // A layer whose fade was never armed would not report a finish, so an inactive fade also
      // moves it on.
      if (finished || (layer.state != kLayerHeld && !layer.fade->active)) {
        if (layer.state == kLayerIn) {
          layer.state = kLayerHeld;
        } else if (layer.state == kLayerOut) {
          layer.state = kLayerOff;
        }
      }
    }
    if (layers[0].factor != previousLayer0_[i] || othersActive) {
      // The product replaces the volume fade's target, along with any SetVolume fade under way.
      // While a layer is active the fade restarts every frame, so the volume closes in by a share
      // of the gap: with dt 0.05 and 0.25 s, a fifth each frame. After the last layer goes off,
      // the final fade runs out normally.
      StartFade(static_cast<int32_t>(i), kFadeVolume, product, layerFadeTime);
      previousLayer0_[i] = layers[0].factor;
    }
    // Effects are added once the entry's group exists; the lowpass follows level two.
    SoundContext* second = entry.second;
    // An effect count of zero keeps the effect from being added again each frame.
    if (entry.effect.kind != 0 && second != nullptr && second->Group().EffectCount() == 0) {
      const int32_t id = second->Group().AddEffect(&entry.effect);
      if (entry.effect.kind == kLowpassKind) entry.lowpassId = id;
    }
    if (entry.lowpassId > 0 && second != nullptr) {
      if (KitDsp* unit = second->Group().EffectUnit(entry.lowpassId)) {
        // Squaring gives finer control at the low end: level 0 sets 10, 0.5 sets 5507.5 and 1 sets
        // 22000.
        unit->SetParameter(0, entry.live.levelTwo * entry.live.levelTwo * kCutoffSpan + kCutoffFloor);
      }
    }
  }
}

float SoundMixTable::GetLevel(int32_t entry) {
  SoundMixEntry* at = Entry(entry);
  return at != nullptr && at->second.Get() != nullptr ? at->second->Group().GetLevel() : 0.0f;
}

namespace {
// An empty group gives 0, which callers of GetAudibility can tell from the -1 of an entry without
// a kit group.
float LoudestIn(KitChannelGroup* group, bool withSubGroups) {
  float loudest = 0.0f;
  int32_t count = 0;
  group->GetNumChannels(&count);
  for (int32_t i = 0; i < count; ++i) {
    KitChannel channel;
    float audibility = 0.0f;
    if (group->GetChannel(i, &channel) == kKitOk && channel.GetAudibility(&audibility) == kKitOk && audibility > loudest) {
      loudest = audibility;
    }
  }
  if (!withSubGroups) return loudest;
  group->GetNumGroups(&count);
  for (int32_t i = 0; i < count; ++i) {
    KitChannelGroup* child = nullptr;
    if (group->GetGroup(i, &child) != kKitOk) continue;
    const float inner = LoudestIn(child, true);
    if (inner > loudest) loudest = inner;
  }
  return loudest;
}
}  // namespace

float SoundMixTable::GetAudibility(int32_t entry, bool withSubGroups) {
  SoundMixEntry* at = Entry(entry);
  KitChannelGroup* group = at != nullptr && at->second.Get() != nullptr ? at->second->Group().KitGroup() : nullptr;
  return group != nullptr ? LoudestIn(group, withSubGroups) : -1.0f;
}

void SoundMixTable::SetHeadUnit(int32_t entry, bool on) {
  SoundMixEntry* at = Entry(entry);
  if (at == nullptr) return;
  if (at->second.Get() != nullptr) {
    if (on) {
      at->second->Group().CreateHeadUnit();
    } else {
      at->second->Group().ReleaseHeadUnit();
    }
  }
  // Records what was asked for, whether or not a unit could be made.
  at->headUnitOn = on ? 1 : 0;
}

KitDsp* SoundMixTable::InsertEffect(int32_t entry, int32_t dspType, int32_t position, const float* parameters) {
  SoundMixEntry* at = Entry(entry);
  return at != nullptr && at->second.Get() != nullptr ? at->second->Group().InsertEffect(dspType, position, parameters)
                                                       : nullptr;
}

bool SoundMixTable::RemoveEffect(int32_t entry, int32_t dspType) {
  SoundMixEntry* at = Entry(entry);
  return at != nullptr && at->second.Get() != nullptr && at->second->Group().RemoveEffectUnit(dspType);
}

bool SoundMixTable::BypassEffect(int32_t entry, int32_t dspType, bool bypass) {
  SoundMixEntry* at = Entry(entry);
  return at != nullptr && at->second.Get() != nullptr && at->second->Group().SetEffectBypass(dspType, bypass);
}

bool SoundMixTable::SetEffectParameter(int32_t entry, int32_t dspType, int32_t index, float value) {
  SoundMixEntry* at = Entry(entry);
  return at != nullptr && at->second.Get() != nullptr && at->second->Group().SetEffectParameter(dspType, index, value);
}

// Fades stop where they are and the live values stay as they were. ResetSoundMix is what writes
// those back.
void SoundMixTable::Reset() {
  for (SoundDuckLayer& layer : layers_) {
    layer.factor = 1.0f;
    layer.state = kLayerOff;
    layer.key[0] = layer.key[1] = 0;
    layer.fade->active = false;
  }
  for (uint32_t i = 0; i < count_ * 3; ++i) fades_[i].active = false;
  for (float& factor : previousLayer0_) factor = 1.0f;
}

// Operations over the global sound data ------------------------------------------------------

void InitSoundMixTable() {
  GlobalSoundInfo* info = GetGlobalSoundInfo();
  if (info == nullptr) return;
  SoundMixTable& table = GetSoundMixTable();
  table.Build(info->entries, info->entryCount, info->defaults);
  for (int32_t option = 0; option < 2; ++option) {
    // Index 0 is master, so here it stands for an option without an entry.
    if (SoundMixEntry* entry = info->defaults.option[option] > 0 ? table.Entry(info->defaults.option[option]) : nullptr) {
      entry->live.volume = 1.0f;
    }
  }
  Globals().changed = true;
  // The bark settings come with the bark part.
}

void UpdateSoundMixTable(float dt) {
  GetSoundMixTable().Update(dt);
  // Cleared after the pass, which also drops the marks set by Update's own ducking fades. A reader
  // must therefore ask between a change and the end of the next pass.
  Globals().changed = false;
}

bool IsSoundMixChanged() { return Globals().changed; }

namespace {
// Options count from 1 and the array from 0, so option 3 reads slot 2.
SoundMixEntry* OptionEntry(int32_t option) {
  GlobalSoundInfo* info = GetGlobalSoundInfo();
  if (info == nullptr || option < 1 || option > 3) return nullptr;
  const int32_t index = info->defaults.option[option - 1];
  return index > 0 ? GetSoundMixTable().Entry(index) : nullptr;
}
}  // namespace

void SetSoundOptionVolume(int32_t option, int32_t value) {
  if (SoundMixEntry* entry = OptionEntry(option)) {
    // Written at once, without a fade and without clamping: 128 gives 1.0 and 64 gives 0.5.
    entry->live.volume = static_cast<float>(value) / kOptionScale;
    Globals().changed = true;
  }
}

int32_t GetSoundOptionVolume(int32_t option) {
  SoundMixEntry* entry = OptionEntry(option);
  // Whole steps come back exactly, 100 as 100; a value between steps is cut down, so 0.3 reads as
  // 38.
  return entry != nullptr ? static_cast<int32_t>(entry->live.volume * kOptionScale) : kOptionScale;
}

void SetSoundMuteOption(int32_t option, bool on) {
  GlobalSoundInfo* info = GetGlobalSoundInfo();
  if (info == nullptr || option < 1 || option > 2) return;
  const int32_t* list = info->muteLists[option - 1].Get();
  for (uint32_t i = 0; i < info->muteCounts[option - 1]; ++i) {
    SoundMixEntry* entry = list[i] > 0 ? GetSoundMixTable().Entry(list[i]) : nullptr;
    if (entry == nullptr) continue;
    constexpr uint32_t kBits = kSoundParamMuted | kSoundParamStreamMode2;
    // Both bits change together and no count is kept, so for an entry on both lists the last call
    // decides.
    entry->live.flags = on ? entry->live.flags | kBits : entry->live.flags & ~kBits;
  }
  Globals().changed = true;
}

void SetSoundReverbSettings(const float* settings) {
  GlobalSoundInfo* info = GetGlobalSoundInfo();
  if (info == nullptr) return;
  // The caller must supply as many floats as the reverb array holds. They reach the unit in
  // LatchSoundMode.
  memcpy(info->reverb, settings, sizeof(info->reverb));
  Globals().reverbDirty = true;
}

void RequestSoundMode(int32_t index, int32_t level) {
  // A mode outside 0 to 9 becomes mode 0, while the level is stored unchecked.
  Globals().requestedMode = index >= 0 && index < kSoundModes ? index : 0;
  Globals().requestedLevel = level;
}

void GetSoundMode(int32_t* index, int32_t* level) {
  *index = Globals().latchedMode;
  *level = Globals().latchedLevel;
}

void SetSoundModeMute(bool on) { Globals().modeMute = on; }

void LatchSoundMode() {
  MixGlobals& globals = Globals();
  GlobalSoundInfo* info = GetGlobalSoundInfo();
  SoundSystemState& state = GetSoundSystem();
  // The dirty mark stays set until a reverb exists, so settings made earlier are sent once it
  // does.
  if (globals.reverbDirty && info != nullptr && state.reverb != nullptr) {
    for (uint32_t i = 0; i < kReverbParameters; ++i) {
      state.reverb->Unit()->SetParameter(static_cast<int32_t>(i), info->reverb[i]);
    }
    globals.reverbDirty = false;
  }
  globals.latchedMode = globals.requestedMode;
  // Muting zeroes only the latched level. The request is kept, so the first latch after unmuting
  // brings it back.
  globals.latchedLevel = globals.modeMute ? 0 : globals.requestedLevel;
}

// Pauses do not nest: however many calls came before, one ResumeAllSound undoes them.
void PauseAllSound() {
  MixGlobals& globals = Globals();
  if (globals.masterPaused) return;
  globals.masterPaused = true;
  SoundSystemState& state = GetSoundSystem();
  if (!state.initialised || state.masterGroup == nullptr) return;
  state.masterGroup->SetPaused(true);
  if (SoundMixEntry* master = GetSoundMixTable().Entry(0)) master->live.flags |= kSoundParamPaused;
}

void ResumeAllSound() {
  MixGlobals& globals = Globals();
  if (!globals.masterPaused) return;
  globals.masterPaused = false;
  SoundSystemState& state = GetSoundSystem();
  if (state.initialised && state.masterGroup != nullptr) state.masterGroup->SetPaused(false);
  if (SoundMixEntry* master = GetSoundMixTable().Entry(0)) master->live.flags &= ~kSoundParamPaused;
}

void SetPauseGroup(int32_t key, bool on) {
  MixGlobals& globals = Globals();
  // Set even when no group has the key, so the state tells of the request and not of entries
  // touched.
  globals.pauseState = on ? 1 : 2;
  GlobalSoundInfo* info = GetGlobalSoundInfo();
  if (info != nullptr) {
    for (uint32_t g = 0; g < info->pauseGroupCount; ++g) {
      const SoundPauseGroup& group = info->pauseGroups.Get()[g];
      // The search goes on after a match, so several groups may share a key.
      if (group.key != key) continue;
      for (uint32_t i = 0; i < group.count; ++i) {
        SoundMixEntry* entry = GetSoundMixTable().Entry(group.entries.Get()[i]);
        if (entry == nullptr) continue;
        entry->live.flags = on ? entry->live.flags | kSoundParamPaused : entry->live.flags & ~kSoundParamPaused;
      }
    }
  }
  globals.changed = true;
  // Must follow the flag changes, so the contexts are updated with the new pause bits.
  UpdateSoundContexts();
}

void PauseSoundGroups(int32_t key) {
  if (Globals().pauseHold) return;
  SetPauseGroup(key, true);
  GetSoundInputHooks().OnSoundPaused();
}

void ResumeSoundGroups(int32_t key) {
  if (Globals().pauseHold) return;
  SetPauseGroup(key, false);
  GetSoundInputHooks().OnSoundResumed();
}

// The hold is set last because PauseSoundGroups does nothing while it is on. ReleaseResumeSound
// clears it first for the same reason.
void HoldPauseSound(int32_t key) {
  PauseSoundGroups(key);
  Globals().pauseHold = true;
}

void ReleaseResumeSound(int32_t key) {
  Globals().pauseHold = false;
  ResumeSoundGroups(key);
}

int32_t GetSoundPauseState() { return Globals().pauseState; }

void EndSoundPauseState() { Globals().pauseState = 0; }

void ClearSoundPauseState() {
  Globals().pauseState = 0;
  Globals().pauseHold = false;
}

void ResetSoundMix() {
  SoundMixTable& table = GetSoundMixTable();
  // Fades are stopped before the values are restored, or the next Update would carry them off
  // again.
  table.Reset();
  GlobalSoundInfo* info = GetGlobalSoundInfo();
  if (info == nullptr) return;
  for (uint32_t i = 0; i < table.Count(); ++i) {
    const int32_t index = static_cast<int32_t>(i);
    if (index == info->defaults.option[0] || index == info->defaults.option[1] || index == info->defaults.option[2]) {
      continue;
    }
    // The whole block is replaced, so mute and pause bits in the live flags are overwritten too.
    table.Entry(index)->live = kDefaultSoundParams;
  }
}

}  // namespace zyn
