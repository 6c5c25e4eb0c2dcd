#pragma once
// The interact and advertise profiles of instances as scripts switch them: enable or
// disable a named profile, deny an interaction or advertisement in progress. The slot holds
// the interact tables' answer from the start (an unknown profile changes nothing).
//
//   zyn::GetInstanceInteractions().EnableInteractProfile(*door, "open", true);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class InstanceInteractions {
 public:
  virtual ~InstanceInteractions() = default;
  /// Enables or disables the named interact profile; false when the instance has none of
  /// that name.
  virtual bool EnableInteractProfile(Instance& instance, const char* profile, bool enable) = 0;
  /// Enables or disables the named advertise profile.
  virtual void EnableAdvertiseProfile(Instance& instance, const char* profile, bool enable) = 0;
  /// Marks the interaction of `character` with `object` on `profile` as denied.
  virtual void DenyInteract(Instance& character, Instance& object, int32_t profile) = 0;
  /// Marks the advertisement to `character` by `object` on `profile` as denied.
  virtual void DenyAdvertise(Instance& character, Instance& object, int32_t profile) = 0;
};

ServiceSlot<InstanceInteractions>& InstanceInteractionsSlot();
inline InstanceInteractions& GetInstanceInteractions() { return InstanceInteractionsSlot().Get(); }

}  // namespace zyn
