#pragma once
// One audio channel of a stream: its ring of bank bytes, the kit stream that plays them and
// the voice it plays on. The kit reads the channel as a file of its own whose name is the
// channel's address; every read is answered from the ring, or parked until the bytes arrive.
//
//   channel.ring = ...;  RegisterStreamChannel(&channel);     // a live channel
//   name = StreamChannelFileName(&channel);                   // what the kit opens
//   per frame, main thread: RetryParkedKitRead(&channel);     // after bytes went in
//   released: ReleaseStreamChannels(channels, count);  ServiceReleasedStreamChannels() per frame
//
// Threads: the kit's stream thread reads and cancels; the main thread fills the ring and
// retries parked reads. The ring's stored count is guarded by `ringLock`, the parked read
// by `readLock`; a name or handle that is not a live channel is never taken for one.

#include <cstdint>

#include "engine/sound/KitSoundRecord.h"
#include "engine/sound/SoundParams.h"
#include "engine/sound/stream/RingBuffer.h"
#include "platform/sound/SoundKit.h"
#include "platform/threads/CriticalSection.h"

namespace zyn {

class SoundMixGroup;
class SoundVoice;

struct StreamChannel {
  KitSoundRecord* record = nullptr;
  const SoundParams* params = nullptr;
  const SoundProperties* props = nullptr;
  SoundMixGroup* group = nullptr;
  SoundVoice* voice = nullptr;
  platform::CriticalSection ringLock;
  platform::CriticalSection readLock;
  RingBuffer* ring = nullptr;
  bool ready = false;  // the kit finished opening its sound: reads consume the ring
  bool stopped = false;
  uint32_t dataSize = 0;
  uint32_t position = 0;        // played samples
  uint64_t totalPlayed = 0;
  uint32_t loopBack = 0;        // where the kit's reads resume after the channel's end
  uint32_t kitReadPosition = 0;
  KitAsyncRead* parked = nullptr;
};

/// The name the kit opens the channel by ("%p" of its address).
struct StreamChannelName {
  char text[32];
};
StreamChannelName StreamChannelFileName(const StreamChannel* channel);

/// Makes the channel known to the kit's file callbacks, and forgets it.
void RegisterStreamChannel(StreamChannel* channel);
void UnregisterStreamChannel(StreamChannel* channel);

/// The file callbacks' side: true when the name or handle is a live channel.
bool OpenStreamChannelFile(const char* name, uint32_t* size, void** handle);
bool IsStreamChannelFile(void* handle);
/// Serves the read now or parks it; the caller checked IsStreamChannelFile.
void ReadStreamChannelFile(KitAsyncRead* read);
void CancelStreamChannelRead(KitAsyncRead* read);

/// Answers the read from the ring when its bytes are there (readLock held); false: not now.
bool ServeKitRead(StreamChannel* channel, KitAsyncRead* read);
/// Serves the channel's parked read when it can now be served.
void RetryParkedKitRead(StreamChannel* channel);

/// Hands a stream's channels over once its voices are gone: their rings stay until the kit has
/// finished with their sounds.
void ReleaseStreamChannels(StreamChannel* channels, uint32_t count);
/// Per frame after the kit update: fails parked reads of released channels and frees the
/// channels whose kit sounds are done.
void ServiceReleasedStreamChannels();
/// Frees every released channel now, the kit's sounds with them (shutdown: the kit goes next).
void DropReleasedStreamChannels();
/// Released channel arrays not yet freed.
uint32_t ReleasedStreamChannelCount();

}  // namespace zyn
