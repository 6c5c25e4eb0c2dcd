#pragma once
// What the script-type tests share: assembling sources with names interned at run time (and
// held until the test ends), recording native descriptors registered for the test's life,
// and a collector left as the test found it.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/symbols/Symbol.h"
#include "engine/instance/Instance.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/types/ScriptRegistry.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tools/packer/script/ScriptAssembler.h"

namespace test {

/// The assembler text of an event handler method (state-handler row `row`) that adds
/// `amount` to the int member at offset 4.
inline std::string CountingHandler(const std::string& name, int row, int amount) {
  return "  method " + name + " handler " + std::to_string(row) + R"(
    member.addr 4
    member.w 4
    int )" + std::to_string(amount) + R"(
    iadd
    store.w
    ret
  endmethod
)";
}

/// Instances given script objects of loaded classes for a test. The objects are held here, not
/// by the components; `Release` (before the collector's last pass, while the types live) takes
/// them off their instances, removes the components and lets the objects go.
class ScriptedInstances {
 public:
  /// A script object of the class, held by the instance's script component.
  zyn::ScriptObject* Attach(zyn::Instance& instance, zyn::ScriptType& type) {
    held_.emplace_back(type.CreateObject());
    auto* object = static_cast<zyn::ScriptObject*>(held_.back().Get());
    object->InitMembers();
    zyn::ScriptComponent* component = zyn::AddScriptComponent(instance.handle.slotIndex, instance.handle.uniqueId);
    EXPECT_NE(component, nullptr);
    if (component != nullptr) component->object = zyn::GCObjectRef(object);
    instances_.push_back(&instance);
    return object;
  }
  void Release() {
    for (zyn::Instance* instance : instances_) {
      zyn::GetScriptComponent(*instance)->object = zyn::GCObjectRef();
      zyn::RemoveScriptComponent(instance->handle.slotIndex);
    }
    instances_.clear();
    held_.clear();
  }
  /// The int member at offset 4, where the counting handlers add.
  static int32_t Heard(const zyn::ScriptObject* object) {
    int32_t heard = 0;
    std::memcpy(&heard, object->Members() + 4, sizeof heard);
    return heard;
  }

 private:
  std::vector<zyn::GCObjectRef> held_;
  std::vector<zyn::Instance*> instances_;
};

/// A native descriptor that records what is asked of it; values are one word.
class RecordingNative final : public zyn::NativeScriptType {
 public:
  RecordingNative(const char* path, const char* name, bool valueType, uint32_t valueSize, std::vector<std::string>* log)
      : NativeScriptType(path, name, valueType, true, valueSize, 4), log_(log) {}

  bool Bind(zyn::ScriptType* type) override {
    log_->push_back(std::string("bind ") + TypeName());
    NativeScriptType::Bind(type);
    BindNative(0, &Thunk);
    return true;
  }
  void Construct(uint8_t* value, const void* initial) override {
    log_->push_back("construct");
    uint32_t word = 0;
    if (initial != nullptr) memcpy(&word, initial, 4);
    memcpy(value, &word, 4);
  }
  void Destroy(uint8_t*) override { log_->push_back("destroy"); }
  void Attach(uint8_t*, zyn::ScriptObject* owner, const zyn::MethodRecord*) override {
    log_->push_back(owner != nullptr ? "attach" : "attach nobody");
  }
  uint32_t GetValueSize() const override { return ValueSize(); }
  static void Thunk(void*, uint32_t, const uint32_t*, void*) {}

 private:
  std::vector<std::string>* log_;
};

/// A native type whose script class has one native method, bound at `position`.
class OneNativeType final : public zyn::NativeScriptType {
 public:
  OneNativeType(const char* package, const char* name, uint32_t position, zyn::NativeThunk thunk)
      : NativeScriptType(package, name, false, false, 0, 0), position_(position), thunk_(thunk) {}
  bool Bind(zyn::ScriptType* type) override {
    NativeScriptType::Bind(type);
    BindNative(position_, thunk_);
    return true;
  }

 private:
  uint32_t position_;
  zyn::NativeThunk thunk_;
};

/// Registers a descriptor for its lifetime.
class ScopedNative {
 public:
  explicit ScopedNative(zyn::NativeScriptType* descriptor)
      : descriptor_(descriptor), path_(descriptor->PackagePath()), name_(descriptor->TypeName()) {
    zyn::GetScriptRegistry().RegisterNativeType(descriptor);
  }
  /// Unregisters whatever is registered under the descriptor's names by then.
  ~ScopedNative() { zyn::GetScriptRegistry().UnregisterNativeType(path_, name_); }
  ScopedNative(const ScopedNative&) = delete;
  ScopedNative& operator=(const ScopedNative&) = delete;
  zyn::NativeScriptType* Get() const { return descriptor_; }

 private:
  zyn::NativeScriptType* descriptor_;
  const char* path_;
  const char* name_;
};

class ScriptTypeTest : public ::testing::Test {
 protected:
  ScriptTypeTest() {
    gc.FullCollect();
    baseline = gc.GetLiveCount();
  }
  ~ScriptTypeTest() override {
    gc.FullCollect();
    EXPECT_EQ(gc.GetLiveCount(), baseline) << "every object made here was collected";
  }

  std::vector<packer::SectionFileSection> Assemble(const std::string& text) {
    std::vector<packer::SectionFileSection> sections;
    std::string error;
    EXPECT_TRUE(packer::AssembleScript(text, "test", symbols, &sections, &error)) << error;
    return sections;
  }
  /// The symbol id of a name, interned and held for the test.
  uint16_t Id(const std::string& name) {
    zyn::Symbol symbol;
    zyn::Symbol::FromName(symbol, name.c_str(), true);
    held.push_back(symbol);
    return symbol.Id();
  }

  zyn::IncrementalCollector& gc = zyn::RealGarbageCollector();
  int32_t baseline = 0;
  std::vector<zyn::Symbol> held;
  packer::ScriptSymbols symbols = [this](const std::string& name, uint16_t* id) {
    *id = Id(name);
    return true;
  };
  std::vector<std::string> log;
};

}  // namespace test
