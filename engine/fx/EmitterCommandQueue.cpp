/*
 * Packs emitter commands into 32-bit words and hands them from many posting threads to one
 * draining thread through a fixed array. Post claims a slot by raising an atomic counter, Drain
 * decodes the words in slot order, and Reset rewinds the counter for the next frame. Posting jobs
 * must have finished before Drain starts, since a claimed slot may not hold its word yet.
 */
#include "engine/fx/EmitterCommandQueue.h"

namespace zyn {

namespace {

constexpr uint32_t kCommandLimit = 32;
constexpr uint32_t kFieldLimit = 4096;
constexpr uint32_t kArgumentLimit = 4;
constexpr uint32_t kEmitterShift = 5;
constexpr uint32_t kParticleShift = 17;
constexpr uint32_t kArgumentShift = 29;
constexpr uint32_t kCommandMask = 0x1F;
constexpr uint32_t kFieldMask = 0xFFF;
constexpr uint32_t kArgumentMask = 0x3;
// A packed word leaves bit 31 zero, so this value cannot be mistaken for one.
constexpr uint32_t kBadWord = 0xFFFFFFFFu;

}  // namespace

// Command 4 for emitter 10 with no particle (4095) and no argument (3) gives 0x7FFE0144.
uint32_t EncodeEmitterCommand(uint32_t command, uint32_t emitter, uint32_t particle, uint32_t argument) {
  if (command >= kCommandLimit || emitter >= kFieldLimit || particle >= kFieldLimit || argument >= kArgumentLimit)
    return kBadWord;
  return command | (emitter << kEmitterShift) | (particle << kParticleShift) | (argument << kArgumentShift);
}

EmitterCommand DecodeEmitterCommand(uint32_t word) {
  return {word & kCommandMask, (word >> kEmitterShift) & kFieldMask, (word >> kParticleShift) & kFieldMask,
          (word >> kArgumentShift) & kArgumentMask};
}

int32_t EmitterCommandQueue::Post(uint32_t command, uint32_t emitter, uint32_t particle, uint32_t argument) {
  const uint32_t word = EncodeEmitterCommand(command, emitter, particle, argument);
  if (word == kBadWord) return -1;
  // Each poster owns the slot its increment returns; relaxed is enough for the claim, the
  // drain reads the words only after joining every poster.
  const uint32_t slot = counter_.fetch_add(1, std::memory_order_relaxed);
  if (slot >= kEmitterCommandCapacity) return -1;
  words_[slot].store(word, std::memory_order_release);
  return static_cast<int32_t>(slot);
}

uint32_t EmitterCommandQueue::SeenCount() {
  const uint32_t count = counter_.load(std::memory_order_acquire);
  if (count > highWater_) highWater_ = count;
  if (count <= kEmitterCommandCapacity) return count;
  overflow_ = true;
  return kEmitterCommandCapacity;
}

int32_t EmitterCommandQueue::Drain(Handler handler, void* context) {
  int32_t executed = 0;
  // The count is read again on each pass, which is how words posted by the handler get executed in
  // the same drain.
  for (uint32_t i = 0; i < SeenCount(); ++i) {
    const EmitterCommand command = DecodeEmitterCommand(words_[i].load(std::memory_order_acquire));
    if (command.emitter == kEmitterCommandNone) continue;
    handler(command, context);
    ++executed;
  }
  return executed;
}

// The high-water mark and the overflow flag survive, so they cover every frame so far.
void EmitterCommandQueue::Reset() { counter_.store(0, std::memory_order_release); }

EmitterCommandQueue& GetEmitterCommandQueue() {
  static EmitterCommandQueue queue;
  return queue;
}

}  // namespace zyn
