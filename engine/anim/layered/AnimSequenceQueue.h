#pragma once
// A layer's sequence queue: up to 16 entries (request rows of the layer's set) played one
// after another as animations end. While it runs, channel 0's event callback is the queue's
// and the caller's is kept aside.
//
//   zyn::Enqueue(layer, zyn::MakeSequenceEntry(4));
//   ... each frame: zyn::TickQueue(layer);   // plays the next entry once the current one ended

#include <cstdint>

#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/AnimSequenceEntry.h"

namespace zyn {

class AnimLayer;

/// Adds an entry by its queue mode and starts the queue; false (logged, nothing changed but a
/// stop the mode asks for) when the ring is full.
bool Enqueue(AnimLayer& layer, AnimSequenceEntry entry);
/// Enqueues each entry in order; false when one was refused.
bool EnqueueAll(AnimLayer& layer, const AnimSequenceEntry* entries, uint32_t count);
/// Starts the queue when it has entries and is not running.
void StartQueue(AnimLayer& layer);
/// Plays the next entry (or reports the queue empty and stops it).
void PlayNext(AnimLayer& layer);
/// Stops the queue: channel 0 gets its callback back, unplayed entries are dropped.
void StopQueue(AnimLayer& layer);
/// Entries waiting.
uint32_t QueuedEntries(const AnimLayer& layer);
/// Plays the next entry when the queue asked for it (the layer's per-frame tick).
void TickQueue(AnimLayer& layer);
/// The callback channel 0 carries while the queue runs (user word: the layer; null ignored).
void AnimQueueCallback(AnimLayer* layer, uint32_t serial, const void* ownerData, uint32_t channel, uint32_t type,
                       int32_t first, intptr_t second, void* user);
/// The global mirror coin entries with flag 0x80 follow (every PlayNext clears it).
void SetAnimMirrorCoin(bool heads);

}  // namespace zyn
