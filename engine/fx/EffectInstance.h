#pragma once
// The head of every live effect, whatever its kind: its links in the global effect list
// (newest first), its per-frame update, the instance it hangs off and the owner's birth
// serial at attach time, its state and id bits, and its link in the request list that the
// per-frame effect update drains to end effects.
//
//   zyn::LinkEffectInstance(*effect);
//   zyn::AttachEffectInstance(*effect, torch);        // shows the torch's drawable first
//   zyn::RequestEffect(*effect, zyn::EffectInstance::kKillRequested);
//   zyn::FreeEffectInstance(effect);                  // out of both lists, then freed

#include <cstdint>

namespace zyn {

class Instance;

struct EffectInstance {
  /// Bits of `state`: the kind in bits 0-5, then the two requests.
  static constexpr uint8_t kKindMask = 0x3F;
  static constexpr uint8_t kStopRequested = 0x40;
  static constexpr uint8_t kKillRequested = 0x80;
  /// Kinds.
  static constexpr uint8_t kParticleEmitterEffect = 3;
  static constexpr uint8_t kFlashEffect = 5;
  static constexpr uint8_t kLightEffect = 6;
  static constexpr uint8_t kTimedWindEffect = 11;
  static constexpr uint8_t kFXInstanceEffect = 10;
  /// `countdown` of a kind that does not end by count.
  static constexpr int16_t kNoCountdown = -1;

  using Update = void (*)(EffectInstance& effect, const void* frame);

  EffectInstance* next;
  EffectInstance* previous;
  Update update;
  Instance* owner;
  uint32_t ownerSerial;
  uint8_t state;
  uint8_t kindData;
  int16_t countdown;
  uint16_t id;  ///< bits 0-11: the effect id; bits 13-15: category bits
  uint8_t queued;
  uint8_t callerByte;
  uint32_t callerValue;
  EffectInstance* requestNext;

  uint8_t Kind() const { return state & kKindMask; }
  /// True when the effect is attached and its owner's slot has been reused since.
  bool IsOrphaned() const;
};

/// Pushes the effect at the head of the global effect list.
void LinkEffectInstance(EffectInstance& effect);
/// Takes the effect out of the request list when queued and out of the global list, clears
/// its links and frees it (made with `new` of the header or of a kind that extends it).
void FreeEffectInstance(EffectInstance* effect);
/// The newest effect of the global list, or null.
EffectInstance* GetEffectList();
/// Ors `bits` into the state unless a kill is already requested; the first request queues it.
void RequestEffect(EffectInstance& effect, uint8_t bits);
/// Takes the effect out of the request list.
void UnqueueEffect(EffectInstance& effect);
/// The first effect of the request list, and how many are queued.
EffectInstance* GetRequestList();
uint32_t GetRequestCount();
/// Attaches the effect to the instance (null: none), marking the owner's component as having
/// effects.
void AttachEffectInstance(EffectInstance& effect, Instance* instance);
/// Fills the header of a fresh effect with `byte` repeated.
void FillEffectBytes(void* block, uint8_t byte);

/// Effect blocks made and freed over the run: made minus freed are the blocks alive, whether
/// or not they are on the global list (a particle emitter effect never is).
struct EffectBlockCounts {
  uint64_t made = 0;
  uint64_t freed = 0;
};
EffectBlockCounts& GetEffectBlockCounts();

}  // namespace zyn
