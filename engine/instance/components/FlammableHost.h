#pragma once
// What a burning instance needs from the subsystems around it: its model's part counts, its
// cloth, effects, its drawable's shader parameters and events on it. The owners install
// theirs; the least host knows no model parts (so nothing ignites), draws and plays nothing,
// and sends events through the event manager when there is one.
//
//   zyn::FlammableHost& host = zyn::FlammableHostSlot().Get();

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class FlammableHost {
 public:
  /// Lane mask of the w lane.
  static constexpr uint32_t kLaneW = 0x8;

  virtual ~FlammableHost() = default;
  /// The part count of the instance's current model record.
  virtual uint32_t ModelPartCount(Instance& owner) = 0;
  /// The count of the current model's fire-part table; false when it has none.
  virtual bool FirePartCount(Instance& owner, uint32_t& count) = 0;
  /// Tells the instance's cloth component to burn.
  virtual void BurnCloth(Instance& owner, uint32_t argument) = 0;
  /// Starts an effect on the instance with a spawn value.
  virtual void StartEffect(Instance& owner, uint32_t effectId, uint32_t spawnValue) = 0;
  /// Hands parameter vectors to the instance's drawable from index `first`, lanes of `mask`.
  virtual void SetDrawableParams(Instance& owner, uint32_t first, const Vector3* vectors, uint32_t count,
                                 uint32_t mask) = 0;
  /// Sends an event to the instance with an argument.
  virtual void SendEvent(Instance& owner, EventId id, uintptr_t argument) = 0;
};

/// The host in force.
ServiceSlot<FlammableHost>& FlammableHostSlot();

/// Starts the burning of the owner's cloth: the cloth code installs it with its component
/// array, and the hosts' BurnCloth hands on to it (nothing while none is installed).
using ClothBurnStarter = void (*)(Instance& owner, uint32_t argument);
void SetClothBurnStarter(ClothBurnStarter starter);
void StartClothBurning(Instance& owner, uint32_t argument);

}  // namespace zyn
