/*
 * Plays request rows one after another from a ring of entries held in the layer. Enqueue writes an
 * entry and StartQueue puts AnimQueueCallback on channel 0, keeping the caller's callback aside.
 * When an animation ends, the callback only raises queueAdvancePending; the next TickQueue then
 * calls PlayNext, which takes the front entry and hands it to PlayEntry. TickQueue must therefore
 * run regularly for the queue to move on. The mirror coin is one global shared by the queues of
 * all layers.
 */
#include "engine/anim/layered/AnimSequenceQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/core/log/Log.h"

namespace zyn {

namespace {

// Tossed through SetAnimMirrorCoin and cleared when PlayEntry starts a row, whether or not that
// entry follows the coin.
bool g_mirrorCoin = false;
/// The largest speed a request's 4.12 word holds.
constexpr float kLargestRequestSpeed = 15.0f;

uint8_t NextIndex(uint8_t i) { return static_cast<uint8_t>((i + 1) % kAnimQueueEntries); }

bool Playable(const AnimSequenceEntry& entry) { return entry.row >= 0 && entry.repeats > 0; }

// Drops entries that would play nothing from the front.
void SkipUnplayable(AnimLayer& layer) {
  // Afterwards, read equal to write means that nothing playable is left.
  while (layer.queueRead != layer.queueWrite && !Playable(layer.queue[layer.queueRead])) {
    layer.queueRead = NextIndex(layer.queueRead);
  }
}

// Mode 1: the start frame that keeps the new animation in step with the current one.
void SyncStartFrame(AnimLayer& layer, AnimSequenceEntry* entry) {
  const AnimSetData* set = LayerSet(layer);
  const AnimRequest* request = RequestAt(set, entry->row);
  if (request == nullptr || RequestAnimationCount(*request) == 0) return;
  const float length = RowLength(set, entry->row);
  const AnimChannel& current = layer.channels[std::min<uint32_t>(layer.currentChannel, layer.channelCount - 1)];
  const float firstLength = layer.channels[0].Length();
  // Carries the current phase over and adds the blend-in. At 500 of 1000 units, a new length of
  // 2000 gives 1000; a blend-in of 5 frames at 100 units adds 500, so play starts at frame 15.
  float h = (firstLength > 0.0f ? current.time / firstLength * length : 0.0f) +
            static_cast<float>(request->blendInFrames) * kAnimUnitsPerFrame;
  h = std::max(h, 0.0f);
  if (h > length) {
    const bool wrap = (entry->flags & kQueueWrapSync) || request->playMode == kAnimPlayLoop;
    // Past the end, a looping or wrapping entry continues from the start (2300 of 2000 becomes
    // 300); others hold at the end.
    h = wrap && length > 0.0f ? std::fmod(h, length) : length;
  }
  entry->startFrame = static_cast<int16_t>(std::min(std::floor(h / kAnimUnitsPerFrame), 32767.0f));
}

void PlayEntry(AnimLayer& layer, const AnimSequenceEntry& entry) {
  const AnimSetData* set = LayerSet(layer);
  const AnimRequest* row = RequestAt(set, entry.row);
  if (row == nullptr) {
    Log("AnimLayer: queued row %d is not in the set; skipped", entry.row);
    return;
  }
  // A copy, so the overrides below do not alter the set's own table.
  AnimRequest request = *row;
  // A negative value keeps the row's own frame; larger ones are capped at what the request's byte
  // holds.
  if (entry.startFrame >= 0) request.startFrame = static_cast<uint8_t>(std::min<int32_t>(entry.startFrame, 0xFF));
  if (entry.blendInFrames >= 0) request.blendInFrames = static_cast<uint8_t>(std::min<int32_t>(entry.blendInFrames, 0xFF));
  // A speed that is no number stands still; the request's 4.12 word holds what fits.
  const float speed = std::isfinite(entry.speed) ? entry.speed : 0.0f;
  request.speed = static_cast<uint16_t>(std::clamp(speed, 0.0f, kLargestRequestSpeed) * kAnimSpeedOne);
  const bool mirrored = (entry.flags & kQueueMirrored) || ((entry.flags & kQueueMirrorByCoin) && g_mirrorCoin);
  g_mirrorCoin = false;
  // Rewritten for each entry before the play, so a mirrored entry does not pass its mirroring on
  // to the next.
  layer.flags &= static_cast<uint16_t>(~kLayerMirrorRequested);
  if (mirrored) layer.flags |= kLayerMirrorRequested;
  // Queue plays keep the serial of the queue's start.
  const uint32_t serial = layer.playSerial;
  const uint32_t previous = layer.previousSerial;
  // False leaves the layer's program running, since that program may be what filled the queue.
  PlayRequest(layer, &request, set, false);
  layer.playSerial = serial;
  layer.previousSerial = previous;
  layer.startedByProgram = true;
  // Passes on the entry's speed before clamping, so a speed of 20 or a negative one reaches the
  // channels as it is.
  layer.SetRateAll(speed);
  layer.currentRow = entry.row;
}

void ReportEmpty(AnimLayer& layer) {
  if (layer.savedCallback != nullptr) {
    layer.savedCallback(&layer, layer.playSerial, nullptr, 0, kAnimCallbackQueueEmpty, 0, 0, layer.savedUser);
  }
}

}  // namespace

void SetAnimMirrorCoin(bool heads) { g_mirrorCoin = heads; }

uint32_t QueuedEntries(const AnimLayer& layer) {
  // Adding the ring size keeps the difference from going negative: with 16 slots, write 2 and read
  // 14 give 4. A repeating entry counts once.
  return (layer.queueWrite + kAnimQueueEntries - layer.queueRead) % kAnimQueueEntries;
}

bool Enqueue(AnimLayer& layer, AnimSequenceEntry entry) {
  const uint16_t mode = entry.flags & kQueueModeMask;
  bool pending = false;
  if (mode == kQueueReplaceInSync) {
    // Stopping comes first; it drops the waiting entries, so the new one is next in line.
    StopQueue(layer);
    SyncStartFrame(layer, &entry);
  } else if (mode == kQueueReplace) {
    StopQueue(layer);
  } else if (mode == kQueueAfterCurrent) {
    // StopQueue clears the pending flag. If the current animation has already ended, its end event
    // will not come again, so the flag is saved here and restored below; otherwise the new entry
    // would keep waiting.
    pending = layer.queueRunning && layer.queueAdvancePending;
    StopQueue(layer);
  }
  if (NextIndex(layer.queueWrite) == layer.queueRead) {
    // A full ring would read as empty after one more entry.
    Log("AnimLayer: sequence queue full (%u entries); row %d refused", kAnimQueueEntries - 1, entry.row);
    return false;
  }
  layer.queue[layer.queueWrite] = entry;
  layer.queueWrite = NextIndex(layer.queueWrite);
  if (mode == kQueueAfterCurrent) layer.queueAdvancePending = pending;
  StartQueue(layer);
  return true;
}

bool EnqueueAll(AnimLayer& layer, const AnimSequenceEntry* entries, uint32_t count) {
  bool all = true;
  // &= does not short-circuit, so entries after a refused one are still tried.
  for (uint32_t i = 0; i < count; ++i) all &= Enqueue(layer, entries[i]);
  return all;
}

void StartQueue(AnimLayer& layer) {
  // The running check also protects savedCallback: a second start would store the queue's own
  // callback there, and it would then call itself without end.
  if (layer.queueRunning || layer.queueRead == layer.queueWrite || layer.channelCount == 0) return;
  AnimChannel& channel = layer.channels[0];
  layer.savedCallback = channel.callback;
  layer.savedUser = channel.callbackUser;
  channel.SetEventCallback(&AnimQueueCallback, &layer);
  layer.queueRunning = true;
  // An entry queued after the current animation waits for that animation's end event; the others
  // play at once.
  if ((layer.queue[layer.queueRead].flags & kQueueModeMask) != kQueueAfterCurrent) PlayNext(layer);
}

void PlayNext(AnimLayer& layer) {
  SkipUnplayable(layer);
  if (layer.queueRead == layer.queueWrite) {
    ReportEmpty(layer);
    StopQueue(layer);
    return;
  }
  AnimSequenceEntry& entry = layer.queue[layer.queueRead];
  // An entry with repeats 3 stays at the front as the count goes 3, 2, 1 and is passed on the
  // third play. Without this flag bit it plays once, whatever its count.
  if ((entry.flags & kQueueRepeats) && entry.repeats > 1) {
    --entry.repeats;
  } else {
    layer.queueRead = NextIndex(layer.queueRead);
  }
  PlayEntry(layer, entry);
}

void StopQueue(AnimLayer& layer) {
  // Only a running queue has swapped the callback; otherwise the saved one may be out of date. The
  // animation now playing is left alone.
  if (layer.queueRunning && layer.channelCount != 0) layer.channels[0].SetEventCallback(layer.savedCallback, layer.savedUser);
  layer.queueRead = layer.queueWrite;
  layer.queueAdvancePending = false;
  layer.queueRunning = false;
}

void TickQueue(AnimLayer& layer) {
  if (!layer.queueAdvancePending) return;
  // Cleared before PlayNext, so an advance requested during that play survives until the next
  // tick.
  layer.queueAdvancePending = false;
  if (layer.queueRunning) PlayNext(layer);
}

void AnimQueueCallback(AnimLayer*, uint32_t serial, const void* ownerData, uint32_t channel, uint32_t type,
                       int32_t first, intptr_t second, void* user) {
  auto* layer = static_cast<AnimLayer*>(user);
  if (layer == nullptr) return;
  // End events stop here: the caller's callback hears nothing while entries remain, and gets the
  // queue-empty event once none do.
  if (type == kAnimCallbackEnd) {
    SkipUnplayable(*layer);
    if (layer->queueRead != layer->queueWrite) {
      layer->queueAdvancePending = true;
      return;
    }
    const uint32_t before = layer->playSerial;
    ReportEmpty(*layer);
    if (!layer->programRunning) {
      StopQueue(*layer);
    } else if (layer->playSerial == before) {
      // With a program running, the empty report may have queued more entries. An unchanged serial
      // means it started no new play, so the queue either stops or advances on the next tick.
      if (layer->queueRead == layer->queueWrite) {
        StopQueue(*layer);
      } else {
        layer->queueAdvancePending = true;
      }
    }
    return;
  }
  // A looping animation gives way to the next entry when it wraps; the event is still passed on.
  if (type == kAnimCallbackLooped && layer->queueRead != layer->queueWrite) layer->queueAdvancePending = true;
  if (layer->savedCallback != nullptr) {
    layer->savedCallback(layer, serial, ownerData, channel, type, first, second, layer->savedUser);
  }
}

}  // namespace zyn
