/*
 * Walks from a material's header to its pass records and their secondary records, checking each
 * word's target against the block's bounds before reading through it. ReadMaterialDataLayout
 * builds one DataBounds for the block and hands it to StageInside and SecondaryInside for the
 * arrays a record names. Version and magic are tested apart, by IsMaterialDataSigned, which needs
 * a header already known to lie inside the block.
 */
#include "engine/render/dx11/materials/MaterialDataLayout.h"

namespace zyn {

namespace {

constexpr uint64_t kRegisterBytes = 16;
constexpr uintptr_t kWordAlignment = 4;

// The data block a material's words must point into.
class DataBounds {
 public:
  DataBounds(const void* data, uint32_t size) : begin_(reinterpret_cast<uintptr_t>(data)), size_(size) {}

  /// The `bytes` at the word's address lie inside, aligned; a null word is not inside.
  bool Holds(uint32_t word, uint64_t bytes) const {
    const uintptr_t address = word;
    // The test against begin_ comes before the subtraction, which would wrap for a lower address.
    // Alignment is counted from the block's start, not from address zero.
    if (address == 0 || address < begin_ || (address - begin_) % kWordAlignment != 0) return false;
    // The sum is taken in 64 bits, and reaching exactly to the end is allowed: in a 100-byte
    // block, offset 96 holds 4 bytes but not 8.
    return address - begin_ + bytes <= size_;
  }
  /// A null word, or one that Holds.
  bool NullOrHolds(uint32_t word, uint64_t bytes) const { return word == 0 || Holds(word, bytes); }

 private:
  uintptr_t begin_;
  uint64_t size_;
};

bool StageInside(const DataBounds& bounds, const MaterialStageTextures& textures, uint32_t bindings,
                 uint32_t registers, uint32_t constants) {
  // With a count of zero the word is not looked at, so a stage without bindings or constants may
  // carry a word that points elsewhere.
  const uint64_t bindingBytes = uint64_t{textures.BindingCount()} * sizeof(MaterialTextureBinding);
  const bool bindingsInside = bindingBytes == 0 || bounds.Holds(bindings, bindingBytes);
  const bool constantsInside = registers == 0 || bounds.Holds(constants, registers * kRegisterBytes);
  return bindingsInside && constantsInside;
}

bool SecondaryInside(const DataBounds& bounds, const MaterialSecondaryRecord& secondary) {
  const bool hull = secondary.hullRegisters == 0 ||
                    bounds.Holds(secondary.hullConstants.Word(), secondary.hullRegisters * kRegisterBytes);
  const bool domain = secondary.domainRegisters == 0 ||
                      bounds.Holds(secondary.domainConstants.Word(), secondary.domainRegisters * kRegisterBytes);
  return hull && domain;
}

}  // namespace

bool IsMaterialDataSigned(const MaterialDataHeader& header) {
  return header.version == kMaterialDataVersion && header.magic == kMaterialDataMagic;
}

bool ReadMaterialDataLayout(const void* data, uint32_t size, MaterialDataLayoutView* view) {
  *view = MaterialDataLayoutView{};
  if (data == nullptr || size < sizeof(MaterialDataHeader)) return false;
  const DataBounds bounds(data, size);
  MaterialDataLayoutView found;
  found.header = static_cast<const MaterialDataHeader*>(data);
  for (uint32_t kind = 0; kind < kMaterialPassCount; ++kind) {
    const uint32_t word = found.header->passes[kind].Word();
    if (word == 0) continue;
    if (!bounds.Holds(word, sizeof(MaterialPassRecord))) return false;
    const MaterialPassRecord* record = found.header->passes[kind].Get();
    if (!StageInside(bounds, record->pixelTextures, record->pixelBindings.Word(), record->pixelRegisters,
                     record->pixelConstants.Word()) ||
        !StageInside(bounds, record->vertexTextures, record->vertexBindings.Word(), record->vertexRegisters,
                     record->vertexConstants.Word()) ||
        !bounds.NullOrHolds(record->secondary.Word(), sizeof(MaterialSecondaryRecord))) {
      return false;
    }
    // The secondary record's own words can be read only now that the record itself is known to lie
    // inside.
    if (record->secondary.Word() != 0 && !SecondaryInside(bounds, *record->secondary.Get())) return false;
    found.passes[kind] = record;
    found.secondaries[kind] = record->secondary.Get();
  }
  *view = found;
  return true;
}

}  // namespace zyn
