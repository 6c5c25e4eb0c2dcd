#pragma once
// The audio side of a multiplexed stream: its channels' rings filled from the audio packets,
// a kit stream per channel once enough bytes arrived, a voice per channel when the stream
// plays (all started on one mixer-clock sample), and the play position and markers.
//
//   handler.SetupChannels(header);                 // false: no ring blocks, the stream stops
//   parser feeds handler.ReceiveAudio(fileRing, n);
//   per frame: handler.Update(dt);  ready once handler.IsReady();
//   handler.Play();  ...  handler.Stop();
//   handler.ReleaseChannels();                     // the stream is going

#include <cstdint>

#include "engine/sound/stream/MulHeader.h"
#include "engine/sound/stream/MulPackets.h"
#include "engine/sound/stream/StreamChannel.h"

namespace zyn {

class MultiplexStreamImpl;
class SoundMixGroup;

class SoundStreamHandlerImpl {
 public:
  explicit SoundStreamHandlerImpl(MultiplexStreamImpl* stream);
  ~SoundStreamHandlerImpl();
  SoundStreamHandlerImpl(const SoundStreamHandlerImpl&) = delete;
  SoundStreamHandlerImpl& operator=(const SoundStreamHandlerImpl&) = delete;

  /// Gives each of the header's channels its ring; false (nothing kept) when the pool runs out.
  bool SetupChannels(const MulHeader* header);
  /// Audio payload bytes into the channels' rings; serves the kit reads they complete.
  uint32_t ReceiveAudio(IRingBuffer& fileRing, uint32_t n);
  /// A voice per channel, started together; stops at the first voice refused.
  void Play();
  /// Gives the voices back; true.
  bool Stop();
  /// True once every channel's kit sound has opened.
  bool IsReady();
  /// True when channel 0 has played to the header's end.
  bool IsFinished() const;
  /// Before the start: opens the channels' kit streams once their banks' heads arrived (false
  /// when one failed: the stream stops). After: play positions and markers.
  bool Update(float dt);
  /// Parameters, properties and mix group of one channel (and of its voice once started).
  void SetChannelRouting(uint32_t index, const SoundParams* params, const SoundProperties* props,
                         SoundMixGroup* group);
  /// How loud the channel is now (0 for no such channel).
  float GetChannelAudibility(uint32_t index) const;
  /// Voices released, channels handed to the released list (their rings wait for the kit).
  void ReleaseChannels();

  uint32_t ChannelCount() const { return channelCount_; }
  bool Started() const { return started_; }
  /// Played samples of channel `index` (no check: index below ChannelCount).
  uint32_t Position(uint32_t index) const { return channels_[index].position; }
  StreamChannel* Channels() const { return channels_; }
  const MulHeader* Header() const { return header_; }

 private:
  void UpdateMarkers();

  MultiplexStreamImpl* stream_;
  uint32_t nextMarker_ = 0;
  const MulHeader* header_ = nullptr;
  StreamChannel* channels_;
  RingBuffer* rings_[kMulMaxChannels] = {};
  uint32_t channelCount_ = 0;
  bool started_ = false;
  MulAudioDemux demux_;
};

}  // namespace zyn
