#pragma once
// Object family 59: timed faders show one of several model variants (chosen by their saved
// control data), fade their colour out over the object's lifetime and then leave, or keep only
// their graphics when the variant says so.
//
//   zyn::RegisterFaderFamily();   // birth and removal: FaderInit; each frame: FaderUpdate

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

class Instance;

/// The fader's words of the object's family record.
struct FaderRecord {
  static constexpr size_t kLifetime = 8;       ///< float, seconds
  static constexpr size_t kVariantCount = 12;  ///< u32
  static constexpr size_t kVariants = 16;      ///< the 20-byte variant entries follow
  static constexpr size_t kVariantSize = 20;
  static constexpr size_t kVariantFlags = 16;  ///< u32 of an entry; bit 0 keeps the instance
  static constexpr uint32_t kKeepInstance = 0x1;

  float lifetime = 0.0f;
  std::span<const std::byte> variants;  ///< whole entries only
};

/// Reads the record; false with a reason when it is too short, its lifetime is not a number
/// or below 0, or its variant table runs past the record.
bool ReadFaderRecord(std::span<const std::byte> bytes, FaderRecord* out, const char** why);

class FaderState final : public InstanceUserData {
 public:
  static constexpr uint32_t kInitialFlags = 0x24;

  uint32_t stateFlags = kInitialFlags;
  int32_t variant = 0;
  float elapsed = 0.0f;  ///< seconds
  uint8_t ready = 0;
  uint8_t counted = 0;
};

void FaderInit(Instance* instance, void* frameTiming);
void FaderUpdate(Instance* instance, void* frameTiming);
/// 23: a 4-byte record with the variant index; others: the base query.
uintptr_t FaderQuery(Instance* instance, uint32_t queryId);
uintptr_t FaderMessageHandler(Instance* instance, const StateMessage& message);
/// Faders alive and ended so far (the main job's counts).
uint32_t CountLiveFaders();
uint32_t CountEndedFaders();
/// Registers family 59 with the routines above.
void RegisterFaderFamily();

}  // namespace zyn
