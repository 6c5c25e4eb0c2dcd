// Family 50's saved control data ("evControlSaveData") over any bytes, handed to a portable
// crate with a selection list as the message's record, then the crate's frame and messages
// that read what it restored (its selection, flags and attach bone).

#include <cstdint>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/PortableComponent.h"
#include "game/components/families/portable/PortableCarry.h"

namespace {

constexpr uint32_t kSaveDataMessage = 0x8DBA43B4;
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
  zyn::CreateObjectComponent(*crate);
  zyn::PortableComponent* portable = zyn::CreatePortableComponent(*crate, nullptr);
  if (portable != nullptr) {
    const uint32_t list[6] = {1, 0, 0, 2, 0, 0};
    portable->selectionList = reinterpret_cast<const uint8_t*>(list);
    portable->selectionCount = 2;
    // The bytes in a buffer of their own size, so a read past them is caught.
    std::vector<uint8_t> copy(data, data + size);
    const zyn::PortableSavedData saved = {static_cast<uint32_t>(size), copy.empty() ? nullptr : copy.data()};
    zyn::HandlePortableMessage(*portable, {kSaveDataMessage, reinterpret_cast<uintptr_t>(&saved)});
    zyn::HandlePortableMessage(*portable, {kChooseSelection, size});
    zyn::HandlePortableMessage(*portable, {kDrop, 0});
    zyn::UpdatePortable(*portable);
    portable->selectionList = nullptr;
    portable->selectionCount = 0;
    zyn::RemovePortableComponent(*crate);
  }
  zyn::ConstructInstanceComponentTables();
  zyn::FreeAllInstances();
  return 0;
}
