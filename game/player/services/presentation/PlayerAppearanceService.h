#pragma once
// What the player asks of the game shell's appearance manager: an appearance entry of the
// instance's object type is applied to it, by index and optional name, with three flags.
// The least appearance side changes nothing.
//
//   zyn::GetPlayerAppearanceService().ApplyAppearance(*hero, 0, nullptr, {0, 0, 1});

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The three flags an appearance is applied with.
struct AppearanceFlags {
  uint8_t first;
  uint8_t second;
  uint8_t third;
};

class PlayerAppearanceService {
 public:
  virtual ~PlayerAppearanceService() = default;
  /// Applies appearance entry `index` (named `name`, null for none) of the instance's object
  /// type to the instance.
  virtual void ApplyAppearance(Instance& instance, int32_t index, const char* name, AppearanceFlags flags) = 0;
};

class LeastPlayerAppearanceService final : public PlayerAppearanceService {
 public:
  void ApplyAppearance(Instance&, int32_t, const char*, AppearanceFlags) override {}
};

ServiceSlot<PlayerAppearanceService>& PlayerAppearanceServiceSlot();
inline PlayerAppearanceService& GetPlayerAppearanceService() { return PlayerAppearanceServiceSlot().Get(); }

}  // namespace zyn
