#pragma once
// What the camera natives' tests share: instances with script objects of the instance base,
// camera components with a dummy default camera (their data written by the packer's writer),
// values in script memory, and a native called by position through its type's list.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/CameraStack.h"
#include "engine/camera/HandOver.h"
#include "engine/core/Ptr32.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptObject.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/CameraDataWriter.h"

namespace test {

/// The row of a native class in the type table.
inline uint32_t NativeRow(const char* className) {
  const auto rows = zyn::NativeTypeRows();
  for (uint32_t row = 0; row < rows.size(); ++row)
    if (strcmp(rows[row].className, className) == 0) return row;
  return 0;
}

class CameraNativesTest : public ScriptTypeTest {
 protected:
  static constexpr const char* kTypes = R"(
type corebase 7931
  package core "code/game/script/core/core"
end
type gamebase 7932
  package game "code/game/script/game/game"
  base 7931
end
type instance 7933
  package game "code/game/script/game/game"
  base 7932
end
)";

  CameraNativesTest() {
    zyn::RegisterNativeScriptTypes();
    types_.emplace(Assemble(kTypes));
    zyn::CameraComponentArray::Get().Clear();
  }
  ~CameraNativesTest() override {
    zyn::CameraComponentArray::Get().Clear();
    for (uint8_t* value : values_) zyn::ScriptFree(value);
    held_.clear();
    types_.reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
  }

  /// The word of a new instance object bound to the instance.
  uint32_t ObjectWord(zyn::Instance* instance) {
    held_.emplace_back(types_->Find(7933)->CreateObject());
    auto* object = static_cast<zyn::ScriptObject*>(held_.back().Get());
    dynamic_cast<zyn::NsInstance*>(object)->BindInstance(instance);
    return zyn::Ptr32<zyn::ScriptObject>(object).Word();
  }
  /// A camera component for the instance whose default camera is a dummy one.
  zyn::CameraComponent* Component(zyn::Instance& owner) {
    packer::CameraDataSource source;
    source.kind = zyn::kCameraKindDummy;
    data_.push_back(packer::WriteCameraData(source));
    return zyn::CameraComponentArray::Get().RegisterCameraData(
        owner.handle, reinterpret_cast<const zyn::CameraDataHeader*>(data_.back().data()));
  }
  /// Pushes the controller (owned by the entry from now on) on a layer of the component.
  static void Push(zyn::CameraComponent& component, int32_t layer, zyn::ICameraController* controller) {
    zyn::HandOverOptions options;
    options.time = 0.0f;
    zyn::HandOverResult result;
    component.Layer(layer).Push(zyn::CameraStackEntry::Owning(controller, 0, component.baseState), options, &result);
  }
  /// Zeroed script memory for a value, freed at the end.
  uint8_t* Value(uint32_t size) {
    auto* value = static_cast<uint8_t*>(zyn::ScriptAlloc(size));
    memset(value, 0, size);
    values_.push_back(value);
    return value;
  }
  static uint32_t Address(const void* value) { return zyn::Ptr32<const void>(value).Word(); }
  /// Calls the native at the position of the list; the result holder starts as 0x7EAD.
  static uint32_t Call(std::span<const zyn::BuiltNative> natives, uint32_t position, void* self,
                       std::vector<uint32_t> arguments = {}) {
    uint32_t result[4] = {0x7EAD, 0x7EAD, 0x7EAD, 0x7EAD};
    for (const zyn::BuiltNative& native : natives)
      if (native.position == position)
        native.thunk(self, static_cast<uint32_t>(arguments.size()), arguments.data(), result);
    return result[0];
  }

  InstanceWorld world_;
  std::optional<LoadedScriptTypes> types_;
  std::vector<zyn::GCObjectRef> held_;
  std::vector<uint8_t*> values_;
  std::vector<std::vector<uint8_t>> data_;
};

}  // namespace test
