#pragma once
// What binding a portable object to the players asks of the portable family: whether its
// checkpoint lock lets it be bound, the owner message it is sent, its reset, and the script's
// notice of a new owner. The least one finds every portable available and does nothing else.
// Tests put a fake in force.
//
//   zyn::PortableOwners& owners = zyn::GetPortableOwners();
//   if (owners.IsAvailable(portable)) owners.Reset(portable, value, 0);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PortableOwners {
 public:
  virtual ~PortableOwners() = default;
  /// False while the portable's lock holds it past the checkpoint's counter.
  virtual bool IsAvailable(Instance& portable) = 0;
  /// Tells the portable the player owns it, with the value and the message's flag.
  virtual void SendOwnerMessage(Instance& portable, Instance& player, uint8_t value, uint32_t flag) = 0;
  /// Resets the portable with the value and the mode.
  virtual void Reset(Instance& portable, uint8_t value, uint32_t mode) = 0;
  /// Tells the portable's script the player owns it, with the value.
  virtual void NotifyScriptOfOwner(Instance& portable, Instance& player, uint8_t value) = 0;
};

class LeastPortableOwners final : public PortableOwners {
 public:
  bool IsAvailable(Instance&) override { return true; }
  void SendOwnerMessage(Instance&, Instance&, uint8_t, uint32_t) override {}
  void Reset(Instance&, uint8_t, uint32_t) override {}
  void NotifyScriptOfOwner(Instance&, Instance&, uint8_t) override {}
};

ServiceSlot<PortableOwners>& PortableOwnersSlot();
inline PortableOwners& GetPortableOwners() { return PortableOwnersSlot().Get(); }

}  // namespace zyn
