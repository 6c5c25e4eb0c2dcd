/*
 * Answers the kit's file reads from the channels' rings. Opening turns a name back into an address
 * and checks it against the live list; a read is then served by ServeKitRead or left in the
 * channel's one parked slot, where RetryParkedKitRead tries it again. Both paths hold readLock,
 * since the kit's thread and the main thread meet there. Released channel arrays wait in a second
 * list, which has no lock, until their sounds have finished opening.
 */
#include "engine/sound/stream/StreamChannel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/sound/stream/KitStreamSound.h"
#include "engine/sound/stream/StreamMemory.h"

namespace zyn {

namespace {

// The live channels the kit may read: only these names and handles are channels.
struct LiveChannels {
  std::mutex lock;
  std::vector<StreamChannel*> channels;
};

// Allocated once and never deleted, so the list still exists for calls made while statics are
// being destroyed.
LiveChannels& Live() {
  static LiveChannels* live = new LiveChannels();
  return *live;
}

struct ReleasedChannels {
  StreamChannel* channels;
  uint32_t count;
};

std::vector<ReleasedChannels>& Released() {
  static std::vector<ReleasedChannels>* released = new std::vector<ReleasedChannels>();
  return *released;
}

// Only compares addresses and never dereferences the handle, so a stale or foreign pointer may be
// passed.
bool IsLive(const void* handle) {
  LiveChannels& live = Live();
  std::lock_guard<std::mutex> hold(live.lock);
  return std::find(live.channels.begin(), live.channels.end(), handle) != live.channels.end();
}

void Answer(KitAsyncRead* read, uint32_t bytes, KitResult result) {
  read->bytesRead = bytes;
  // The bytes are in the buffer before the kit may see the result.
  read->result.store(result, std::memory_order_release);
}

}  // namespace

StreamChannelName StreamChannelFileName(const StreamChannel* channel) {
  StreamChannelName name;
  std::snprintf(name.text, sizeof name.text, "%p", static_cast<const void*>(channel));
  return name;
}

void RegisterStreamChannel(StreamChannel* channel) {
  LiveChannels& live = Live();
  std::lock_guard<std::mutex> hold(live.lock);
  live.channels.push_back(channel);
}

void UnregisterStreamChannel(StreamChannel* channel) {
  LiveChannels& live = Live();
  std::lock_guard<std::mutex> hold(live.lock);
  std::erase(live.channels, channel);
}

bool OpenStreamChannelFile(const char* name, uint32_t* size, void** handle) {
  void* address = nullptr;
  // Scanning alone would accept extra text after the address, so the name is formatted again and
  // compared whole. The address is dereferenced only after the live check.
  if (name == nullptr || std::sscanf(name, "%p", &address) != 1) return false;
  // The name must be exactly a live channel's: any other text is no channel.
  if (std::strcmp(StreamChannelFileName(static_cast<StreamChannel*>(address)).text, name) != 0 || !IsLive(address))
    return false;
  *size = static_cast<StreamChannel*>(address)->dataSize;
  *handle = address;
  return true;
}

bool IsStreamChannelFile(void* handle) { return IsLive(handle); }

void ReadStreamChannelFile(KitAsyncRead* read) {
  auto* channel = static_cast<StreamChannel*>(read->handle);
  // One lock spans the attempt and the parking, so a retry on the other thread cannot run between
  // them.
  std::lock_guard<platform::CriticalSection> hold(channel->readLock);
  if (!ServeKitRead(channel, read)) channel->parked = read;
}

void CancelStreamChannelRead(KitAsyncRead* read) {
  auto* channel = static_cast<StreamChannel*>(read->handle);
  std::lock_guard<platform::CriticalSection> hold(channel->readLock);
  if (channel->parked == read) channel->parked = nullptr;
}

bool ServeKitRead(StreamChannel* channel, KitAsyncRead* read) {
  RingBuffer& ring = *channel->ring;
  const uint32_t stored = ring.Stored();
  const uint32_t offset = read->offset;
  if (offset >= channel->dataSize) {
    Answer(read, 0, kKitErrFileEof);
    return true;
  }
  const uint32_t left = channel->dataSize - offset;
  const uint32_t size = std::min(read->sizeBytes, left);
  if (!channel->ready) {
    // The kit is still opening the sound: look without consuming, only at bytes the ring holds.
    if (offset < channel->kitReadPosition) return false;
    const uint32_t from = offset - channel->kitReadPosition;
    // Comparing from first keeps the subtraction from wrapping. With kitReadPosition 0 and 6144
    // bytes stored, 2048 bytes at offset 4096 are served; with 6000 stored they wait.
    if (from > stored || size > stored - from) return false;
    ring.Peek(read->buffer, from, size);
    Answer(read, size, kKitOk);
    return true;
  }
  if (channel->kitReadPosition != offset) {
    // Past the end the position restarts at loopBack: with dataSize 10000 and loopBack 2000, a
    // read at 2000 after position 10000 needs no skip.
    if (channel->kitReadPosition >= channel->dataSize) channel->kitReadPosition = channel->loopBack;
    if (offset < channel->kitReadPosition) return false;  // behind the ring: never here
    const uint32_t skip = offset - channel->kitReadPosition;
    if (stored < skip) return false;
    ring.Read(nullptr, skip);
    // Recorded even if the read must still wait for its bytes, so that a retry finds the offsets
    // equal and does not skip twice.
    channel->kitReadPosition = offset;
  }
  if (ring.Stored() < size) return false;
  ring.Read(read->buffer, size);
  channel->kitReadPosition += size;
  // A read that reaches the end says so along with its bytes: 2048 asked at offset 9000 of 10000
  // gives 1000 bytes and kKitErrFileEof.
  Answer(read, size, read->sizeBytes < left ? kKitOk : kKitErrFileEof);
  return true;
}

void RetryParkedKitRead(StreamChannel* channel) {
  std::lock_guard<platform::CriticalSection> hold(channel->readLock);
  if (channel->parked != nullptr && ServeKitRead(channel, channel->parked)) channel->parked = nullptr;
}

void ReleaseStreamChannels(StreamChannel* channels, uint32_t count) {
  Released().push_back({channels, count});
}

namespace {

void FreeReleasedChannels(bool now) {
  std::vector<ReleasedChannels>& released = Released();
  for (size_t i = 0; i < released.size();) {
    ReleasedChannels& entry = released[i];
    bool finished = true;
    for (uint32_t c = 0; c < entry.count; ++c) {
      StreamChannel& channel = entry.channels[c];
      {
        std::lock_guard<platform::CriticalSection> hold(channel.readLock);
        // A read the ring cannot satisfy gets an error with 0 bytes here, so it is not left
        // unanswered when the channel goes.
        if (channel.parked != nullptr && !ServeKitRead(&channel, channel.parked))
          Answer(channel.parked, 0, kKitErrFormat);
        channel.parked = nullptr;
      }
      if (!now && channel.record != nullptr && !IsKitSoundOpen(channel.record)) finished = false;  // still opening
    }
    if (!finished) {
      ++i;
      continue;
    }
    for (uint32_t c = 0; c < entry.count; ++c) {
      StreamChannel& channel = entry.channels[c];
      // The kit closes the channel's file as its sound goes: only then is it no channel.
      if (channel.record != nullptr) ReleaseKitSoundUse(channel.record);
      UnregisterStreamChannel(&channel);
      if (channel.ring != nullptr) {
        StreamBlockPool().Free(channel.ring->Storage());
        delete channel.ring;
      }
    }
    delete[] entry.channels;
    // The last entry fills the gap, so i stays where it is to examine that entry next; the list's
    // order is not kept.
    entry = released.back();
    released.pop_back();
  }
}

}  // namespace

void ServiceReleasedStreamChannels() { FreeReleasedChannels(false); }

void DropReleasedStreamChannels() { FreeReleasedChannels(true); }

uint32_t ReleasedStreamChannelCount() { return static_cast<uint32_t>(Released().size()); }

}  // namespace zyn
