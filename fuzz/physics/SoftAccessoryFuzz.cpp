// An object's soft accessory records through the game's load path (fuzz/ObjectFileLoad.h):
// the object check refuses counts above 255 and records outside the section; what it accepts
// gets the records' sections and objects as the game would fill them (each record's further
// word says which: bit 0 a section use, bit 1 an object, bit 2 a shared record kept), then an
// instance's component is made and destroyed and the object unloads. A fatal error is an
// expected answer to a broken object; a crash, a read or write outside a section or a hang is
// a finding.
//
// Input: the object's section file. Seeds: an object with three records, the middle pinned.
//   cmake --build build/fuzz --target fuzz_soft_accessory
//   VALLORN_FUZZ_SEEDS=/tmp/corpus-soft build/fuzz/fuzz/fuzz_soft_accessory -runs=0 /tmp/corpus-soft
//   build/fuzz/fuzz/fuzz_soft_accessory -max_total_time=120 -timeout=10 -detect_leaks=0 /tmp/corpus-soft

#include <cstdint>
#include <cstdlib>

#include "engine/instance/Instance.h"
#include "engine/instance/objects/SoftAccessoryRecords.h"
#include "fuzz/ObjectFileLoad.h"
#include "game/physics/SoftAccessoryComponent.h"
#include "tools/packer/archives/ObjectFileWriter.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace {

constexpr uint32_t kHoldsSection = 0x1;
constexpr uint32_t kHoldsObject = 0x2;
constexpr uint32_t kKeepsShared = 0x4;

// The accessory objects' releases, in static storage so their address fits a data word.
class CountingAccessory final : public zyn::SoftAccessoryObject {
 public:
  void Release() override { ++releases; }
  uint64_t releases = 0;
};
CountingAccessory g_accessory;
zyn::SharedAccessoryRecord g_shared;

std::vector<uint8_t> CrateWithAccessories() {
  packer::ObjectContents crate{.objectId = 1};
  crate.softAccessories = {{false, kHoldsSection | kHoldsObject | kKeepsShared}, {true, kHoldsSection}, {false, kHoldsSection}};
  return packer::WriteSectionFile(packer::ObjectSectionFile(crate));
}

// The file the records' sections are uses of: loaded once, never released.
zyn::ResolveObject* CapeFile(fuzz::ObjectFileLoad& objects) {
  static zyn::ResolveObject* cape = [&objects] {
    packer::SectionFileContents contents;
    packer::SectionFileSection& section = contents.sections.emplace_back();
    section.type = 0;
    section.id = 0xCA9E;
    section.data = {1, 2, 3, 4};
    objects.harness.files.Add("data\\cape.drm", packer::WriteSectionFile(contents));
    zyn::ResolveRequest request{.path = "data\\cape.drm"};
    return zyn::ResolveLoad(request);
  }();
  return cape;
}

void UseAccessories(zyn::ObjectRecord& record, zyn::ResolveObject* cape) {
  static zyn::Instance instance;  // lives as long as the process: its extensions are kept in it
  zyn::ObjectData& facts = record.facts;
  for (uint32_t i = 0; i < facts.softAccessoryCount; ++i) {
    zyn::SoftAccessoryRecord& accessory = facts.softAccessories[i];
    if ((accessory.further & kHoldsSection) != 0) accessory.section = zyn::ResolveAddUse(&cape);
    if ((accessory.further & kHoldsObject) != 0) accessory.object = &g_accessory;
  }
  instance.objectData = &facts;
  zyn::CreateSoftAccessoryComponent(instance);
  if (zyn::SoftAccessoryComponent* component = zyn::GetSoftAccessoryComponent(instance)) {
    for (uint32_t i = 0; i < facts.softAccessoryCount; ++i) {
      if ((facts.softAccessories[i].further & kKeepsShared) != 0) component->KeepAccessory(g_shared);
    }
  }
  zyn::DestroySoftAccessoryComponent(instance);
  instance.objectData = nullptr;
  // Pinned sections are the game's to keep: give their uses back before the object goes.
  for (uint32_t i = 0; i < facts.softAccessoryCount; ++i) {
    zyn::SoftAccessoryRecord& accessory = facts.softAccessories[i];
    if (accessory.pinned == 0 || accessory.section == nullptr) continue;
    zyn::ResolveObject* held = accessory.section.Get();
    zyn::ResolveRelease(&held);
    accessory.section = nullptr;
  }
  if (g_shared.useCount != 0) abort();  // every use kept was given back
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) fuzz::WriteSeed(folder, "soft-accessories", CrateWithAccessories());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ObjectFileLoad objects;
  zyn::ResolveObject* cape = CapeFile(objects);
  objects.Run(data, size, [cape](zyn::ObjectRecord& record) { UseAccessories(record, cape); });
  return 0;
}
