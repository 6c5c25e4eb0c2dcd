// A fuzzed dynamic-markup save: the input is the stream a line's LoadState reads (the active
// flag, the end relative to its owner and the attached object's intro id). What was read is
// saved again, sized first, and read back into a second line: both must agree on whether the
// line is active and what it is attached to.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StateStreams.h"
#include "game/components/DynamicMarkupComponent.h"

namespace {

// An owner at an odd place and a possible attachment with intro id 7.
struct World {
  World() {
    zyn::InitInstanceArray();
    zyn::ConstructInstanceComponentTables();
    zyn::InitEventSystem();
    zyn::DynamicMarkupComponentArray().Construct("DynamicMarkupComponentArray");
    for (uint32_t id : {100u, 7u}) {
      zyn::Instance* instance = zyn::AllocateInstance();
      instance->uniqueId = id;
      instance->position = {123.0f, -45.0f, 6.0f, 1.0f};
      zyn::InsertUniqueId(*instance);
      instances.push_back(instance);
    }
  }
  std::vector<zyn::Instance*> instances;
};

const zyn::DynamicMarkupData kData = {};
constexpr float kFrameTime = 1.0f / 30.0f;

zyn::DynamicMarkupComponent* Line(zyn::Instance& owner) {
  return zyn::CreateDynamicMarkupComponent(owner.handle.slotIndex, owner.handle.uniqueId, &owner, &kData);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size > 256) return 0;
  zyn::Instance& owner = *world.instances[0];
  zyn::DynamicMarkupComponent* loaded = Line(owner);
  zyn::StateReader reader(data, static_cast<uint32_t>(size));
  loaded->LoadState(reader);
  zyn::StateWriter sizing(nullptr, 0);
  loaded->SaveState(sizing);
  std::vector<uint8_t> bytes(sizing.Length());
  zyn::StateWriter writer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  loaded->SaveState(writer);
  if (writer.Failed()) std::abort();
  const uint8_t active = loaded->active;
  const zyn::InstanceHandle attached = loaded->attached;
  zyn::RemoveDynamicMarkupComponent(owner.handle.slotIndex);
  zyn::DynamicMarkupComponent* again = Line(owner);
  zyn::StateReader back(bytes.data(), static_cast<uint32_t>(bytes.size()));
  again->LoadState(back);
  if (again->active != active || !(again->attached == attached)) std::abort();
  zyn::RemoveDynamicMarkupComponent(owner.handle.slotIndex);
  // The game's frame takes the events' queued releases; an input is one frame.
  zyn::UpdateEventSystem(kFrameTime, 0.0f);
  return 0;
}
