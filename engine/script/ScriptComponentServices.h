#pragma once
// What the script component needs from the game around it: the instance base class its
// classes must derive from, the game's default script section and default instance class,
// and the instance system's notification of an instance's new, started script object. The
// least services name the instance base by its script type's name and no defaults, and
// notify nobody; the game installs its settings.
//
//   zyn::ScopedService<zyn::ScriptComponentServices> use(zyn::ScriptComponentServicesSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class ScriptComponentServices {
 public:
  /// A script class named by its package and name symbols (0: none).
  struct ClassName {
    uint16_t package = 0;
    uint16_t name = 0;
  };

  virtual ~ScriptComponentServices() = default;
  /// The name symbol of the class every instance class derives from (0: no check).
  virtual uint16_t InstanceBaseClass() = 0;
  /// The game's default script section for instances (0: none).
  virtual uint32_t DefaultScriptSection() = 0;
  /// The game's default instance class.
  virtual ClassName DefaultInstanceClass() = 0;
  /// The instance system's notification of the instance's new, started script object.
  virtual void ScriptObjectStarted(Instance& instance) = 0;
};

/// The name symbol of the native instance base's script type ("instance"), interned once.
uint16_t InstanceBaseTypeSymbol();

class LeastScriptComponentServices final : public ScriptComponentServices {
 public:
  uint16_t InstanceBaseClass() override { return InstanceBaseTypeSymbol(); }
  uint32_t DefaultScriptSection() override { return 0; }
  ClassName DefaultInstanceClass() override { return {}; }
  void ScriptObjectStarted(Instance&) override {}
};

ServiceSlot<ScriptComponentServices>& ScriptComponentServicesSlot();
inline ScriptComponentServices& GetScriptComponentServices() { return ScriptComponentServicesSlot().Get(); }

}  // namespace zyn
