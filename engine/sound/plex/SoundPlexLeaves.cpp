/*
 * Starts one wave of a wave section and keeps its voice in step with the mix table and the global
 * pause. The constructor runs a chain of lookups: wave record, mix entry, gate, context, then
 * voice, and a break anywhere in it leaves the node in the done state. Each Update tests the mix
 * flags again, drops a silenced or ended voice, and finishes the node once no voice is left. The
 * voice is given pointers into the context's combined blocks, so it must be released before the
 * context is destroyed.
 */
#include "engine/sound/plex/SoundPlexLeaves.h"

#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/SoundContext.h"
#include "engine/sound/SoundMixTable.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/SoundPropagation.h"
#include "engine/sound/WaveSection.h"
#include "engine/sound/voice/SoundListener.h"
#include "engine/sound/voice/SoundVoice.h"

namespace zyn {

namespace {

constexpr uint32_t kKitModePlayFromStart = 0x80000000u;
constexpr int32_t kPausing = 1;
constexpr int32_t kResuming = 2;

bool EntryExclusive(const SoundMixEntry* entry) {
  return (entry->second->Combined().flags & kSoundParamExclusive) != 0;
}

}  // namespace

const SoundMixEntry* SoundGateEntry(const SoundProperties* props) {
  const GlobalSoundInfo* info = GetGlobalSoundInfo();
  SoundMixTable& table = GetSoundMixTable();
  if (info == nullptr || !table.IsBuilt()) return nullptr;
  int32_t index = props != nullptr ? props->entry : -1;
  // Zero counts as unset just like a negative index, so a property block with entry 0 also gets
  // the default entry.
  if (index <= 0) index = info->defaults.defaultEntry;
  const SoundMixEntry* entry = table.Entry(index);
  return entry != nullptr && entry->second.Get() != nullptr ? entry : nullptr;
}

bool SoundGateRefuses(const SoundMixEntry* entry) {
  if (entry == nullptr) return true;
  const uint32_t flags = entry->second->Combined().flags;
  // Tested ahead of the muted flag, so an entry that is both exclusive and muted still starts its
  // sounds.
  if ((flags & kSoundParamExclusive) != 0) return false;
  return (flags & kSoundParamMuted) != 0 || SoundExclusiveCount() != 0;
}

void JoinSoundPropagation(const SoundContext* context) {
  GetSoundPropagation().AddSource(&context->CombinedProperties(), GetActiveSoundListener());
}

void DestroyLeafContext(SoundContext* context) {
  if (context == nullptr) return;
  // The registry was given an address inside this context, so the source has to leave before the
  // context is destroyed.
  GetSoundPropagation().RemoveSource(&context->CombinedProperties());
  SoundContext::Destroy(context);
}

SoundPlexWave::SoundPlexWave(const SoundWaveBlock* block, const SoundParams* params, const SoundProperties* props,
                             SoundOwner* owner, int32_t resourceId)
    : SoundPlex(params, props, owner, resourceId) {
  // Set before the lookups so that every early return below leaves a finished node; the started
  // state is set only once a voice exists.
  SetState(kSoundDone);
  WaveSection* waves = GetWaveSection();
  const WaveRecord* wave = waves != nullptr ? waves->GetWave(block->waveId) : nullptr;
  if (wave == nullptr || wave->sound == nullptr) return;
  entry_ = SoundGateEntry(props);
  if (SoundGateRefuses(entry_)) return;
  SoundContext* entryContext = entry_->second.Get();
  // The owner's group is hung under the entry's group first, because the context below is created
  // on the owner's group.
  owner->group.SetParent(&entryContext->Group());
  context_ = SoundContext::Create(params, props, &entryContext->Combined(), &entryContext->CombinedProperties(),
                                  &owner->group, "Wave Plex", -1, 0);
  if (context_ == nullptr) return;
  context_->SetWaveContext(true);
  JoinSoundPropagation(context_);
  KitSoundRecord* record = wave->sound;
  KitSound* sound = record->subSound != nullptr ? record->subSound : record->sound;
  if (sound != nullptr) {
    KitSoundDefaults defaults;
    sound->GetDefaults(&defaults);
    // The block's scale runs opposite to the kit's: a block priority of 10 becomes kKitPriorityTop
    // - 10. It is written to the sound's defaults, not to the voice, and so comes before
    // CreateVoice.
    defaults.priority = kKitPriorityTop - block->priority;
    sound->SetDefaults(defaults);
  }
  voice_ = GetSoundVoiceManager().CreateVoice(record);
  if (voice_ == nullptr) return;
  SetState(kSoundStarted);
  if (record->kind != kKitSoundStreamed && (voice_->channelCount == 1 || voice_->channelCount == 2)) {
    voice_->layout = voice_->channelCount == 1 ? kVoiceLayoutMono : kVoiceLayoutStereo;
  }
  // The voice keeps these addresses, so later changes to the combined values are visible to it
  // without another call here.
  voice_->params = &context_->Combined();
  voice_->props = &context_->CombinedProperties();
  context_->Group().RouteChannel(voice_->channel);
  if (props != nullptr && props->type == 6) voice_->Start();
  if (block->fromStart == 1) {
    uint32_t mode = 0;
    voice_->channel.GetMode(&mode);
    // The flag is added to the mode just read, which keeps the channel's other mode bits.
    voice_->channel.SetMode(mode | kKitModePlayFromStart);
  }
}

SoundPlexWave::~SoundPlexWave() {
  ReleaseVoice();
  DestroyLeafContext(context_);
}

void SoundPlexWave::ReleaseVoice() {
  if (voice_ == nullptr) return;
  GetSoundVoiceManager().ReleaseVoice(voice_);
  voice_ = nullptr;
}

SoundPlex* SoundPlexWave::Update(float dt) {
  (void)dt;
  if (voice_ != nullptr) {
    // The gate passed at construction can close later, so it is tested on every Update; a wave
    // whose own entry is exclusive keeps its voice.
    const uint32_t flags = context_->Combined().flags;
    const bool silencedByMix =
        ((flags & kSoundParamMuted) != 0 || SoundExclusiveCount() != 0) && !EntryExclusive(entry_);
    bool playing = false;
    if (silencedByMix) {
      ReleaseVoice();
    } else if (voice_->ended || voice_->channel.IsPlaying(&playing) != kKitOk || !playing) {
      voice_->ended = true;
      ReleaseVoice();
    }
  }
  if (voice_ == nullptr) return Finish();
  SetHeld(false);
  const bool paused = (context_->Combined().flags & kSoundParamPaused) != 0;
  if (State() == kSoundStarted && !paused) SetState(kSoundPlaying);
  const int32_t pause = GetSoundPauseState();
  SoundManager& manager = GetSoundManager();
  // During a global pause a live wave freezes its owner only if its own context is paused, but
  // acknowledges the pause either way.
  if (pause == kPausing && (State() == kSoundPlaying || State() == kSoundEnding)) {
    if (paused) owner_->params.flags |= kSoundOwnerFrozen;
    manager.pauseAcknowledged = true;
  } else if (pause == kResuming) {
    // An entry that is still paused keeps its owner frozen even though the global pause is ending.
    if ((entry_->second->Combined().flags & kSoundParamPaused) == 0) owner_->Unfreeze();
    manager.pauseAcknowledged = true;
  }
  return this;
}

void SoundPlexWave::Stop(int32_t reason) {
  if (voice_ == nullptr || reason > kSoundStopKill || reason < 0) return;
  // Reasons 0, 2 and 3 act only on a wave that has not yet reached the playing state. The other
  // accepted reasons release the voice at once, and the next Update then finishes the node.
  if ((reason == 0 || reason == 2 || reason == 3) && State() != kSoundStarted) return;
  ReleaseVoice();
  SetState(kSoundEnding);
}

}  // namespace zyn
