/*
 * Lets several nodes share one stream per resource id, each playing one track, a run of the
 * stream's channels. GetOrOpen checks the data and opens the stream, AttachTrack and DetachTrack
 * record a track's routing, and Update does the rest each frame: it binds the routing once the
 * stream has channels, starts playback and closes shares left without tracks. A new share has no
 * track, so its caller must attach one before the next Update or the share is deleted.
 */
#include "engine/sound/stream/MultiplexTable.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/sound/stream/MultiplexStream.h"

namespace zyn {

namespace {

// Tested in a node's parameter flags as its track attaches; one such track switches the mode of
// the whole stream.
constexpr uint32_t kMultiplexModeBit = 0x80;

// A mode byte other than 1 or 2 becomes 0.
uint8_t StreamMode(uint8_t playMode) { return playMode == 2 ? 2 : (playMode == 1 ? 1 : 0); }

}  // namespace

uint32_t MultiplexChannelCount(const MultiplexResource* data) {
  uint32_t count = 0;
  for (uint32_t t = 0; t < data->trackCount; ++t) count += data->Channels(t);
  return count;
}

// Each test makes the next one safe to run: the size covers the fixed part before trackCount is
// read, and the track entries before they are summed. Three tracks need 12 bytes past the struct.
const char* CheckMultiplexResource(const MultiplexResource* data, uint32_t size) {
  if (size < sizeof(MultiplexResource)) return "too short";
  if (data->trackCount > kMultiplexMaxTracks) return "more than 32 tracks";
  if (size < sizeof(MultiplexResource) + static_cast<uint64_t>(data->trackCount) * 4) return "tracks past its end";
  uint64_t channels = 0;
  for (uint32_t t = 0; t < data->trackCount; ++t) channels += data->Channels(t);
  if (channels > kMulMaxChannels) return "more channels than a stream carries";
  const auto* bytes = reinterpret_cast<const char*>(data);
  const char* name = data->name.Get();
  // The name must begin inside the data and also end there, since it is later used as a C string.
  if (name < bytes || name >= bytes + size || std::memchr(name, '\0', static_cast<size_t>(bytes + size - name)) == nullptr)
    return "a name outside it";
  return nullptr;
}

// Tracks lie one after another: with 2, 1 and 2 channels, track 2 starts at channel 3.
uint32_t MultiplexShare::FirstChannel(uint32_t track) const {
  uint32_t first = 0;
  for (uint32_t t = 0; t < track; ++t) first += data_->Channels(t);
  return first;
}

// Takes effect once. Until the handler has channels it returns with bound_ unset and Update tries
// again, so tracks attached early have their routing applied here.
void MultiplexShare::Bind() {
  SoundStreamHandlerImpl* handler = stream_->Handler();
  if (bound_ || handler == nullptr || handler->ChannelCount() == 0) return;
  bound_ = true;
  for (uint32_t t = 0; t < data_->trackCount; ++t) {
    const Routing& routing = tracks_[t];
    const bool active = (activeMask_ & (1u << t)) != 0;
    const uint32_t first = FirstChannel(t);
    // Channels past the stream's own count are not routed (SetChannelRouting refuses them).
    for (uint32_t c = first; c < first + data_->Channels(t); ++c) {
      handler->SetChannelRouting(c, active ? routing.params : &params_, active ? routing.props : &props_,
                                 active ? routing.group : nullptr);
    }
  }
}

// The pointers are kept, and Update reads params every frame, so they must stay valid until
// DetachTrack.
bool MultiplexShare::AttachTrack(uint32_t track, const SoundParams* params, const SoundProperties* props,
                                 SoundMixGroup* group) {
  if (track >= data_->trackCount || track >= kMultiplexMaxTracks) return false;
  // One bit per track, not a count: attaching a track again replaces its routing, and a single
  // detach releases it.
  activeMask_ |= 1u << track;
  tracks_[track] = Routing{params, props, group};
  if (params != nullptr && (params->flags & kMultiplexModeBit) != 0) stream_->SetMode(kStreamModeFree);
  SoundStreamHandlerImpl* handler = stream_->Handler();
  if (bound_ && handler != nullptr) {
    const uint32_t first = FirstChannel(track);
    for (uint32_t c = first; c < first + data_->Channels(track); ++c) handler->SetChannelRouting(c, params, props, group);
  }
  return true;
}

// Leaves the stream open even when the last track goes; the next Update closes it, so a track
// attached before then keeps it going.
void MultiplexShare::DetachTrack(uint32_t track) {
  if (track >= data_->trackCount || track >= kMultiplexMaxTracks) return;
  activeMask_ &= ~(1u << track);
  tracks_[track] = Routing{};
  SoundStreamHandlerImpl* handler = stream_->Handler();
  if (!bound_ || handler == nullptr) return;
  const uint32_t first = FirstChannel(track);
  for (uint32_t c = first; c < first + data_->Channels(track); ++c) handler->SetChannelRouting(c, &params_, &props_, nullptr);
}

MultiplexShare* MultiplexTable::Find(uint32_t resourceId) {
  const auto found = shares_.find(resourceId);
  return found != shares_.end() ? found->second : nullptr;
}

MultiplexShare* MultiplexTable::GetOrOpen(uint32_t resourceId, const SoundProperties* props, SoundPlex* node,
                                          bool play) {
  // For a share already open, props, node and play are ignored.
  if (MultiplexShare* share = Find(resourceId)) return share;
  uint32_t size = 0;
  const auto* data = static_cast<const MultiplexResource*>(FindDTPData(resourceId, &size));
  if (data == nullptr) return nullptr;
  if (const char* fault = CheckMultiplexResource(data, size)) {
    Log("Multiplexed stream %u refused: %s", resourceId, fault);
    return nullptr;
  }
  MultiplexStreamImpl* stream = OpenPlexStream(data->name.Get(), static_cast<int8_t>(data->priority),
                                               static_cast<int32_t>(MultiplexChannelCount(data)), node, true);
  if (stream == nullptr) return nullptr;
  auto* share = new MultiplexShare();
  share->stream_ = stream;
  // Not copied: channel counts are read from the resource for as long as the share lives, so it
  // must stay loaded.
  share->data_ = data;
  if (props != nullptr) share->props_ = *props;
  share->props_.headRelative = 1;
  if (play) {
    stream->SetMode(StreamMode(data->playMode));
    // Starts paused; Update clears the flag once no attached track is paused.
    share->params_ = SoundParams{0.0f, 0.0f, 1.0f, 0.0f, kSoundParamPaused};
  }
  shares_[resourceId] = share;
  return share;
}

void MultiplexTable::Update() {
  for (auto it = shares_.begin(); it != shares_.end();) {
    MultiplexShare* share = it->second;
    MultiplexStreamImpl* stream = share->stream_;
    if (share->activeMask_ == 0) {
      // Routing handed the stream pointers to the share's own params_ and props_, so the stream is
      // closed before the share is deleted.
      CloseSoundStream(stream);
      delete share;
      it = shares_.erase(it);
      continue;
    }
    share->Bind();
    // The share plays at the first active track's pitch, paused while any track is.
    bool paused = false;
    bool pitched = false;
    for (uint32_t t = 0; t < kMultiplexMaxTracks; ++t) {
      if ((share->activeMask_ & (1u << t)) == 0) continue;
      const SoundParams* params = share->tracks_[t].params;
      // A track without parameters counts as paused. With track 0 playing at pitch 1.0 and track 2
      // paused at 0.5, the share gets pitch 1.0 and is paused.
      if (params == nullptr || (params->flags & kSoundParamPaused) != 0) paused = true;
      if (!pitched && params != nullptr) {
        share->params_.pitch = params->pitch;
        pitched = true;
      }
    }
    share->params_.flags = paused ? (share->params_.flags | kSoundParamPaused) : (share->params_.flags & ~kSoundParamPaused);
    const SoundStreamHandlerImpl* handler = stream->Handler();
    // Play is called once per share; later pauses only change the flag in params_.
    if (share->pending_ && !stream->IsReading() && handler != nullptr && handler->ChannelCount() > 0 && !paused) {
      stream->Play();
      share->pending_ = false;
    }
    ++it;
  }
}

// Closes shares even with tracks attached, so pointers got from GetOrOpen or Find are dead
// afterwards.
void MultiplexTable::Clear() {
  for (auto& [id, share] : shares_) {
    CloseSoundStream(share->stream_);
    delete share;
  }
  shares_.clear();
}

MultiplexTable& GetMultiplexTable() {
  static MultiplexTable table;
  return table;
}

}  // namespace zyn
