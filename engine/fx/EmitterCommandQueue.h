#pragma once
// The 32-bit command words emitter jobs post for the main thread: destroying, parking or
// sleeping an emitter, deferred emissions, probes, hooks. Any thread posts while the jobs run;
// the main thread drains the words in order once both passes have finished, and commands it
// runs may post more, which the same drain executes.
//
//   zyn::PostEmitterCommand(zyn::kEmitterCommandPark, emitter.poolIndex);   // on a job
//   ...                                                                     // jobs waited for
//   queue.Drain([](const zyn::EmitterCommand& c) { ... });                  // main thread
//
// Word layout: bits 0-4 the command, 5-16 the emitter's pool index (4095 none), 17-28 a
// particle index or a 12-bit value (4095 none), 29-30 a 2-bit argument (3 none), bit 31 zero.

#include <atomic>
#include <cstdint>

namespace zyn {

inline constexpr uint32_t kEmitterCommandCapacity = 3072;
inline constexpr uint32_t kEmitterCommandNone = 4095;    ///< no emitter, particle or value
inline constexpr uint32_t kEmitterCommandNoArgument = 3;

enum EmitterCommandNumber : uint32_t {
  kEmitterCommandDestroy = 0,
  kEmitterCommandEnd = 1,
  kEmitterCommandFreeParticle = 2,
  kEmitterCommandSleep = 3,
  kEmitterCommandPark = 4,
  kEmitterCommandTestVisibility = 5,
  kEmitterCommandSetUnit = 6,
  kEmitterCommandMoveToCarrier = 7,
  kEmitterCommandEmit = 8,
  kEmitterCommandRunProbes = 9,
  kEmitterCommandResetEmission = 10,
  kEmitterCommandParticleEvent = 11,
  kEmitterCommandDropToGround = 12,
  kEmitterCommandCollide = 13,
  kEmitterCommandUpdateEntity = 14,
  kEmitterCommandBuildTrail = 15,
  kEmitterCommandEmitterHook = 16,
  kEmitterCommandParticleHook = 17,
  kEmitterCommandMoveToHead = 18,
};

/// One decoded word.
struct EmitterCommand {
  uint32_t command;
  uint32_t emitter;   ///< pool index, kEmitterCommandNone for none
  uint32_t particle;  ///< particle index or the value of commands 6 and 8
  uint32_t argument;

  /// Commands 6 and 8 carry a value in the particle field, not a particle.
  bool CarriesValue() const { return command == kEmitterCommandSetUnit || command == kEmitterCommandEmit; }
};

/// The word for the fields, or 0xFFFFFFFF when one does not fit its width.
uint32_t EncodeEmitterCommand(uint32_t command, uint32_t emitter, uint32_t particle, uint32_t argument);
EmitterCommand DecodeEmitterCommand(uint32_t word);

class EmitterCommandQueue {
 public:
  using Handler = void (*)(const EmitterCommand& command, void* context);

  /// The slot the word went to, or -1 when a field does not fit or the queue is full (the
  /// counter stays raised then, so the drain sees the demand). Any thread.
  int32_t Post(uint32_t command, uint32_t emitter, uint32_t particle = kEmitterCommandNone,
               uint32_t argument = kEmitterCommandNoArgument);
  /// Runs the posted words in order, including those posted while draining, skipping words
  /// without an emitter; returns how many ran. Main thread, after every poster has finished.
  int32_t Drain(Handler handler, void* context);
  /// Empties the queue for a new frame. Main thread, while nothing posts.
  void Reset();

  uint32_t Count() const { return counter_.load(std::memory_order_acquire); }
  uint32_t HighWater() const { return highWater_; }
  bool Overflowed() const { return overflow_; }

 private:
  uint32_t SeenCount();

  std::atomic<uint32_t> counter_{0};
  std::atomic<uint32_t> words_[kEmitterCommandCapacity] = {};
  uint32_t highWater_ = 0;
  bool overflow_ = false;
};

/// The queue the effects system's jobs post to.
EmitterCommandQueue& GetEmitterCommandQueue();

/// Post on the effects system's queue.
inline int32_t PostEmitterCommand(uint32_t command, uint32_t emitter, uint32_t particle = kEmitterCommandNone,
                                  uint32_t argument = kEmitterCommandNoArgument) {
  return GetEmitterCommandQueue().Post(command, emitter, particle, argument);
}

}  // namespace zyn
