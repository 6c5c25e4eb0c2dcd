/*
 * Turns the shader section into the device's library objects, following a fixed table of rows.
 * Build first checks that the section's library records match the rows in number, order and kind,
 * and only then constructs libraries, so a mismatch leaves nothing behind. Each library goes to
 * its numbered slot or to one of the two error pointers, and the lookups read only those.
 * CreateBuiltInResources runs Build and then BuildMaterials, in that order because the materials
 * are made over the libraries.
 */
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"

#include <string>

#include "engine/core/log/Log.h"
#include "engine/render/BuiltInShaderSection.h"
#include "platform/d3d/D3DSystem.h"

namespace zyn {
namespace {
constexpr BuiltInLaziness kEager = BuiltInLaziness::Eager;
constexpr BuiltInLaziness kLazy = BuiltInLaziness::Lazy;
constexpr BuiltInLaziness kHair = BuiltInLaziness::LazyUnlessHairQualityEager;

// Hair rows depend on the setting: a hairQuality of 1 makes them eager, any other value lazy. The
// final return covers a value outside the enumerators.
bool IsLazy(const BuiltInLibraryRow& row, int32_t hairQuality) {
  switch (row.laziness) {
    case BuiltInLaziness::Eager: return false;
    case BuiltInLaziness::Lazy: return true;
    case BuiltInLaziness::LazyUnlessHairQualityEager: return hairQuality != kHairQualityEager;
  }
  return true;
}

// The library records of the section, or false with the reason.
bool FindLibraryTables(const BuiltInShaderSectionView& view, const BuiltInShaderTableRecord** records,
                       std::string* reason) {
  uint32_t found = 0;
  for (uint32_t i = 0; i < view.tableCount; ++i) {
    const BuiltInShaderTableRecord& table = view.tables[i];
    // Records of other groups may stand between the libraries; found counts library records alone
    // and so stays in step with the rows.
    if (table.group != static_cast<uint32_t>(BuiltInShaderGroup::Library)) continue;
    // Tested before the row is read, as a 47th library record would index past the end of the
    // rows.
    if (found == kBuiltInLibraryCount) {
      *reason = "more than " + std::to_string(kBuiltInLibraryCount) + " libraries";
      return false;
    }
    // Position decides identity: the third library record is held against the third row and must
    // be a vertex library. A reordered section is therefore rejected unless the kinds happen to
    // agree.
    if (table.kindWord != kBuiltInLibraryRows[found].kindWord) {
      *reason = "library " + std::to_string(found + 1) + " is of kind " + std::to_string(table.kindWord) +
                ", not " + std::to_string(kBuiltInLibraryRows[found].kindWord);
      return false;
    }
    records[found++] = &table;
  }
  // Too many records were caught in the loop, so this can only mean too few.
  if (found != kBuiltInLibraryCount) {
    *reason = std::to_string(found) + " libraries, not " + std::to_string(kBuiltInLibraryCount);
    return false;
  }
  return true;
}
}  // namespace

// Kind, slot, laziness, feature level 11_0 only.
const std::array<BuiltInLibraryRow, kBuiltInLibraryCount> kBuiltInLibraryRows = {{
    {kShaderLibPixel, 0, kEager, false},    {kShaderLibPixel, 12, kEager, false},
    {kShaderLibVertex, 1, kEager, false},   {kShaderLibVertex, 2, kEager, false},
    {kShaderLibVertex, 3, kEager, false},   {kShaderLibVertex, 4, kEager, false},
    {kShaderLibPixel, 5, kEager, false},    {kShaderLibVertex, 7, kEager, false},
    {kShaderLibVertex, 6, kEager, false},   {kShaderLibPixel, 8, kEager, false},
    {kShaderLibPixel, 11, kEager, false},   {kShaderLibPixel, 9, kEager, false},
    {kShaderLibPixel, 10, kEager, false},   {kShaderLibPixel, 13, kEager, false},
    {kShaderLibPixel, 14, kEager, false},   {kShaderLibPixel, 15, kEager, false},
    {kShaderLibCompute, 16, kLazy, false},  {kShaderLibCompute, 17, kLazy, false},
    {kShaderLibCompute, 18, kLazy, true},   {kShaderLibPixel, 19, kEager, true},
    {kShaderLibCompute, 20, kLazy, true},   {kShaderLibCompute, 21, kLazy, true},
    {kShaderLibCompute, 22, kLazy, true},   {kShaderLibCompute, 35, kLazy, true},
    {kShaderLibCompute, 36, kLazy, true},   {kShaderLibPixel, 37, kLazy, true},
    {kShaderLibCompute, 23, kHair, true},   {kShaderLibCompute, 24, kHair, true},
    {kShaderLibCompute, 25, kHair, true},   {kShaderLibCompute, 26, kHair, true},
    {kShaderLibCompute, 27, kHair, true},   {kShaderLibVertex, 28, kHair, true},
    {kShaderLibPixel, 29, kHair, true},     {kShaderLibPixel, 30, kHair, true},
    {kShaderLibPixel, 31, kHair, true},     {kShaderLibVertex, 32, kHair, true},
    {kShaderLibVertex, 33, kHair, true},    {kShaderLibPixel, 34, kHair, true},
    {kShaderLibPixel, 38, kEager, true},    {kShaderLibVertex, 39, kEager, true},
    {kShaderLibGeometry, 40, kLazy, true},  {kShaderLibPixel, 41, kEager, true},
    {kShaderLibVertex, 42, kEager, true},   {kShaderLibPixel, 43, kEager, true},
    {kShaderLibPixel, kErrorMaterialSlot, kEager, false},
    {kShaderLibVertex, kErrorMaterialSlot, kEager, false},
}};

bool PCDX11BuiltInShaderLibs::Build(std::span<const uint8_t> section, PCDX11ShaderManager* manager,
                                    uint32_t featureLevel, int32_t hairQuality) {
  // Runs before the checks, so a failed rebuild also leaves the object empty instead of keeping
  // the old libraries.
  Release();
  BuiltInShaderSectionView view;
  const BuiltInShaderTableRecord* records[kBuiltInLibraryCount] = {};
  std::string reason;
  // The order matters: the view is searched only after the section has been read successfully, and
  // whichever step fails supplies the reason for the log.
  if (!ReadBuiltInShaderSection(section.data(), section.size(), &view, &reason) ||
      !FindLibraryTables(view, records, &reason)) {
    Log("[Render] The built-in shader section is damaged (%s): no built-in shader libraries were made",
        reason.c_str());
    return false;
  }
  // The number counts from 1, so this is records[37], whose row is the pixel library of slot 34.
  // That row is for level 11_0 only and the loop below skips it on other devices, so the blob is
  // taken here, ahead of the loop.
  const BuiltInShaderTableRecord& screenEffect = *records[kScreenEffectLibraryNumber - 1];
  screenEffectBlob_ = section.subspan(screenEffect.offset, screenEffect.bytes);
  const bool level11 = featureLevel == platform::d3d::kFeatureLevel11_0;
  for (uint32_t i = 0; i < kBuiltInLibraryCount; ++i) {
    const BuiltInLibraryRow& row = kBuiltInLibraryRows[i];
    // A skipped row leaves its slot null, which GetLibrary passes on to its caller. The records
    // are indexed by row, so the rows after it still meet their own blobs.
    if (row.level11Only && !level11) continue;
    const BuiltInShaderTableRecord& table = *records[i];
    auto library = std::make_unique<PCDX11ShaderLib>(section.data() + table.offset, table.bytes, table.kindWord,
                                                     manager, IsLazy(row, hairQuality));
    // The error rows carry slot -1, which must not reach slots_; their kind tells the two apart.
    // Neither is limited to level 11_0, so both exist after a successful Build.
    if (row.slot != kErrorMaterialSlot) {
      slots_[row.slot] = std::move(library);
    } else if (row.kindWord == kShaderLibPixel) {
      errorPixel_ = std::move(library);
    } else {
      errorVertex_ = std::move(library);
    }
  }
  return true;
}

void PCDX11BuiltInShaderLibs::Release() {
  // The materials go first because they were made over the libraries destroyed below.
  materials_.reset();
  for (auto& slot : slots_) slot.reset();
  errorPixel_.reset();
  errorVertex_.reset();
  screenEffectBlob_ = {};
}

const PCDX11ShaderLib* PCDX11BuiltInShaderLibs::GetLibrary(int32_t slot) const {
  // The sign is tested before the cast, so -1, the error material's slot word, gives null; the
  // error libraries have getters of their own.
  return slot >= 0 && static_cast<uint32_t>(slot) < kBuiltInLibrarySlotCount ? slots_[slot].get() : nullptr;
}

// Searches by address only and reads nothing through the given pointer. Slots left empty on this
// device are passed over.
const PCDX11ShaderLib* PCDX11BuiltInShaderLibs::Find(const ShaderLibrary* library) const {
  if (library == nullptr) return nullptr;
  const auto holds = [library](const std::unique_ptr<PCDX11ShaderLib>& built) {
    return built != nullptr && static_cast<const ShaderLibrary*>(built.get()) == library;
  };
  for (const auto& slot : slots_) {
    if (holds(slot)) return slot.get();
  }
  if (holds(errorPixel_)) return errorPixel_.get();
  return holds(errorVertex_) ? errorVertex_.get() : nullptr;
}

void PCDX11BuiltInShaderLibs::BuildMaterials() {
  // Without this reset the old materials would live on until the assignment below, side by side
  // with the new ones.
  materials_.reset();
  materials_ = std::make_unique<PCDX11BuiltInMaterials>();
  materials_->Build(*this);
}

// Each comparison adds 0 or 1. After a successful Build the count is 46 at level 11_0 and 20
// otherwise, since 26 rows are for 11_0 only.
uint32_t PCDX11BuiltInShaderLibs::GetBuiltCount() const {
  uint32_t count = (errorPixel_ != nullptr) + (errorVertex_ != nullptr);
  for (const auto& slot : slots_) count += slot != nullptr;
  return count;
}

bool CreateBuiltInResources(PCDX11BuiltInShaderLibs* libraries, std::span<const uint8_t> section,
                            PCDX11ShaderManager* manager, uint32_t featureLevel, int32_t hairQuality) {
  // On failure the previous libraries and materials are gone as well, because Build releases them
  // before it checks the section.
  if (!libraries->Build(section, manager, featureLevel, hairQuality)) return false;
  libraries->BuildMaterials();
  return true;
}

}  // namespace zyn
