#pragma once
// What the script component needs from the game around it: the game's default script class
// and section, the script section an instance's object data names, the binding of a native
// object to its instance, the instance system's two notifications of a new script object
// and the event through which the script side lets go of an instance. The least services
// name no defaults and do nothing; the game's settings, the native object bases and the
// game-object natives install theirs.
//
//   zyn::ScopedService<zyn::ScriptComponentServices> use(zyn::ScriptComponentServicesSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class ScriptObject;

class ScriptComponentServices {
 public:
  /// A script class named by its package and name symbols (0: none).
  struct ClassName {
    uint16_t package = 0;
    uint16_t name = 0;
  };

  virtual ~ScriptComponentServices() = default;
  /// The game's default script section for instances (0: none).
  virtual uint32_t DefaultScriptSection() = 0;
  /// The game's default instance class.
  virtual ClassName DefaultInstanceClass() = 0;
  /// The script section the instance's object data names (0: none).
  virtual uint32_t ObjectDataScriptSection(const Instance& instance) = 0;
  /// Binds the object's native side to the instance (null: unbinds it).
  virtual void BindInstance(ScriptObject& object, Instance* instance) = 0;
  /// The instance system's notifications of the instance's new, started script object.
  virtual void ScriptObjectBound(Instance& instance) = 0;
  virtual void ScriptObjectStarted(Instance& instance) = 0;
  /// Raises the object's event through which scripts let go of its instance.
  virtual void ReleaseInstanceEvent(ScriptObject& object) = 0;
};

class LeastScriptComponentServices final : public ScriptComponentServices {
 public:
  uint32_t DefaultScriptSection() override { return 0; }
  ClassName DefaultInstanceClass() override { return {}; }
  uint32_t ObjectDataScriptSection(const Instance&) override { return 0; }
  /// Instance-family native objects keep the instance's handle.
  void BindInstance(ScriptObject& object, Instance* instance) override;
  void ScriptObjectBound(Instance&) override {}
  void ScriptObjectStarted(Instance&) override {}
  /// Method 65 of the instance base.
  void ReleaseInstanceEvent(ScriptObject& object) override;
};

ServiceSlot<ScriptComponentServices>& ScriptComponentServicesSlot();
inline ScriptComponentServices& GetScriptComponentServices() { return ScriptComponentServicesSlot().Get(); }

}  // namespace zyn
