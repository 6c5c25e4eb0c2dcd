// Cloth burn settings: the 44-byte settings, their row pieces and curve from the input, on a
// model of two sheets; what the check accepts burns through the component: ignition (at a
// point or drawn), then frames and burn updates of the input's lengths.
//
// Input: the 44-byte settings, 4 row bytes, the curve's point count byte and points, then the
// operations of the run (a byte and a float each).
#include <cstdint>
#include <cstring>

#include "fuzz/physics/ClothFuzz.h"
#include "game/physics/cloth/ClothDefs.h"
#include "tools/packer/objects/physics/ClothDefWriter.h"

namespace {

constexpr size_t kArena = 1u << 20;

// The layout copied into the arena with its address words fixed up.
// The fixed model (two grid pieces) and its cloth data with burning on, written once.
const packer::ByteLayout& ModelLayout() {
  static const packer::ByteLayout layout = [] {
    packer::ClothModelSource source;
    source.pieces = {packer::ClothGridPiece(3, 4, 10.0f, 1, 16), packer::ClothGridPiece(2, 3, 5.0f, 1, 40)};
    return packer::WriteClothModelDef(source);
  }();
  return layout;
}

const packer::ByteLayout& DataLayout() {
  static const packer::ByteLayout layout = [] {
    packer::ClothDataSource dataSource;
    dataSource.configurations = {{0}};
    packer::ClothParamsSource params;
    params.pieces = {0, 1};
    dataSource.paramSets = {params};
    dataSource.burningEnabled = true;
    dataSource.burnSettingsIndex = 0;
    dataSource.burnSettings = {packer::ClothBurnSource{}};
    return packer::WriteClothData(dataSource);
  }();
  return layout;
}

uint8_t* Place(fuzz::LowArena& arena, const packer::ByteLayout& layout) {
  auto* at = static_cast<uint8_t*>(arena.Take(layout.bytes.size()));
  std::memcpy(at, layout.bytes.data(), layout.bytes.size());
  layout.FixUpPointers(at);
  return at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static fuzz::LowArena arena(kArena);
  arena.Reset();
  fuzz::Input in(bytes, size);
  auto* model = reinterpret_cast<zyn::ClothModelDef*>(Place(arena, ModelLayout()));
  auto* data = reinterpret_cast<zyn::ClothData*>(Place(arena, DataLayout()));

  auto* burn = const_cast<zyn::ClothBurnSettings*>(data->burnSettings.Get());
  in.Bytes(burn, sizeof *burn);
  auto* rows = static_cast<int32_t*>(arena.Take(4 * sizeof(int32_t)));
  for (int k = 0; k < 4; ++k) rows[k] = in.Get<int8_t>();
  auto* curve = static_cast<zyn::ClothCurve*>(arena.Take(sizeof(zyn::ClothCurve)));
  curve->count = in.Get<uint8_t>() % (zyn::kMaxClothCurvePoints + 4);
  auto* points = static_cast<zyn::ClothCurvePoint*>(arena.Take(sizeof(zyn::ClothCurvePoint) * (curve->count + 1)));
  in.Bytes(points, sizeof(zyn::ClothCurvePoint) * curve->count);
  curve->points = points;
  burn->rowPieces = rows;
  burn->curve = curve;
  // Rows beyond the four written would read past them: the check must refuse them (2 pieces).
  const char* why = nullptr;
  const bool good = zyn::ValidateClothBurnSettings(*burn, *model, &why);
  if (good != zyn::ValidateClothData(*data, *model, &why)) __builtin_trap();
  if (!good) {
    if (why == nullptr) __builtin_trap();
    return 0;
  }
  if (burn->rowCount > 2) __builtin_trap();
  fuzz::RunCloth(model, data, in);
  return 0;
}
