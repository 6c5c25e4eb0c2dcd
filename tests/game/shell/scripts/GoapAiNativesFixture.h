#pragma once
// An NPC at the origin with an AI controller and a script object bound to its instance, on
// which the tests call the goal-driven AI's natives by position.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/shell/scripts/natives/GoapAiNatives.h"
#include "tests/engine/script/types/LoadedScriptTypes.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/controller/PackedController.h"
#include "tests/game/shell/scripts/NativeWords.h"

namespace test {

inline constexpr uint32_t kBoundTypeId = 7811;

inline zyn::NativeThunk GoapAiNative(uint16_t position) {
  for (const zyn::BuiltNative& native : GoapAiNatives())
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no native " << position;
  return nullptr;
}

/// An NPC at the origin with an AI controller, and a script object bound to its instance.
class GoapAiNativesTest : public ScriptTypeTest {
 protected:
  GoapAiNativesTest() {
    AiControllerComponentArray().Construct("AiControllerComponentArray");
    types.emplace(Assemble("type aibound " + std::to_string(kBoundTypeId) +
                           "\n  package gpk \"test/goapai\"\n  membersize 4\nend\n"));
    npc = world.Spawn(10, {0.0f, 0.0f, 0.0f, 0.0f});
    const zyn::InstanceHandle& handle = npc->instance->handle;
    ai = CreateAiControllerComponent(handle.slotIndex, handle.uniqueId, &brain.Data());
    RefreshAiControllerNpcs();
    auto* made = new zyn::NsInstance(types->Find(kBoundTypeId));
    held.emplace_back(made);
    made->BindInstance(npc->instance);
    bound = made;
    ai->Agent()->SetCurrentParams(&current);
  }
  ~GoapAiNativesTest() override {
    for (void* block : blocks) zyn::ScriptFree(block);
    held.clear();
    AiControllerComponentArray().RemoveAll();
    types.reset();
  }
  /// A value of words in the game heap, as script values lie; its address word.
  uint32_t Value(std::vector<uint32_t> words) {
    auto* block = static_cast<uint32_t*>(zyn::ScriptAlloc(words.size() * sizeof(uint32_t) + 16));
    std::memcpy(block, words.data(), words.size() * sizeof(uint32_t));
    blocks.push_back(block);
    return zyn::Ptr32<uint32_t>(block).Word();
  }
  uint32_t Position(float x, float y, float z) { return Value({FloatWord(x), FloatWord(y), FloatWord(z), 0}); }
  /// The first result word of native `position`, called on `self` (the bound object by default).
  uint32_t Call(uint16_t position, std::vector<uint32_t> arguments = {}) { return CallOn(bound, position, arguments); }
  uint32_t CallOn(void* self, uint16_t position, std::vector<uint32_t> arguments) {
    std::memset(result, 0xCD, sizeof result);
    result[0] = 0xDEAD;
    GoapAiNative(position)(self, static_cast<uint32_t>(arguments.size()), arguments.data(), result);
    return result[0];
  }
  float Result(int i) const { return WordFloat(result[i]); }
  /// A bool result: its one byte.
  uint32_t Truth(uint16_t position, std::vector<uint32_t> arguments) { return Call(position, arguments) & 0xFFu; }
  static uint32_t Slot(int32_t index) { return static_cast<uint32_t>(index); }

  test::NpcWorld world;
  const PackedController brain{"goap-keys 1 int truth\n"};
  std::optional<::test::LoadedScriptTypes> types;
  std::vector<zyn::GCObjectRef> held;
  std::vector<void*> blocks;
  NpcComponent* npc = nullptr;
  AiControllerComponent* ai = nullptr;
  zyn::NsInstance* bound = nullptr;
  GoapActionParams current{};
  uint32_t result[4] = {};
};

}  // namespace test
