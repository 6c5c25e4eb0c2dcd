#pragma once
// The script layer until the script system is built: it notes what it was asked to
// create.

#include "engine/script/ScriptLayer.h"

namespace zyn {

class LeastScriptLayer final : public ScriptLayer {
 public:
  void CreateSingletons() override { created_.singletons = 1; }
  void CreateLayerList() override { created_.layerList = 1; }
  void RegisterNativeScriptTypes() override { created_.nativeTypes = 1; }
  void CreateGlobalObjectList() override { created_.globalObjectList = 1; }
  void CreateGeneralBankScriptObject(const uint8_t* generalBank, uint32_t) override {
    created_.generalBankObject = generalBank != nullptr ? 1 : 0;
  }

 private:
  // What the layer was asked to create (1 once done).
  struct Created {
    uint8_t singletons = 0;
    uint8_t layerList = 0;
    uint8_t nativeTypes = 0;
    uint8_t globalObjectList = 0;
    uint8_t generalBankObject = 0;
  } created_;
};

}  // namespace zyn
