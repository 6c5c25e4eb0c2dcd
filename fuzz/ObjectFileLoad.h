#pragma once
// Object section files loaded as the game loads them: relocated by the section loader, then
// built by the object table's handler with every load-time check the game installs (component
// definitions, collide definitions and their geometries, animation graphs and the animation
// sections of the object's clips). What a fatal error left half built is forgotten before the
// next input.
//
//   static fuzz::ObjectFileLoad objects;
//   objects.Run(data, size, [](zyn::ObjectRecord& record) { ... });   // each object built

#include <cstdint>
#include <string>
#include <vector>

#include "engine/instance/objects/ObjectTable.h"
#include "fuzz/files/SectionFileHarness.h"

namespace fuzz {

class ObjectFileLoad {
 public:
  ObjectFileLoad();

  /// Loads the file; `use` sees every object it left resident, then the file is released.
  template <typename Use>
  void Run(const uint8_t* data, size_t size, Use&& use) {
    zyn::ResolveObject* file = harness.Load("object", data, size);
    if (file != nullptr) {
      for (zyn::ObjectRecord* record : ResidentRecords()) harness.Survives([&] { use(*record); });
    }
    harness.Release(file);
    ForgetLeftovers();
  }

  SectionFileHarness harness;

 private:
  static std::vector<zyn::ObjectRecord*> ResidentRecords();
  // Records a fatal error left behind: their blocks are freed and the records erased.
  static void ForgetLeftovers();
};

/// Writes the sample objects (data/objects/NAME.object.txt, converted) whose names are listed.
void WriteSampleObjectSeeds(const char* folder, const std::vector<std::string>& names);

}  // namespace fuzz
