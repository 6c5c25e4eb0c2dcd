#pragma once
// What the player's riding conditions read of the vehicle she rides and of the vehicle input:
// the vehicle's record (its kind, state, flags, values and mode), the bike's idle variant,
// the vehicle checks, and the four vehicle input bytes. The game's reads follow her ride link
// (RiddenVehicleReads, game/player/handlers/locomotion/VehicleRiding.h): she rides nothing without one.
//
//   zyn::RiddenVehicleRecord vehicle;
//   if (zyn::GetPlayerVehicleReads().RiddenVehicle(*owner, &vehicle) && vehicle.kindOne) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The record of the ridden vehicle as the conditions read it.
struct RiddenVehicleRecord {
  /// Its object data's kind word is 1: it carries the vehicle and bike record (flags, mode,
  /// value 3's limit and the idle variant mean something only then).
  bool kindOne = false;
  int32_t state = 0;
  uint32_t flags = 0;
  float values[4] = {};  ///< vehicle values 1 to 4
  float value3Limit = 0.0f;
  int32_t mode = 0;
};

class PlayerVehicleReads {
 public:
  virtual ~PlayerVehicleReads() = default;
  /// The record of the vehicle the player rides; false (out unchanged) when she rides none.
  virtual bool RiddenVehicle(Instance& player, RiddenVehicleRecord* out) = 0;
  /// The ridden bike's idle-variant test of `n`.
  virtual bool IsBikeIdleVariantCondition(Instance& player, int32_t n) = 0;
  /// The vehicle check taking an argument, and the mode check.
  virtual bool VehicleCheck(Instance& player, int32_t argument) = 0;
  virtual bool VehicleModeCheck(Instance& player) = 0;
  /// Vehicle input byte 0 to 3 of the global table.
  virtual uint8_t InputByte(uint32_t n) = 0;
};

ServiceSlot<PlayerVehicleReads>& PlayerVehicleReadsSlot();
/// The reads in force; never null.
inline PlayerVehicleReads& GetPlayerVehicleReads() { return PlayerVehicleReadsSlot().Get(); }

}  // namespace zyn
