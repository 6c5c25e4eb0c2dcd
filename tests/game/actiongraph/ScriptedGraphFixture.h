#pragma once
// What the script-node tests share: the node harness over a world of instances with the
// event system, a game base whose node methods (start, detach, input, update, deferred)
// count their calls into members, instances given objects of it, and a listener that logs the
// input events instance nodes broadcast.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventMessages.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "game/actiongraph/AGBaseScriptNode.h"
#include "game/actiongraph/AGInstanceNodes.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace scripted {

/// Section ids of the fixture's script types.
inline constexpr uint32_t kCoreBaseType = 8101;
inline constexpr uint32_t kGameBaseType = 8102;
inline constexpr uint32_t kNodeBaseType = 8103;

/// Member offsets where the node methods count: start, detach, input, update, deferred.
inline constexpr uint32_t kCountOffsets[] = {4, 8, 12, 16, 20};

/// The game base: methods 0..54 do nothing, 55..59 count into their members.
inline std::string GameBaseTypes() {
  std::string text = R"(
type corebase 8101
  package core "code/game/script/core/core"
end
type gamebase 8102
  package game "code/game/script/game/game"
  base 8101
  membersize 24
  member int started 4
  member int detached 8
  member int input 12
  member int updated 16
  member int deferred 20
  handler OnNodeStart
  handler OnNodeDetach
  handler OnNodeInput
  handler OnNodeUpdate
  handler OnNodeDeferred
)";
  for (int k = 0; k < 55; ++k) text += "  method M" + std::to_string(k) + "\n  endmethod\n";
  const char* names[] = {"OnNodeStart", "OnNodeDetach", "OnNodeInput", "OnNodeUpdate", "OnNodeDeferred"};
  for (int row = 0; row < 5; ++row) {
    const std::string at = std::to_string(kCountOffsets[row]);
    text += std::string("  method ") + names[row] + " handler " + std::to_string(row) + " locals 8\n" +
            "    arg int node 4\n    member.addr " + at + "\n    member.w " + at + "\n    int 1\n    iadd\n" +
            "    store.w\n    ret\n  endmethod\n";
  }
  text += R"(end
type actiongraphnode 8103
  package game "code/game/script/game/game"
  base 8102
end
)";
  return text;
}

/// One input event an instance heard.
struct HeardInput {
  uint32_t instance;
  uint8_t input;
  zyn::AGValue value;  ///< kind and words; the string's text copied below
  std::string text;
};

/// Logs the instance-node input events of one instance.
class InputEvents final : public zyn::EventListener {
 public:
  InputEvents(const zyn::Instance& owner, std::vector<HeardInput>* log, const char* event = zyn::kInstanceNodeInputEvent)
      : zyn::EventListener(event, &owner, &Take, 0, 0, kRegistered | kImmediate), id_(owner.uniqueId), log_(log) {}

 private:
  static void Take(zyn::EventListener* listener, zyn::EventId, zyn::Msg* message) {
    auto* self = static_cast<InputEvents*>(listener);
    zyn::AGInstanceInputEvent payload;
    std::memcpy(static_cast<void*>(&payload), message->GetPayload(), sizeof payload);
    HeardInput heard{self->id_, payload.input, payload.value, {}};
    heard.value.string = nullptr;
    if (payload.value.string != nullptr && payload.value.string->Text() != nullptr) heard.text = payload.value.string->Text();
    self->log_->push_back(heard);
  }
  uint32_t id_;
  std::vector<HeardInput>* log_;
};

class ScriptedGraphTest : public test::ScriptTypeTest, public nodetest::NodeHarness {
 protected:
  /// `more`: script types a test adds after the fixture's.
  explicit ScriptedGraphTest(const std::string& more = {}) {
    zyn::InitEventSystem();
    zyn::RegisterNativeScriptTypes();
    types_.emplace(Assemble(GameBaseTypes() + more));
  }
  ~ScriptedGraphTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    runtime.DestroyAllGraphs();
    scripted_.Release();
    types_.reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
  }

  /// A live instance whose script object is an object of the type (the game base by default).
  zyn::ScriptObject* Scripted(zyn::Instance& instance, uint32_t typeId = kGameBaseType) {
    zyn::ScriptType* type = types_->Find(typeId);
    EXPECT_NE(type, nullptr) << "the type links";
    return type != nullptr ? scripted_.Attach(instance, *type) : nullptr;
  }
  /// How often the object's node method (by row: start, detach, input, update, deferred) ran.
  static int32_t Calls(const zyn::ScriptObject* object, int row) {
    int32_t count = 0;
    std::memcpy(&count, object->Members() + kCountOffsets[row], sizeof count);
    return count;
  }

  test::InstanceWorld world;
  std::optional<test::LoadedScriptTypes> types_;
  test::ScriptedInstances scripted_;
};

/// A port of a described node.
inline packer::GraphPortSource Port(const std::string& name, uint32_t code, uint32_t value = 0, bool set = false) {
  packer::GraphPortSource port;
  port.name = name;
  port.value.typeCode = code;
  port.value.value = value;
  port.value.set = set;
  return port;
}

/// A node record with described ports: the tables at the offsets, the counts at theirs.
inline packer::GraphNodeSource Described(int16_t type, nodetest::Record record, uint32_t inputsAt, uint32_t outputsAt,
                                         uint32_t inputCountAt, uint32_t outputCountAt,
                                         std::vector<packer::GraphPortSource> inputs,
                                         std::vector<packer::GraphPortSource> outputs) {
  record.U32(inputCountAt, static_cast<uint32_t>(inputs.size())).U32(outputCountAt, static_cast<uint32_t>(outputs.size()));
  record.Size(inputsAt + 4).Size(outputsAt + 4);
  packer::GraphNodeSource node = nodetest::NodeSource(type, record);
  node.inputPortsAt = static_cast<int32_t>(inputsAt);
  node.outputPortsAt = static_cast<int32_t>(outputsAt);
  node.inputPorts = std::move(inputs);
  node.outputPorts = std::move(outputs);
  return node;
}

/// An instance node (type 91 layout) bound to the id.
inline packer::GraphNodeSource InstanceNode(uint32_t id, std::vector<packer::GraphPortSource> inputs,
                                            std::vector<packer::GraphPortSource> outputs, int16_t type = 91) {
  return Described(type, nodetest::Record().U32(0, id).Size(36), 4, 8, 24, 32, std::move(inputs), std::move(outputs));
}

}  // namespace scripted
