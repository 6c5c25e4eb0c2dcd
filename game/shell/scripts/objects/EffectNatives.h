#pragma once
// Script effects ("effect"): a value names an effect reference of the holder's data and
// starts it on the holder's instance, stops it, asks whether it still plays and waits for its
// end. Every start takes a fresh serial, carried by the effect it spawns, so a value finds
// its own effect in the live effect list; copies share the serial. A value held by an object
// that is not an instance never has an instance and never starts.
//
//   zyn::InstallNativeDescriptor("NtEffect", &zyn::NewHeapDescriptor<EffectNativeType>);
//   zyn::InstallBuiltNatives("NtEffect", EffectNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"
#include "engine/script/values/ScriptSequence.h"

namespace zyn {
struct EffectReference;
}

/// The stored value, in order.
struct EffectValue {
  uint32_t instance = 0;  ///< packed instance word: 0 until attached to an instance's object
  zyn::Ptr32<const zyn::EffectReference> reference = nullptr;
  uint32_t stopped = 1;  ///< 1 while no effect of this value is known to play
  uint32_t serial = 0;   ///< of the last effect started; 0 before the first
};
static_assert(sizeof(EffectValue) == 16);

/// Where an effect value's initial value keeps its effect reference.
inline constexpr uint32_t kEffectReferenceOffset = 12;

/// The playing test: false while stopped; otherwise true when an active effect of the live
/// list carries the serial, and when none does the value becomes stopped.
bool IsEffectPlaying(EffectValue& value);
/// The serial the next start takes.
uint32_t NextEffectSerial();

/// Waits while the effect of a copy of the value plays.
class NtEffectSequence final : public zyn::ScriptSequence {
 public:
  explicit NtEffectSequence(const EffectValue& value) : value_(value) {}
  const char* GetTypeName() const override { return "NtEffectSequence"; }
  bool IsPending() const override;
  void Stop() override { active_ = false; }
  void Update(float) override {}

 private:
  bool active_ = true;
  mutable EffectValue value_;
};

class EffectNativeType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t*) override {}
  void Assign(uint8_t* destination, const uint8_t* source) override;
  /// An instance's object gives the value its instance; any other holder leaves it none.
  void Attach(uint8_t* value, zyn::ScriptObject* owner, const zyn::MethodRecord* method) override;
};

/// Natives 0 to 6.
std::span<const zyn::BuiltNative> EffectNatives();
