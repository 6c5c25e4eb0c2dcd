#pragma once
// The section handlers of render data: render resources (section types 12 and 5, one
// handler each), shader libraries (9) and materials (10), and the light resource type (17)
// of design data. InstallRenderSections puts them into the loader's tables at start-up.
//
//   zyn::InstallRenderSections();    // after zyn::InitResolve, once the device exists
//
// Each keeps its objects per resource id with a use count, so a resource named by several
// files is made once; objects come from zyn::g_renderDevice (none while it is null). The
// shader library section also keeps data entries of its own kind (record parameter
// kDataEntryParam): plain relocated bytes, such as the level model entries IMF records name.

#include <cstdint>

#include "engine/render/lights/LightResourceData.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/resource/IdKeyedSection.h"

namespace zyn {

class RenderDevice;
class RenderModelInstance;

struct RenderResourceEntry {
  RenderResource* object;
  ResolveObject* owner;
  uint32_t size;
  uint16_t useCount;
  uint16_t subType;
  uint8_t flags;  // kConstructPending, kRefreshPending
};

class RenderResourceSection final : public IdKeyedSection<RenderResourceEntry> {
 public:
  static constexpr uint8_t kConstructPending = 1;
  static constexpr uint8_t kRefreshPending = 2;

  RenderResourceSection();
  ~RenderResourceSection() override;

  ResolveHandle AllocateForOwner(ResolveObject* owner, uint32_t id, uint8_t subType, uint16_t param, uint32_t size,
                                 bool* existed) override;
  ResolveHandle Refresh(uint32_t id, uint16_t param, uint32_t size, bool* existed) override;
  void ReleaseResource(ResolveHandle handle) override;
  void ReleaseIncompleteResource(ResolveHandle handle) override;
  uint32_t Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  /// A refreshed resource is finished here, without Construct.
  void Loaded(ResolveHandle handle, const ResolveSectionRecord& record) override;
  void Construct(ResolveHandle handle, const ResolveSectionRecord& record) override;
  /// Both: the record is a texture.
  bool MatchesFirstRecordKind(const ResolveSectionRecord& record) override;
  bool MatchesSecondRecordKind(const ResolveSectionRecord& record) override;
  void* GetData(ResolveHandle handle) override;
  void* GetBase(ResolveHandle handle) override;
  /// True when one of its entries holds this object (compares addresses only).
  bool HoldsObject(const RenderResource* object) const;
  /// Render models constructed since the section was made (refreshes not counted).
  uint32_t GetModelBuildCount() const { return modelBuilds_; }

 private:
  void Remove(ResolveHandle handle);
  uint32_t modelBuilds_ = 0;
};

struct ShaderLibEntry {
  ShaderLibrary* library;
  uint32_t useCount;
  uint32_t size;
  /// A data entry's bytes (section data memory, so its words may hold addresses), else null.
  uint8_t* block = nullptr;
  /// A data entry: every byte arrived.
  bool loaded = false;
  /// What the entry's reader found when it first checked the bytes (kDataUnchecked until then).
  uint8_t verdict = 0;
};

/// A data entry of the shader library section, as its reader sees it.
struct ShaderLibDataEntry {
  const uint8_t* bytes;
  uint32_t size;
  /// The reader's verdict on these bytes, kept with the entry until it is replaced or released.
  uint8_t* verdict;
};

class ShaderLibSection final : public IdKeyedSection<ShaderLibEntry> {
 public:
  /// Record parameter of a data entry: plain bytes the section keeps and relocates (level
  /// model entries), no device library.
  static constexpr uint16_t kDataEntryParam = 1;
  /// Verdicts a reader keeps with a data entry.
  static constexpr uint8_t kDataUnchecked = 0;
  static constexpr uint8_t kDataSound = 1;
  static constexpr uint8_t kDataBroken = 2;

  ~ShaderLibSection() override;

