#pragma once
// A unit whose AI markers come from unit-source lines, packed as the packer writes them and
// placed as the loader leaves them, optionally filed in a stream-unit slot as loaded (the
// fixture frees the slot again). The markers' own tests, the registry's and the fuzz seed
// use it.
//
//   ::test::AiUnit yard(12, "use-record 0 0 0 1 2\nspot 10 0 0\n");
//   yard.Load(3);
//   zyn::UseRecord* record = zyn::GetUnitUseRecord(0, 12);

#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace test {

inline packer::UnitSource AiUnitSource(int32_t unitId, const std::string& lines) {
  packer::UnitSource unit;
  unit.unitId = unitId;
  std::istringstream text(lines);
  std::string line;
  while (std::getline(text, line)) {
    std::istringstream tokens(line);
    std::string key, problem;
    bool handled = false;
    if (!(tokens >> key)) continue;
    if (!packer::ReadUnitAiLine(key, tokens, &unit.ai, &handled, &problem) || !handled)
      throw std::invalid_argument(line + ": " + problem);
  }
  return unit;
}

inline packer::UnitSource AiUnitSource(int32_t unitId, const std::string& lines,
                                       std::vector<packer::UnitMarkupSource> markups) {
  packer::UnitSource unit = AiUnitSource(unitId, lines);
  unit.markups = std::move(markups);
  return unit;
}

struct AiUnit {
  /// The unit of the AI lines, with the markup records given.
  AiUnit(int32_t id, const std::string& lines, std::vector<packer::UnitMarkupSource> markups = {})
      : AiUnit(AiUnitSource(id, lines, std::move(markups))) {}
  /// The unit of a whole unit source (its AI lines, markups and intros with their birth data).
  explicit AiUnit(const packer::UnitSource& source) : unitId(source.unitId), placed(packer::LayOutUnitData(source)) {
    data = placed.As<zyn::UnitData>(0);
    data->unitId = unitId;
  }
  ~AiUnit() {
    if (slot != nullptr) *slot = zyn::StreamUnit{};
  }
  AiUnit(const AiUnit&) = delete;
  AiUnit& operator=(const AiUnit&) = delete;

  zyn::UnitAiData& Ai() const { return *data->contents->aiData.Get(); }
  /// The unit check's reason, empty when it fits.
  std::string Check() const {
    char reason[160] = {};
    return zyn::CheckUnitData(data, {placed.data(), static_cast<uint32_t>(placed.size())}, reason, sizeof reason)
               ? std::string()
               : std::string(reason);
  }
  zyn::StreamUnit& Load(int slotIndex) {
    slot = &zyn::GetStreamUnits()[slotIndex];
    *slot = zyn::StreamUnit{};
    slot->unitId = unitId;
    slot->state = zyn::StreamUnit::kLoaded;
    slot->unitData = data;
    slot->unitDataSize = static_cast<uint32_t>(placed.size());
    return *slot;
  }

  int32_t unitId;
  PlacedLayout placed;
  zyn::UnitData* data = nullptr;
  zyn::StreamUnit* slot = nullptr;
};

}  // namespace test
