#pragma once
// The advertised object's script methods an advertisement calls: the instance script type
// gives the ids of its advertise-start and advertise-end methods, and each is called with a
// script value holding the player's intro unique id and a heap copy of the advertise entry's
// name, freed after the call. Only an object with a script object is called. The script side
// installs the real service; the least one calls nothing.
//
//   zyn::GetAdvertiseScripts().Call(*object, zyn::AdvertiseScripts::kStart, hero->uniqueId, entry->name);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class AdvertiseScripts {
 public:
  /// Which of the two methods.
  enum Method : uint32_t { kStart, kEnd };

  virtual ~AdvertiseScripts() = default;
  /// Calls the object's advertise method when it has a script object.
  virtual void Call(Instance& object, Method method, uint32_t playerIntroId, const char* entryName) = 0;
};

class LeastAdvertiseScripts final : public AdvertiseScripts {
 public:
  void Call(Instance&, Method, uint32_t, const char*) override {}
};

ServiceSlot<AdvertiseScripts>& AdvertiseScriptsSlot();
/// The service in force; never null.
inline AdvertiseScripts& GetAdvertiseScripts() { return AdvertiseScriptsSlot().Get(); }

}  // namespace zyn
