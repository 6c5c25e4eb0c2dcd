// An object's section file as the game loads it (fuzz/ObjectFileLoad.h): the description and
// everything construction reads (models, segment value lists, accessory pairs, the animation
// list, the command list, component definitions, bounds, probes, the data record) must be
// refused or fit the section. A fatal error is an expected answer to a broken object; a
// crash, a read or write outside a section or a hang is a finding.
//
// Input: the section file. Seeds: the packer's sample objects and an object with segment value
// lists, accessory pairs and a command list.

#include <cstdint>
#include <cstdlib>

#include "fuzz/ObjectFileLoad.h"
#include "tools/packer/archives/ObjectFileWriter.h"

namespace {

std::vector<uint8_t> ObjectWithLists() {
  packer::ObjectContents crate{.objectId = 1};
  crate.models.push_back({.boneCount = 6, .keys = {9, 2, 5}});
  crate.animations = {40, 41};
  crate.segmentLists = {{0, {{0.5f, 1, 2}, {0.25f, 4, 9}}}, {3, {}}};
  crate.accessories = {{7, 100}, {8, 200}};
  crate.commands = {0x1000, 1, 2, 0x0000, 3, 0x2000, 4, 5, 6, 0xFFFF};
  crate.record = {1, 2, 3, 4, 5, 6, 7, 8};
  return packer::WriteSectionFile(packer::ObjectSectionFile(crate));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) {
    fuzz::WriteSampleObjectSeeds(folder, {"beacon", "chain", "deer", "fx_weather", "generalbank", "ground", "rope",
                                          "signal", "tower", "veskathandry", "windmill", "GlobalGameFlow"});
    fuzz::WriteSeed(folder, "object-lists", ObjectWithLists());
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ObjectFileLoad objects;
  objects.Run(data, size, [](zyn::ObjectRecord&) {});
  return 0;
}
