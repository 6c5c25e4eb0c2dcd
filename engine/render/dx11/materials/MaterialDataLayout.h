#pragma once
// Finds the pass records of a material's data and checks that everything they point at lies
// inside the data: loaded words are addresses, and one that points elsewhere (a damaged file,
// a word no relocation fixed up) must never be followed.
//
//   zyn::MaterialDataLayoutView view;
//   if (!zyn::ReadMaterialDataLayout(data, size, &view)) ...use the default material's data...
//   const zyn::MaterialPassRecord* opaque = view.passes[0];

#include <cstdint>

#include "engine/render/dx11/materials/PCDX11MaterialData.h"

namespace zyn {

struct MaterialDataLayoutView {
  const MaterialDataHeader* header = nullptr;
  /// Null where the pass kind has no record.
  const MaterialPassRecord* passes[kMaterialPassCount] = {};
  /// Null where the record has no secondary record.
  const MaterialSecondaryRecord* secondaries[kMaterialPassCount] = {};
};

/// True when the data is version 19 with the "DtaM" magic.
bool IsMaterialDataSigned(const MaterialDataHeader& header);

/// Fills `view` when the header, every present pass record and, for each, its secondary
/// record, its two binding arrays and its four constant blocks lie wholly inside the `size`
/// bytes at `data`, 4-byte aligned; false otherwise (the view is then left empty).
bool ReadMaterialDataLayout(const void* data, uint32_t size, MaterialDataLayoutView* view);

}  // namespace zyn
