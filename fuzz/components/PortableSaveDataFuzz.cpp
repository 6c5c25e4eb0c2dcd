// Family 50's saved control data ("evControlSaveData") over any bytes, sent to a portable
// crate with a selection list as a checkpoint restore sends them, then the crate's frame and
// messages that read what it restored (its selection, flags and attach bone).

#include <cstdint>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "game/components/families/portable/PortableCarry.h"

namespace {

constexpr uint32_t kChooseSelection = 0xDC045FA7;
constexpr uint32_t kDrop = 0x293EC205;
constexpr size_t kMaxInput = 4096;

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  zyn::InitEventSystem();
  zyn::InitInstanceArray();
  zyn::ConstructInstanceComponentTables();
  zyn::InstallPortableRules();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  SetUpOnce();
  zyn::Instance* crate = zyn::AllocateInstance();
  crate->uniqueId = 77;
  zyn::InsertUniqueId(*crate);
  zyn::CreateObjectComponent(*crate)->handlers.message = [](zyn::Instance* instance, uint32_t id, const void* bytes) {
    if (zyn::PortableComponent* component = zyn::FindPortableComponent(instance))
      zyn::HandlePortableMessage(*component, {id, reinterpret_cast<uintptr_t>(bytes)});
  };
  zyn::PortableComponent* portable = zyn::CreatePortableComponent(*crate, nullptr);
  if (portable != nullptr) {
    const uint32_t list[6] = {1, 0, 0, 2, 0, 0};
    portable->selectionList = reinterpret_cast<const uint8_t*>(list);
    portable->selectionCount = 2;
    // As a checkpoint restore sends them: the bytes as the message's payload (the event
    // manager's copy, their count known to it), delivered through the crate's message routine.
    zyn::ApplySavedData(*crate, data, static_cast<uint32_t>(size), nullptr, 0);
    zyn::HandlePortableMessage(*portable, {kChooseSelection, size});
    zyn::HandlePortableMessage(*portable, {kDrop, 0});
    zyn::UpdatePortable(*portable);
    portable->selectionList = nullptr;
    portable->selectionCount = 0;
    zyn::RemovePortableComponent(*crate);
  }
  zyn::UpdateEventSystem(0.0f, 0.0f);  // the payload copies go back to their pools
  zyn::ConstructInstanceComponentTables();
  zyn::FreeAllInstances();
  return 0;
}
