#pragma once
// Shared multiplexed streams: one stream of several tracks (each a run of its channels) that
// multiplex nodes play one track each of. The stream plays while any track is attached; a
// track not attached sounds through the share's own silent parameters.
//
//   MultiplexShare* share = GetMultiplexTable().GetOrOpen(id, props, node, true);  // null: refused
//   share->AttachTrack(track, params, props, group);   // false: no such track
//   per frame: GetMultiplexTable().Update();
//   share->DetachTrack(track);                         // the last one closes the stream
//
// The resource data is loaded data: a track past its count or past 32, and channel counts
// past what a stream carries, are refused. Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/sound/SoundParams.h"
#include "engine/sound/plex/SoundPlexData.h"

namespace zyn {

class MultiplexStreamImpl;
class SoundMixGroup;
class SoundPlex;

class MultiplexShare {
 public:
  /// Binds the track's channels to the node's routing; false for a track the data lacks.
  bool AttachTrack(uint32_t track, const SoundParams* params, const SoundProperties* props, SoundMixGroup* group);
  /// Binds the track's channels back to the share's own silent parameters.
  void DetachTrack(uint32_t track);
  MultiplexStreamImpl* Stream() const { return stream_; }
  uint32_t ActiveTracks() const { return activeMask_; }

 private:
  friend class MultiplexTable;
  struct Routing {
    const SoundParams* params = nullptr;
    const SoundProperties* props = nullptr;
    SoundMixGroup* group = nullptr;
  };
  /// Applies each track's routing to its channels once the stream has them.
  void Bind();
  uint32_t FirstChannel(uint32_t track) const;

  uint32_t activeMask_ = 0;
  MultiplexStreamImpl* stream_ = nullptr;
  const MultiplexResource* data_ = nullptr;
  SoundParams params_ = kDefaultSoundParams;
  SoundProperties props_{};
  Routing tracks_[kMultiplexMaxTracks];
  bool bound_ = false;
  bool pending_ = true;
};

class MultiplexTable {
 public:
  /// The share of the id, opened when absent; null when the data is missing or refused.
  MultiplexShare* GetOrOpen(uint32_t resourceId, const SoundProperties* props, SoundPlex* node, bool play);
  MultiplexShare* Find(uint32_t resourceId);
  /// Starts pending shares once ready, follows their tracks' pitch and pause, closes the
  /// shares no track plays.
  void Update();
  /// Closes every share (shutdown, tests).
  void Clear();
  uint32_t Count() const { return static_cast<uint32_t>(shares_.size()); }

 private:
  std::map<uint32_t, MultiplexShare*> shares_;
};

MultiplexTable& GetMultiplexTable();
/// The channels of all the data's tracks.
uint32_t MultiplexChannelCount(const MultiplexResource* data);
/// Null when the data (of `size` bytes) can be played, else what is wrong with it.
const char* CheckMultiplexResource(const MultiplexResource* data, uint32_t size);

}  // namespace zyn
