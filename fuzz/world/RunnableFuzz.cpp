// A runnable file's data as the packer lays it out (unit name, start placement, a variable
// list with barred objects, object ids and values, a value list), placed in a low block and
// mutated by (offset, word) pairs as fuzz_unit_data does. The runnable check must refuse what
// does not fit; an accepted runnable is applied, with chapter-replay substitution, to a
// written unit that has lists of its own.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "engine/world/frame/Runnable.h"
#include "engine/world/frame/RunnableServices.h"
#include "fuzz/LowBlock.h"
#include "fuzz/PlacedLayout.h"
#include "tests/support/UnitFixtures.h"
#include "tools/packer/units/RunnableWriter.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace {

class SubstitutingServices final : public zyn::RunnableServices {
 public:
  void SetBool(uint16_t, uint32_t, uint32_t, bool) override {}
  void SetInt(uint16_t, uint32_t, uint32_t, int32_t) override {}
  void SetFloat(uint16_t, uint32_t, uint32_t, float) override {}
  bool SubstitutesObjects() override { return true; }
  uint16_t SubstituteObject(uint16_t objectId) override { return static_cast<uint16_t>(objectId ^ 0x55); }
};

const packer::ByteLayout& RunnableLayout() {
  static const packer::ByteLayout layout = [] {
    packer::RunnableSource start{.unitId = 10, .unitName = "harbour", .startIntroId = 101};
    start.variableList = packer::VariableListSource{
        .barredObjects = {{5, {5, 0, 6}}, {7, {}}},
        .values = {{.name = 1, .kind = 1, .intValue = 3}, {.name = 2, .kind = 2, .floatValue = 1.0f, .owned = true}}};
    start.valueList = std::vector<packer::VariableValueSource>{{.name = 3, .kind = 0, .intValue = 1}};
    return packer::LayOutRunnable(start);
  }();
  return layout;
}

const packer::ByteLayout& UnitLayout() {
  static const packer::ByteLayout layout = packer::LayOutUnitData(test::HarbourUnit());
  return layout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SubstitutingServices services;
  static const bool installed = (zyn::RunnableServicesSlot().Install(services), true);
  (void)installed;
  const packer::ByteLayout& runnableLayout = RunnableLayout();
  const size_t runnableSize = runnableLayout.bytes.size();
  fuzz::LowBlock runnable(runnableLayout.bytes.data(), runnableSize);
  uint8_t* section = runnable.get();
  runnableLayout.FixUpPointers(section);
  fuzz::WriteWordPairs(section, runnableSize, data, size);
  if (zyn::CheckRunnableData(section, static_cast<uint32_t>(runnableSize)) != nullptr) return 0;

  const packer::ByteLayout& unitLayout = UnitLayout();
  fuzz::LowBlock unit(unitLayout.bytes.data(), unitLayout.bytes.size());
  unitLayout.FixUpPointers(unit.get());
  auto* unitData = reinterpret_cast<zyn::UnitData*>(unit.get());
  char reason[160];
  const zyn::SectionSpan span{unit.get(), static_cast<uint32_t>(unitLayout.bytes.size())};
  if (!zyn::CheckUnitData(unitData, span, reason, sizeof reason)) __builtin_trap();  // the written unit fits
  zyn::ApplyRunnableData(reinterpret_cast<const zyn::RunnableData*>(section), static_cast<uint32_t>(runnableSize), *unitData,
                         span.size);
  return 0;
}
