/*
 * Loads the device's shader libraries from the built-in section and makes the built-in materials
 * from them. The constructor wires the draw context to this object's own cache, stage states and
 * inputs; Build then validates the section, copies each library's bytes, creates the libraries
 * over those copies and passes them to PCBuiltInMaterials. Last it fills the context's own shaders
 * from the device tables. Ownership runs in a chain, materials on libraries on blobs, and teardown
 * follows that order.
 */
#include "engine/render/dx9/materials/PCDeviceMaterials.h"

#include <cstring>
#include <type_traits>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx9/PCShaderLib.h"
#include "engine/render/dx9/PCShaderTable.h"
#include "engine/render/dx9/PCTexture.h"

namespace zyn {

namespace {

constexpr uint32_t kPixelLibraryKindWord = 1;
constexpr uint32_t kLibraryCount = static_cast<uint32_t>(PCBuiltInLibraryRole::Count);
// Indexed by role: 1, 5 and 8 are pixel libraries, the others vertex libraries.
constexpr bool kLibraryIsPixel[kLibraryCount] = {false, true, false, false, false, true, false, false, true};

// Gives null when the role has no table or the table is of the other shader kind. That kind check
// is what makes the unchecked static_cast valid.
template <typename Shader>
Shader* EntryOf(const std::vector<std::unique_ptr<PCShaderTable>>& tables, PCDeviceTableRole role, uint32_t entry) {
  const auto index = static_cast<size_t>(role);
  if (index >= tables.size() || tables[index] == nullptr) return nullptr;
  if (tables[index]->IsPixel() != std::is_same_v<Shader, PCPixelShader>) return nullptr;
  return static_cast<Shader*>(tables[index]->GetShader(entry));
}

}  // namespace

PCDeviceMaterials::PCDeviceMaterials(PCStateManager* states, PCStreamDeclCache* declarations,
                                     PCShaderManager* shaders, std::span<PCTexture* const> textures,
                                     PCTexture* defaultTexture, PCTexture* instanceTexture)
    : shaders_(shaders),
      instanceTexture_(instanceTexture),
      deviceTextures_(textures.begin(), textures.end()),
      stageStates_(states, defaultTexture) {
  // The context keeps pointers to members, so it is usable only while this object stays alive and
  // in place.
  context_.states = states;
  context_.cache = &cache_;
  context_.stages = &stageStates_;
  context_.declarations = declarations;
  context_.inputs = &inputs_;
}

PCDeviceMaterials::~PCDeviceMaterials() {
  // The materials point at the libraries: they go first.
  builtIns_.Release();
  libraries_.clear();
}

const PCShaderLib* PCDeviceMaterials::GetLibrary(PCBuiltInLibraryRole role) const {
  const auto index = static_cast<size_t>(role);
  return index < libraries_.size() ? libraries_[index].get() : nullptr;
}

bool PCDeviceMaterials::Build(const BuiltInShaderSectionView& section,
                              const std::vector<std::unique_ptr<PCShaderTable>>& deviceTables) {
  std::vector<uint32_t> group;
  for (uint32_t i = 0; i < section.tableCount; ++i) {
    // A table's position within the group is its role, so the section's order matters; the kind
    // check below catches a pixel library where a vertex one belongs, or the reverse.
    if (section.tables[i].group == static_cast<uint32_t>(BuiltInShaderGroup::D3D9Library)) group.push_back(i);
  }
  if (group.size() != kLibraryCount) return false;
  for (uint32_t role = 0; role < kLibraryCount; ++role) {
    if ((section.tables[group[role]].kindWord == kPixelLibraryKindWord) != kLibraryIsPixel[role]) return false;
  }
  // Both checks have passed by now, so a false return leaves the earlier libraries and materials
  // untouched.
  builtIns_.Release();
  libraries_.clear();
  blobs_.clear();
  for (uint32_t role = 0; role < kLibraryCount; ++role) {
    const BuiltInShaderTableRecord& table = section.tables[group[role]];
    // Rounds up to whole words, so 10 bytes take 3 words with the last two bytes zero. The library
    // is given a pointer into this buffer, which stays put even if the vector object itself is
    // moved.
    std::vector<uint32_t>& blob = blobs_.emplace_back((table.bytes + 3) / 4, 0);
    std::memcpy(blob.data(), section.Blob(group[role]), table.bytes);
    libraries_.push_back(std::make_unique<PCShaderLib>(reinterpret_cast<uint8_t*>(blob.data()), table.bytes,
                                                       kLibraryIsPixel[role], shaders_));
  }
  const auto library = [this](PCBuiltInLibraryRole role) { return GetLibrary(role); };
  PCBuiltInMaterialLibraries roles;
  roles.pixel1 = library(PCBuiltInLibraryRole::Pixel1);
  roles.vertex1 = library(PCBuiltInLibraryRole::Vertex1);
  roles.vertex2 = library(PCBuiltInLibraryRole::Vertex2);
  roles.pixel2 = library(PCBuiltInLibraryRole::Pixel2);
  roles.vertex3 = library(PCBuiltInLibraryRole::Vertex3);
  roles.vertex4 = library(PCBuiltInLibraryRole::Vertex4);
  roles.errorPixel = library(PCBuiltInLibraryRole::ErrorPixel);
  roles.errorVertex = library(PCBuiltInLibraryRole::ErrorVertex);
  roles.texture = instanceTexture_;
  roles.deviceTextures = deviceTextures_;
  builtIns_.Build(roles);

  PCMaterialBuiltInShaders& own = context_.shaders;
  for (uint32_t entry = 0; entry < 2; ++entry) {
    own.opaquePixel[entry] = EntryOf<PCPixelShader>(deviceTables, PCDeviceTableRole::OpaquePixel, entry);
    own.depthPixel[entry] = EntryOf<PCPixelShader>(deviceTables, PCDeviceTableRole::DepthPixel, entry);
  }
  // Variant 0 takes entry 0 and all later variants share entry 1, the same split as the error
  // material's inputs.
  for (uint32_t variant = 0; variant < kMaterialShaderVariants; ++variant) {
    own.errorVertex[variant] =
        EntryOf<PCVertexShader>(deviceTables, PCDeviceTableRole::FallbackVertex, variant == 0 ? 0u : 1u);
  }
  own.solidPixel = EntryOf<PCPixelShader>(deviceTables, PCDeviceTableRole::SolidColour, 0);
  // The cache compares material addresses, and a new material may get the address of a released
  // one; a stale match would skip binding its state.
  cache_.Reset();
  return true;
}

}  // namespace zyn
