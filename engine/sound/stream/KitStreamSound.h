#pragma once
// The kit side of a stream channel: its kit sound opened as a non-blocking stream by the
// channel's name, asked each frame whether the open finished, and given its loop and
// priority once it did.
//
//   record = CreateKitSoundRecord(kKitSoundStreamed, size, loopStart, loopEnd, rate);
//   if (!OpenKitStream(record, channel)) fail;
//   per frame until true: IsKitSoundOpen(record);   then SetKitSoundPriority(record, 255);

#include <cstdint>

#include "engine/sound/KitSoundRecord.h"

namespace zyn {

struct StreamChannel;

/// Creates the record's kit sound as a stream of the channel; true when the kit took it.
bool OpenKitStream(KitSoundRecord* record, StreamChannel* channel);
/// True once the kit finished opening (ready, or failed: then no sub-sound is taken); on
/// the first ready answer the sub-sound is taken with its loop.
bool IsKitSoundOpen(KitSoundRecord* record);
/// Sub-sound 0 becomes the sound to play, looping between the record's points when it loops.
void SetKitSoundLoop(KitSoundRecord* record, bool loop);
/// The kit sound's default priority becomes 255 - n.
void SetKitSoundPriority(KitSoundRecord* record, int32_t n);

}  // namespace zyn