  ResolveHandle Allocate(uint32_t id, uint16_t param, uint32_t size, bool* existed) override;
  void Replace(ResolveHandle handle, const ResolveSectionRecord& record) override;
  void ReleaseResource(ResolveHandle handle) override;
  uint32_t Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  void Loaded(ResolveHandle handle, const ResolveSectionRecord& record) override;
  bool MatchesFirstRecordKind(const ResolveSectionRecord& record) override;
  /// The library; null for a data entry, so no library word ever names one.
  void* GetData(ResolveHandle handle) override;
  /// A data entry's bytes, which its relocations apply to.
  void* GetBase(ResolveHandle handle) override;
  /// True when one of its entries holds this library (compares addresses only).
  bool HoldsLibrary(const ShaderLibrary* library) const;
  /// The fully loaded data entry of `id`; false when there is none.
  bool FindDataEntry(uint32_t id, ShaderLibDataEntry* found) const;
};

struct MaterialEntry {
  Material* material;
  void* data;  // until the material is built
  uint32_t useCount;
  uint32_t size;
  uint16_t param;
};

class MaterialSection final : public IdKeyedSection<MaterialEntry> {
 public:
  ~MaterialSection() override;

  ResolveHandle Allocate(uint32_t id, uint16_t param, uint32_t size, bool* existed) override;
  void Replace(ResolveHandle handle, const ResolveSectionRecord& record) override;
  void ReleaseResource(ResolveHandle handle) override;
  uint32_t Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  void Loaded(ResolveHandle handle, const ResolveSectionRecord& record) override;
  /// Builds the material from its data block, which it then no longer holds (the material
  /// keeps it or the section frees it).
  void Construct(ResolveHandle handle, const ResolveSectionRecord& record) override;
  bool MatchesFirstRecordKind(const ResolveSectionRecord& record) override;
  void* GetData(ResolveHandle handle) override;
  void* GetBase(ResolveHandle handle) override;
  uint16_t GetParam(ResolveHandle handle) override;
  /// True when one of its entries holds this material (compares addresses only).
  bool HoldsMaterial(const Material* material) const;
  /// Materials built from their data since the section was made, reloads included.
  uint32_t GetBuildCount() const { return builds_; }

 private:
  uint32_t builds_ = 0;
};

/// Design-data resource type 17: makes the light resource of a light description.
class LightResourceType final : public ResourceTypeHandler {
 public:
  /// Byte offsets in the light description: the texture handle, then the light resource.
  static constexpr uint32_t kTextureOffset = light_data::kProjectorTexture;
  static constexpr uint32_t kLightResourceOffset = kLightResourceWordOffset;

  void OnLoaded(uint32_t id) override;
  /// Turns the texture handle into the texture's address and makes the light resource.
  void OnConstruct(uint32_t id) override;
  /// Releases the light resource.
  void OnRelease(uint32_t id) override;
};

/// Installs the render handlers (types 5, 9, 10, 12) and the light resource type (17).
void InstallRenderSections();
/// True when the loader's material section (type 10) holds this material: a word of loaded
/// data that should name a material is checked with it before anything is written through it.
bool IsLiveMaterial(const Material* material);
/// Materials the loader's material section has built, for the closing render line.
uint32_t CountBuiltMaterials();
/// Render models the loader's render resource section (type 12) has constructed.
uint32_t CountBuiltRenderModels();
/// The device's instance of the render model loaded as resource `resourceId` (section type
/// 12); null when nothing is loaded under that id or the device makes no instance of it.
RenderModelInstance* CreateLoadedModelInstance(RenderDevice& device, uint32_t resourceId);
/// The same for shader libraries of the loader's section type 9.
bool IsLiveShaderLibrary(const ShaderLibrary* library);
/// The same for render resources of section types 5 and 12 (textures, models).
bool IsLiveRenderResource(const RenderResource* object);
/// The loader's shader library section's fully loaded data entry of `id`; false when none.
bool FindShaderLibDataEntry(uint32_t id, ShaderLibDataEntry* found);

}  // namespace zyn
