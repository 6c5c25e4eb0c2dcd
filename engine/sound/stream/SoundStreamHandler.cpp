/*
 * Feeds a stream's audio channels from its packets and plays them as voices. SetupChannels gives
 * the channels their rings, ReceiveAudio fills them and retries waiting kit reads, and Update
 * opens the kit sounds before the start and tracks positions and markers afterwards. Play uses the
 * records Update made, so it belongs after IsReady has answered true. On release the channel array
 * goes to a separate list, because the kit may still be using it when this object is gone.
 */
#include "engine/sound/stream/SoundStreamHandler.h"

#include <cmath>

#include "engine/sound/SoundMixGroup.h"
#include "engine/sound/SoundOwner.h"
#include "engine/sound/plex/SoundPlex.h"
#include "engine/sound/stream/KitStreamSound.h"
#include "engine/sound/stream/MultiplexStream.h"
#include "engine/sound/stream/StreamMemory.h"
#include "engine/sound/voice/SoundListener.h"
#include "engine/sound/voice/SoundVoice.h"

namespace zyn {

namespace {

// A channel's kit stream opens once its ring holds this much of the bank (or all of it).
constexpr uint32_t kKitStreamOpenBytes = 6144;

}  // namespace

// The array has its full size from the start and never moves: a channel's address is its file name
// for the kit, and its ring points at its lock.
SoundStreamHandlerImpl::SoundStreamHandlerImpl(MultiplexStreamImpl* stream)
    : stream_(stream), channels_(new StreamChannel[kMulMaxChannels]) {}

SoundStreamHandlerImpl::~SoundStreamHandlerImpl() {
  if (channels_ != nullptr) ReleaseChannels();
}

// The count is set only after the last block was obtained, so a failed set-up leaves it at 0 and
// ReleaseChannels deletes the array directly. The header is kept by pointer and must stay valid
// while the handler uses it.
bool SoundStreamHandlerImpl::SetupChannels(const MulHeader* header) {
  const uint32_t count = header->channelCount;
  for (uint32_t c = 0; c < count; ++c) {
    auto* block = static_cast<uint8_t*>(StreamBlockPool().Alloc(0, kMemMisc));
    if (block == nullptr) {
      for (uint32_t k = 0; k < c; ++k) {
        StreamBlockPool().Free(channels_[k].ring->Storage());
        delete channels_[k].ring;
        channels_[k].ring = nullptr;
        rings_[k] = nullptr;
      }
      return false;
    }
    StreamChannel& channel = channels_[c];
    channel.ring = new RingBuffer(block, StreamBlockBytes(), &channel.ringLock);
    rings_[c] = channel.ring;
    channel.loopBack = header->channelLoopBack[c];
    channel.dataSize = header->ChannelDataSize(c);
  }
  header_ = header;
  channelCount_ = count;
  // Registration comes last, so the kit cannot open a channel whose ring or size is still unset.
  for (uint32_t c = 0; c < count; ++c) RegisterStreamChannel(&channels_[c]);
  return true;
}

uint32_t SoundStreamHandlerImpl::ReceiveAudio(IRingBuffer& fileRing, uint32_t n) {
  uint32_t fed = 0;
  // Bit c of fed stands for channel c: with fed = 5, the parked reads of channels 0 and 2 are
  // retried.
  const uint32_t taken = demux_.Receive(fileRing, n, rings_, channelCount_, &fed);
  for (uint32_t c = 0; c < channelCount_; ++c)
    if ((fed & (1u << c)) != 0) RetryParkedKitRead(&channels_[c]);
  return taken;
}

void SoundStreamHandlerImpl::Play() {
  SoundVoiceManager& voices = GetSoundVoiceManager();
  for (uint32_t c = 0; c < channelCount_; ++c) {
    StreamChannel& channel = channels_[c];
    SoundVoice* voice = channel.record != nullptr ? voices.CreateVoice(channel.record) : nullptr;
    // Later channels keep a null voice after this break; Stop and Update check for that.
    if (voice == nullptr) break;
    channel.voice = voice;
    if (channelCount_ == 1) {
      voice->layout = kVoiceLayoutStreamMono;
    } else {
      voice->layout = c % 2 == 0 ? kVoiceLayoutLeft : kVoiceLayoutRight;
      voice->Start();
    }
    voice->params = channel.params;
    voice->props = channel.props;
    if (channel.group != nullptr) channel.group->RouteChannel(voice->channel);
  }
  started_ = true;
}

bool SoundStreamHandlerImpl::Stop() {
  if (!started_) return true;
  for (uint32_t c = 0; c < channelCount_; ++c) {
    if (channels_[c].voice == nullptr) continue;
    GetSoundVoiceManager().ReleaseVoice(channels_[c].voice);
    channels_[c].voice = nullptr;
  }
  started_ = false;
  return true;
}

bool SoundStreamHandlerImpl::IsReady() {
  bool ready = true;
  for (uint32_t c = 0; c < channelCount_; ++c) {
    StreamChannel& channel = channels_[c];
    if (channel.ready) continue;
    if (channel.record == nullptr || !IsKitSoundOpen(channel.record)) {
      ready = false;
      continue;
    }
    SetKitSoundPriority(channel.record, kKitPriorityTop);
    // ServeKitRead reads the flag under the same lock, so one read either only peeks or only
    // consumes.
    std::lock_guard<platform::CriticalSection> hold(channel.readLock);
    channel.ready = true;
  }
  return ready;
}

bool SoundStreamHandlerImpl::IsFinished() const {
  // Channel 0 stands for the whole stream; a negative loopEnd means there is no end to reach.
  return channelCount_ > 0 && header_->loopEnd >= 0 && channels_[0].position >= static_cast<uint32_t>(header_->loopEnd);
}

bool SoundStreamHandlerImpl::Update(float dt) {
  if (!started_) {
    for (uint32_t c = 0; c < channelCount_; ++c) {
      StreamChannel& channel = channels_[c];
      if (channel.record == nullptr) {
        // A bank shorter than the threshold opens once complete: 4000 bytes of data wait for 4000,
        // 20000 wait for 6144.
        const uint32_t wanted = channel.dataSize < kKitStreamOpenBytes ? channel.dataSize : kKitStreamOpenBytes;
        if (channel.ring->Stored() < wanted) continue;
        channel.record = CreateKitSoundRecord(kKitSoundStreamed, channel.dataSize, header_->loopStart,
                                              header_->loopEnd, static_cast<int32_t>(header_->sampleRate));
        if (!OpenKitStream(channel.record, &channel)) {
          ReleaseKitSoundUse(channel.record);
          channel.record = nullptr;
          return false;
        }
      }
      // A read parked behind bytes the kit has since let go of can now be answered.
      RetryParkedKitRead(&channel);
    }
    return true;
  }
  const int32_t loopLength = header_->loopEnd - header_->loopStart;
  for (uint32_t c = 0; c < channelCount_; ++c) {
    StreamChannel& channel = channels_[c];
    channel.stopped = stream_->IsStopped();
    bool playing = false;
    if (channel.voice != nullptr) channel.voice->channel.IsPlaying(&playing);
    if (!playing) {
      if (channel.voice != nullptr) channel.voice->ended = true;
      // Without a playing voice the position follows the frame time, so markers and the end are
      // still reached: 1/30 s at 48000 Hz adds 1600 samples.
      const auto step = static_cast<uint32_t>(std::lround(dt * static_cast<float>(header_->sampleRate)));
      channel.position += step;
      channel.totalPlayed += step;
    } else {
      uint32_t position = 0;
      channel.voice->channel.GetPosition(&position, kKitTimePcm);
      // A position that went backwards is taken as a loop. With loopStart 1000 and loopEnd 5000,
      // going from 4900 to 1100 adds 1100 + 4000 - 4900 = 200 samples.
      if (position < channel.position && loopLength > 0) {
        channel.totalPlayed += position + static_cast<uint32_t>(loopLength) - channel.position;
      } else if (position >= channel.position) {
        channel.totalPlayed += position - channel.position;
      }
      channel.position = position;
    }
    RetryParkedKitRead(&channel);
  }
  stream_->ClearReading();
  UpdateMarkers();
  return true;
}

// Passes at most one marker per call, so two crossed in one frame are reported on successive
// updates. Marker positions must ascend: with markers at 100 and 900 both passed, a position of 50
// lies below the last one and restarts the scan at the first.
void SoundStreamHandlerImpl::UpdateMarkers() {
  if (channelCount_ == 0) return;
  const uint32_t position = channels_[0].position;
  if (nextMarker_ > 0 && position < header_->markerPositions[nextMarker_ - 1]) nextMarker_ = 0;  // looped
  if (nextMarker_ >= header_->markerCount || position < header_->markerPositions[nextMarker_]) return;
  SoundPlex* node = stream_->Owner();
  if (node != nullptr && node->Owner() != nullptr) {
    SoundStreamMarker& marker = node->Owner()->marker;
    marker.hit = true;
    marker.id = header_->markerIds[nextMarker_];
    marker.byte = header_->markerBytes[nextMarker_];
  }
  ++nextMarker_;
}

void SoundStreamHandlerImpl::SetChannelRouting(uint32_t index, const SoundParams* params,
                                               const SoundProperties* props, SoundMixGroup* group) {
  if (index >= channelCount_) return;
  StreamChannel& channel = channels_[index];
  channel.params = params;
  channel.props = props;
  channel.group = group;
  if (started_ && channel.voice != nullptr) {
    channel.voice->params = params;
    channel.voice->props = props;
    if (group != nullptr) group->RouteChannel(channel.voice->channel);
  }
}

float SoundStreamHandlerImpl::GetChannelAudibility(uint32_t index) const {
  if (index >= channelCount_) return 0.0f;
  const StreamChannel& channel = channels_[index];
  // A negative lastGain is not used; the loudness is then estimated from the volume and the
  // listener, with missing parameters counting as volume 1.
  if (channel.voice != nullptr && channel.voice->lastGain >= 0.0f) return channel.voice->lastGain;
  const float volume = channel.params != nullptr ? channel.params->volume : 1.0f;
  return volume * ListenerAttenuation(channel.props);
}

// Clearing the pointer and the count at the end makes a second call, or the destructor after an
// explicit release, do nothing.
void SoundStreamHandlerImpl::ReleaseChannels() {
  for (uint32_t c = 0; c < channelCount_; ++c) {
    StreamChannel& channel = channels_[c];
    if (channel.voice == nullptr) continue;
    GetSoundVoiceManager().ReleaseVoice(channel.voice);
    channel.voice = nullptr;
  }
  started_ = false;
  // Channels whose rings were never made, or a handler that set up none, go at once.
  if (channelCount_ == 0) {
    delete[] channels_;
  } else {
    ReleaseStreamChannels(channels_, channelCount_);
  }
  channels_ = nullptr;
  channelCount_ = 0;
}

}  // namespace zyn
