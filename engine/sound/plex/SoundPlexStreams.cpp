/*
 * Drives two kinds of streamed leaf through waiting, started and playing, one step per Update.
 * Both take their context from CreateStreamContext when constructed, and a refusal there makes the
 * first Update finish the node. One leaf opens, plays and closes a stream of its own; the other
 * borrows a share from the multiplex table and looks it up again before each use. After Stop, a
 * later Update finishes the node once its stream or share is gone.
 */
#include "engine/sound/plex/SoundPlexStreams.h"

#include "engine/sound/SoundContext.h"
#include "engine/sound/SoundMixTable.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/plex/SoundPlexLeaves.h"
#include "engine/sound/stream/MultiplexStream.h"
#include "engine/sound/stream/MultiplexTable.h"
#include "engine/sound/voice/SoundListener.h"

namespace zyn {

namespace {

// Bit 7 of the parameters' flags lets a stream start without a cinematic handler.
constexpr uint32_t kSoundParamStreamFree = 0x80;

// An exclusive entry is exempt from both tests. For other entries either test is enough: an
// exclusive count of 1 silences them even without the mute flag.
bool Silenced(const SoundContext* context, const SoundMixEntry* entry) {
  const uint32_t flags = context->Combined().flags;
  const bool exclusive = (entry->second->Combined().flags & kSoundParamExclusive) != 0;
  return ((flags & kSoundParamMuted) != 0 || SoundExclusiveCount() != 0) && !exclusive;
}

// Gains below this count as not heard: a culled stream is not opened.
constexpr float kInaudibleGain = 0.001f;

/// True when a positional stream asked to be culled cannot be heard where it plays.
bool Inaudible(const SoundStreamBlock* block, const SoundProperties& props) {
  return block->cull == 1 && ListenerAttenuation(&props) < kInaudibleGain;
}

bool Paused(const SoundContext* context) { return (context->Combined().flags & kSoundParamPaused) != 0; }

}  // namespace

SoundContext* CreateStreamContext(const SoundProperties* props, SoundOwner* owner, const SoundParams* params,
                                  const SoundMixEntry** entry) {
  *entry = SoundGateEntry(props);
  if (SoundGateRefuses(*entry)) return nullptr;
  SoundContext* entryContext = (*entry)->second.Get();
  owner->group.SetParent(&entryContext->Group());
  SoundContext* context = SoundContext::Create(params, props, &entryContext->Combined(),
                                               &entryContext->CombinedProperties(), &owner->group, "Stream Plex", -1, 0);
  if (context == nullptr) return nullptr;
  context->SetWaveContext(true);
  JoinSoundPropagation(context);
  return context;
}

SoundPlexStream::SoundPlexStream(const SoundStreamBlock* block, const SoundParams* params,
                                 const SoundProperties* props, SoundOwner* owner, int32_t resourceId)
    : SoundPlex(params, props, owner, resourceId), block_(block) {
  context_ = CreateStreamContext(props, owner, params, &entry_);
  SetState(context_ != nullptr ? kSoundWaiting : kSoundDone);
}

SoundPlexStream::~SoundPlexStream() {
  Close();
  DestroyLeafContext(context_);
}

void SoundPlexStream::Close() {
  if (stream_ == nullptr) return;
  CloseSoundStream(stream_);  // deferred while its read is in flight
  stream_ = nullptr;
}

bool SoundPlexStream::Open() {
  const auto channels = static_cast<int32_t>(block_->channels);
  const auto priority = static_cast<int8_t>(block_->priority);
  // A stream that exactly fills the channel budget still opens. With limits of 12 channels and 8
  // streams, 10 channels in use plus 2 passes, while 11 plus 2, or 8 streams already active, goes
  // to the probe.
  if (channels + CountActiveStreamChannels() > kMaxStreamChannels || CountActiveSoundStreams() >= kMaxActiveStreams) {
    // Over the budget: an open without its start makes weaker streams give way; wait.
    MultiplexStreamImpl* probe = OpenPlexStream(block_->name.Get(), priority, channels, this, false);
    if (probe == nullptr) return false;
    CloseSoundStream(probe);
    // True with stream_ still null means keep waiting: the state is unchanged, so the next Update
    // that is not a probe tries again.
    return true;
  }
  stream_ = OpenPlexStream(block_->name.Get(), priority, channels, this, true);
  if (stream_ == nullptr) return false;
  const bool free = block_->playMode == 2 || (context_->Combined().flags & kSoundParamStreamFree) != 0;
  stream_->SetMode(free ? kStreamModeFree : (block_->playMode == 1 ? 1 : 0));
  SetState(kSoundStarted);
  SetHeld(true);
  return true;
}

SoundPlex* SoundPlexStream::Update(float dt) {
  if (context_ == nullptr) return Finish();
  if (State() == kSoundWaiting) {
    if (dt == kSoundProbeStep) return this;
    // Audibility is tested on every attempt, so a stream still waiting for the budget ends here
    // once it becomes inaudible.
    if (Inaudible(block_, context_->CombinedProperties()) || !Open()) return Finish();
    if (stream_ == nullptr) return this;  // waiting for the budget
  }
  // The order is stop, close what has stopped, then finish. It comes before the probe return, so a
  // probe step can end a node but does not start or play one.
  if (stream_ != nullptr && Silenced(context_, entry_)) stream_->Stop();
  if (stream_ != nullptr && stream_->IsStopped()) Close();
  if (stream_ == nullptr) return Finish();
  if (dt == kSoundProbeStep) return this;
  SoundStreamHandlerImpl* handler = stream_->Handler();
  // The handler may have no channels yet, so binding is retried on each update until it reports
  // some, and is then done once. The routing receives pointers into the context.
  if (!bound_ && handler != nullptr && handler->ChannelCount() > 0) {
    for (uint32_t c = 0; c < handler->ChannelCount(); ++c)
      handler->SetChannelRouting(c, &context_->Combined(), &context_->CombinedProperties(), &context_->Group());
    bound_ = true;
  }
  // Play waits until no read is running and the pause flag is clear; until then the node stays in
  // the started state.
  if (State() == kSoundStarted && !stream_->IsReading() && !Paused(context_)) {
    stream_->Play();
    SetState(kSoundPlaying);
  }
  if (State() >= kSoundStarted && State() <= kSoundEnding) SetHeld(stream_->IsReading());
  return this;
}

void SoundPlexStream::Stop(int32_t reason) {
  // With nothing open the state change is enough: Update then skips the opening step and finishes
  // on the null stream.
  if (stream_ == nullptr) {
    SetState(kSoundEnding);
    return;
  }
  if (reason < 0 || reason > kSoundStopKill) return;
  // Reasons 0, 2 and 3 act only between opening and playing. Once the stream plays they are
  // ignored, while the other reasons in range still stop it.
  if ((reason == 0 || reason == 2 || reason == 3) && State() != kSoundStarted) return;
  stream_->Stop();
  SetState(kSoundEnding);
}

SoundPlexMultiplex::SoundPlexMultiplex(const SoundMultiplexBlock* block, const SoundParams* params,
                                       const SoundProperties* props, SoundOwner* owner, int32_t resourceId)
    : SoundPlex(params, props, owner, resourceId), block_(block) {
  context_ = CreateStreamContext(props, owner, params, &entry_);
  SetState(context_ != nullptr ? kSoundWaiting : kSoundDone);
}

SoundPlexMultiplex::~SoundPlexMultiplex() {
  Detach();
  DestroyLeafContext(context_);
}

void SoundPlexMultiplex::Detach() {
  if (share_ == nullptr) return;
  // The table may have closed the share meanwhile: only one it still holds is touched.
  if (GetMultiplexTable().Find(block_->resourceId) == share_) share_->DetachTrack(block_->track);
  share_ = nullptr;
}

SoundPlex* SoundPlexMultiplex::Update(float dt) {
  if (context_ == nullptr) return Finish();
  if (State() == kSoundWaiting) {
    share_ = GetMultiplexTable().GetOrOpen(block_->resourceId, &context_->CombinedProperties(), this, true);
    if (share_ == nullptr ||
        !share_->AttachTrack(block_->track, &context_->Combined(), &context_->CombinedProperties(), &context_->Group())) {
      // Cleared so that a later Detach does not release a track that was never attached.
      share_ = nullptr;
      return Finish();
    }
    SetState(kSoundStarted);
    SetHeld(true);
  }
  // The pointers are compared without reading the share, because the table may have closed it.
  // This must precede the next line, which reads through share_.
  if (share_ != nullptr && GetMultiplexTable().Find(block_->resourceId) != share_) share_ = nullptr;
  if (share_ != nullptr && (Silenced(context_, entry_) || share_->Stream()->IsStopped())) Detach();
  if (share_ == nullptr) return Finish();
  if (dt == kSoundProbeStep) return this;
  if (State() == kSoundStarted && share_->Stream()->IsPlaying() && !Paused(context_)) SetState(kSoundPlaying);
  if (State() >= kSoundStarted && State() <= kSoundEnding) SetHeld(share_->Stream()->IsReading());
  return this;
}

void SoundPlexMultiplex::Stop(int32_t reason) {
  if (share_ != nullptr && GetMultiplexTable().Find(block_->resourceId) != share_) share_ = nullptr;
  if (share_ == nullptr) {
    SetState(kSoundEnding);
    return;
  }
  if (reason < 0 || reason > kSoundStopKill) return;
  if ((reason == 0 || reason == 2 || reason == 3) && State() != kSoundStarted) return;
  // Gives up this node's track only; Stop is not called on the shared stream, which other tracks
  // may use.
  Detach();
  SetState(kSoundEnding);
}

}  // namespace zyn
