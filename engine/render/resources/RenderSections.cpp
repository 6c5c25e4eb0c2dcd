/*
 * Keeps loaded render resources, shader libraries and materials in tables keyed by resource id,
 * and makes light resources whose addresses live in their own loaded descriptions. In the tables
 * the handle is the id itself: allocation adds an entry or a use, Fill passes the bytes on,
 * Construct builds where needed, and the last release drops the entry. The objects come from the
 * render device. InstallRenderSections registers everything by type number, and the free lookup
 * functions go back through GetResolveSection.
 */
#include "engine/render/resources/RenderSections.h"

#include <cstring>
#include <initializer_list>

#include "engine/core/Ptr32.h"
#include "engine/core/memory/UnalignedWords.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/resource/SectionDataAllocator.h"

namespace zyn {

namespace {
// The smallest tabled prime not below 1000: room for the resources of a level.
constexpr uint32_t kRenderResourceBuckets = 1000;

void WriteWord(void* base, uint32_t offset, uint32_t word) {
  memcpy(static_cast<uint8_t*>(base) + offset, &word, sizeof(word));
}
}  // namespace

// Render resources ---------------------------------------------------------------------

RenderResourceSection::RenderResourceSection() : IdKeyedSection(kRenderResourceBuckets) {}

RenderResourceSection::~RenderResourceSection() {
  for (auto& node : entries_)
    if (node.value.object != nullptr) node.value.object->Release();
}

ResolveHandle RenderResourceSection::AllocateForOwner(ResolveObject* owner, uint32_t id, uint8_t subType, uint16_t,
                                                      uint32_t size, bool* existed) {
  // A second request for a loaded id only adds a use: the count goes from 1 to 2, so the first
  // ReleaseResource keeps the object and the second removes it.
  if (Entry* entry = EntryOf(static_cast<ResolveHandle>(id)); entry != nullptr && entry->useCount != 0) {
    ++entry->useCount;
    *existed = true;
    return static_cast<ResolveHandle>(id);
  }
  RenderResource* object = g_renderDevice != nullptr ? g_renderDevice->CreateRenderResource(subType, size) : nullptr;
  entries_.FindOrInsert(id) = Entry{object, owner, size, 1, subType, kConstructPending};
  *existed = false;
  return static_cast<ResolveHandle>(id);
}

ResolveHandle RenderResourceSection::Refresh(uint32_t id, uint16_t, uint32_t, bool* existed) {
  Entry* entry = EntryOf(static_cast<ResolveHandle>(id));
  if (entry == nullptr) {
    *existed = true;  // nothing loaded to refresh
    return kNoResolveHandle;
  }
  // The object and its use count stay. Loaded rebuilds a refreshed resource and clears both flags,
  // so a Construct after it does nothing; a first load has only kConstructPending and is built in
  // Construct.
  entry->flags |= kConstructPending | kRefreshPending;
  *existed = false;
  return static_cast<ResolveHandle>(id);
}

// Releases the object whatever the use count. The handle must have an entry, as the two release
// methods below check first, and `entry` is dead once the table drops it.
void RenderResourceSection::Remove(ResolveHandle handle) {
  Entry* entry = EntryOf(handle);
  if (entry->object != nullptr) entry->object->Release();
  entries_.Remove(static_cast<uint32_t>(handle));
}

void RenderResourceSection::ReleaseResource(ResolveHandle handle) {
  Entry* entry = EntryOf(handle);
  if (entry != nullptr && --entry->useCount == 0) Remove(handle);
}

void RenderResourceSection::ReleaseIncompleteResource(ResolveHandle handle) {
  if (EntryOf(handle) != nullptr) Remove(handle);
}

uint32_t RenderResourceSection::Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) {
  Entry* entry = EntryOf(handle);
  if (entry->object != nullptr) entry->object->Fill(bytes, count, offset);
  return count;
}

void RenderResourceSection::Loaded(ResolveHandle handle, const ResolveSectionRecord&) {
  Entry* entry = EntryOf(handle);
  if ((entry->flags & kRefreshPending) != 0) {
    if (entry->object != nullptr) entry->object->Construct();
    entry->flags &= static_cast<uint8_t>(~(kConstructPending | kRefreshPending));
  }
}

void RenderResourceSection::Construct(ResolveHandle handle, const ResolveSectionRecord&) {
  Entry* entry = EntryOf(handle);
  if ((entry->flags & kConstructPending) != 0) {
    if (entry->object != nullptr) entry->object->Construct();
    // Counts first builds of models; a rebuild after Refresh is done in Loaded, which does not add
    // to it.
    modelBuilds_ += entry->object != nullptr && entry->subType == kRenderResourceModel ? 1 : 0;
    entry->flags &= static_cast<uint8_t>(~kConstructPending);
  }
}

bool RenderResourceSection::MatchesFirstRecordKind(const ResolveSectionRecord& record) {
  return record.SubType() == kRenderResourceTexture;
}
bool RenderResourceSection::MatchesSecondRecordKind(const ResolveSectionRecord& record) {
  return record.SubType() == kRenderResourceTexture;
}

void* RenderResourceSection::GetData(ResolveHandle handle) {
  Entry* entry = EntryOf(handle);
  // This is a RenderResource address in a void pointer, so callers must cast it back to exactly
  // that type.
  return entry != nullptr ? entry->object : nullptr;
}

void* RenderResourceSection::GetBase(ResolveHandle handle) {
  Entry* entry = EntryOf(handle);
  return entry != nullptr && entry->object != nullptr ? entry->object->GetData() : nullptr;
}

// Shader libraries ---------------------------------------------------------------------

ShaderLibSection::~ShaderLibSection() {
  for (auto& node : entries_) {
    if (node.value.library != nullptr) node.value.library->Release();
    if (node.value.block != nullptr) SectionDataAllocator().Free(node.value.block);
  }
}

namespace {
// `param` chooses between two kinds of entry: a plain data block for kDataEntryParam, else a
// library made by the device. The other pointer stays null, and the methods below tell the kinds
// apart by it.
ShaderLibEntry MakeShaderLibEntry(uint16_t param, uint32_t size) {
  ShaderLibEntry entry{};
  entry.useCount = 1;
  entry.size = size;
  if (param == ShaderLibSection::kDataEntryParam) {
    entry.block = static_cast<uint8_t*>(SectionDataAllocator().Alloc(size != 0 ? size : 1, kMemMisc));
  } else if (g_renderDevice != nullptr) {
    entry.library = g_renderDevice->CreateShaderLib(size);
  }
  return entry;
}

void ReleaseShaderLibEntry(ShaderLibEntry& entry) {
  if (entry.library != nullptr) entry.library->Release();
  if (entry.block != nullptr) SectionDataAllocator().Free(entry.block);
  entry.library = nullptr;
  entry.block = nullptr;
}
}  // namespace

ResolveHandle ShaderLibSection::Allocate(uint32_t id, uint16_t param, uint32_t size, bool* existed) {
  if (Entry* entry = EntryOf(static_cast<ResolveHandle>(id))) {
    ++entry->useCount;
    *existed = true;
    return static_cast<ResolveHandle>(id);
  }
  entries_.Insert(id, MakeShaderLibEntry(param, size));
  *existed = false;
  return static_cast<ResolveHandle>(id);
}

void ShaderLibSection::Replace(ResolveHandle handle, const ResolveSectionRecord& record) {
  Entry* entry = EntryOf(handle);
  if (entry == nullptr) return;
  // MakeShaderLibEntry starts at one use, so the old count is carried across: an entry with three
  // uses still needs three releases. The loaded flag and the verdict are not carried over.
  const uint32_t uses = entry->useCount;
  ReleaseShaderLibEntry(*entry);
  *entry = MakeShaderLibEntry(record.param, record.dataSize);
  entry->useCount = uses;
}

void ShaderLibSection::ReleaseResource(ResolveHandle handle) {
  Entry* entry = EntryOf(handle);
  if (entry == nullptr || --entry->useCount != 0) return;
  ReleaseShaderLibEntry(*entry);
  entries_.Remove(static_cast<uint32_t>(handle));
}

uint32_t ShaderLibSection::Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) {
  Entry* entry = EntryOf(handle);
  // The offset is tested before the subtraction, which therefore cannot wrap: in a 100-byte block,
  // 8 bytes at offset 96 exceed the 4 left and are dropped whole.
  if (entry->block != nullptr) {
    // The loader never hands over more than the record's size; a piece past it is dropped.
    if (offset <= entry->size && count <= entry->size - offset) memcpy(entry->block + offset, bytes, count);
    return count;
  }
  // The library takes the offset before the count. The piece ending exactly at the entry's size is
  // marked last: of 4096 bytes, 1024 at offset 3072 is, 1024 at 2048 is not.
  if (entry->library != nullptr) entry->library->Fill(bytes, offset, count, offset + count == entry->size);
  return count;
}

void ShaderLibSection::Loaded(ResolveHandle handle, const ResolveSectionRecord&) {
  // Only data entries become loaded, and FindDataEntry gives out no block before that.
  if (Entry* entry = EntryOf(handle)) entry->loaded = entry->block != nullptr;
}

bool ShaderLibSection::MatchesFirstRecordKind(const ResolveSectionRecord&) { return true; }

void* ShaderLibSection::GetData(ResolveHandle handle) {
  Entry* entry = EntryOf(handle);
  return entry != nullptr ? entry->library : nullptr;
}

void* ShaderLibSection::GetBase(ResolveHandle handle) {
  Entry* entry = EntryOf(handle);
  return entry != nullptr ? entry->block : nullptr;
}

// The block and verdict pointers belong to the entry, so they hold only until it is replaced or
// released. On failure `found` is left as it was.
bool ShaderLibSection::FindDataEntry(uint32_t id, ShaderLibDataEntry* found) const {
  Entry* entry = EntryOf(static_cast<ResolveHandle>(id));
  if (entry == nullptr || entry->block == nullptr || !entry->loaded) return false;
  *found = {entry->block, entry->size, &entry->verdict};
  return true;
}

// Materials ----------------------------------------------------------------------------

MaterialSection::~MaterialSection() {
  for (auto& node : entries_) {
    if (node.value.data != nullptr && g_renderDevice != nullptr) g_renderDevice->FreeMaterialData(node.value.data);
    if (node.value.material != nullptr) node.value.material->Release();
  }
}

ResolveHandle MaterialSection::Allocate(uint32_t id, uint16_t param, uint32_t size, bool* existed) {
  if (Entry* entry = EntryOf(static_cast<ResolveHandle>(id))) {
    ++entry->useCount;
    *existed = true;
    return static_cast<ResolveHandle>(id);
  }
  if (g_renderDevice == nullptr) {
    *existed = false;
    return kNoResolveHandle;  // nowhere to put the bytes
  }
  entries_.Insert(id, Entry{g_renderDevice->CreateMaterial(), g_renderDevice->AllocMaterialData(size), 1, size, param});
  *existed = false;
  return static_cast<ResolveHandle>(id);
}

// The material object and the use count stay, so addresses already handed out remain good. Only
// the block is exchanged, and the next Construct calls Build on the same material.
void MaterialSection::Replace(ResolveHandle handle, const ResolveSectionRecord& record) {
  Entry* entry = EntryOf(handle);
  if (entry == nullptr || g_renderDevice == nullptr) return;
  if (entry->data != nullptr) g_renderDevice->FreeMaterialData(entry->data);
  entry->data = g_renderDevice->AllocMaterialData(record.dataSize);
  entry->size = record.dataSize;
  entry->param = record.param;
}

void MaterialSection::ReleaseResource(ResolveHandle handle) {
  Entry* entry = EntryOf(handle);
  if (entry == nullptr || --entry->useCount != 0) return;
  if (entry->data != nullptr) g_renderDevice->FreeMaterialData(entry->data);
  if (entry->material != nullptr) entry->material->Release();
  entries_.Remove(static_cast<uint32_t>(handle));
}

// Needs an entry that still holds its block: pieces must arrive after Allocate or Replace and
// before Construct, which clears the pointer, and lie within the size given there.
uint32_t MaterialSection::Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) {
  memcpy(static_cast<uint8_t*>(EntryOf(handle)->data) + offset, bytes, count);
  return count;
}

void MaterialSection::Loaded(ResolveHandle, const ResolveSectionRecord&) {}

void MaterialSection::Construct(ResolveHandle handle, const ResolveSectionRecord&) {
  Entry* entry = EntryOf(handle);
  const bool built = entry->material != nullptr && entry->data != nullptr;
  // True means the material has taken over the block. With no material Build is not called, and
  // the block goes back to the device below.
  const bool kept = built && entry->material->Build(entry->data, entry->size);
  // Counts the calls of Build, whatever it answered.
  builds_ += built ? 1 : 0;
  // The built material keeps the block or needs nothing more of it; the entry lets go of it.
  if (entry->data != nullptr && !kept) g_renderDevice->FreeMaterialData(entry->data);
  // Cleared in both cases, as the block is now either freed or the material's; a later release
  // must not free it again. From here GetBase gives null.
  entry->data = nullptr;
}

bool MaterialSection::MatchesFirstRecordKind(const ResolveSectionRecord&) { return true; }

void* MaterialSection::GetData(ResolveHandle handle) {
  Entry* entry = EntryOf(handle);
  return entry != nullptr ? entry->material : nullptr;
}

void* MaterialSection::GetBase(ResolveHandle handle) {
  Entry* entry = EntryOf(handle);
  return entry != nullptr ? entry->data : nullptr;
}

uint16_t MaterialSection::GetParam(ResolveHandle handle) {
  Entry* entry = EntryOf(handle);
  return entry != nullptr ? entry->param : 0;
}

// Lights -------------------------------------------------------------------------------

void LightResourceType::OnLoaded(uint32_t) {}

// Must run once per loaded description, because it overwrites its own input: the texture word
// turns from a section 5 handle into a 32-bit address, which a second pass would take for a
// handle.
void LightResourceType::OnConstruct(uint32_t id) {
  void* description = FindDTPData(id);
  ResolveSection* designData = GetResolveSection(7);
  ResolveSection* textures = GetResolveSection(5);
  // Descriptions too short for the two words are left alone rather than written past.
  const uint32_t size = description != nullptr ? designData->GetRecordSize(static_cast<ResolveHandle>(id)) : 0;
  if (size < kLightResourceOffset + 4) return;
  // Without a texture section the word keeps its handle. With one, kNoResolveHandle and a handle
  // that has no object both become a null address.
  if (textures != nullptr) {
    const auto texture = static_cast<ResolveHandle>(LoadU32(description, kTextureOffset));
    void* address = texture != kNoResolveHandle ? textures->GetData(texture) : nullptr;
    WriteWord(description, kTextureOffset, Ptr32<void>(address).Word());
  }
  LightResource* light = g_renderDevice != nullptr ? g_renderDevice->CreateLightResource(description, size) : nullptr;
  // Nothing else here keeps the light; OnRelease reads its address back from this word.
  WriteWord(description, kLightResourceOffset, Ptr32<LightResource>(light).Word());
}

void LightResourceType::OnRelease(uint32_t id) {
  void* description = FindDTPData(id);
  // Same length test as in OnConstruct: a shorter description was never given a light, so its
  // bytes are not read as one.
  if (description == nullptr || GetResolveSection(7)->GetRecordSize(static_cast<ResolveHandle>(id)) < kLightResourceOffset + 4)
    return;
  if (LightResource* light = Ptr32<LightResource>::FromWord(LoadU32(description, kLightResourceOffset)).Get())
    light->Release();
  WriteWord(description, kLightResourceOffset, 0);
}

bool MaterialSection::HoldsMaterial(const Material* material) const {
  if (material == nullptr) return false;
  // Compares addresses without following `material`, so even a stale value can be asked about. The
  // cost grows with the number of entries.
  for (const auto& node : entries_) {
    if (node.value.material == material) return true;
  }
  return false;
}

bool IsLiveMaterial(const Material* material) {
  // The cast gives null both when no section is registered and when another class serves the type;
  // the answer is then false.
  const auto* section = dynamic_cast<const MaterialSection*>(GetResolveSection(10));
  return section != nullptr && section->HoldsMaterial(material);
}

uint32_t CountBuiltMaterials() {
  const auto* section = dynamic_cast<const MaterialSection*>(GetResolveSection(10));
  return section != nullptr ? section->GetBuildCount() : 0;
}

uint32_t CountBuiltRenderModels() {
  // Models built in section 5 are not included.
  const auto* section = dynamic_cast<const RenderResourceSection*>(GetResolveSection(12));
  return section != nullptr ? section->GetModelBuildCount() : 0;
}

RenderModelInstance* CreateLoadedModelInstance(RenderDevice& device, uint32_t resourceId) {
  ResolveSection* resources = GetResolveSection(12);
  if (resources == nullptr) return nullptr;
  auto* resource = static_cast<RenderResource*>(resources->GetData(static_cast<ResolveHandle>(resourceId)));
  // Anything but a built render model (a texture, a mesh refused at construction) makes none.
  return resource != nullptr ? device.CreateRenderModelInstance(resource) : nullptr;
}

bool RenderResourceSection::HoldsObject(const RenderResource* object) const {
  // Entries made without a device hold a null object, which a null argument would otherwise match.
  if (object == nullptr) return false;
  for (const auto& node : entries_) {
    if (node.value.object == object) return true;
  }
  return false;
}

bool ShaderLibSection::HoldsLibrary(const ShaderLibrary* library) const {
  if (library == nullptr) return false;
  for (const auto& node : entries_) {
    if (node.value.library == library) return true;
  }
  return false;
}

bool IsLiveShaderLibrary(const ShaderLibrary* library) {
  const auto* section = dynamic_cast<const ShaderLibSection*>(GetResolveSection(9));
  return section != nullptr && section->HoldsLibrary(library);
}

bool FindShaderLibDataEntry(uint32_t id, ShaderLibDataEntry* found) {
  const auto* section = dynamic_cast<const ShaderLibSection*>(GetResolveSection(9));
  return section != nullptr && section->FindDataEntry(id, found);
}

bool IsLiveRenderResource(const RenderResource* object) {
  // The two types are separate sections with tables of their own, and the object may be in either.
  for (const uint32_t type : {5u, 12u}) {
    const auto* section = dynamic_cast<const RenderResourceSection*>(GetResolveSection(type));
    if (section != nullptr && section->HoldsObject(object)) return true;
  }
  return false;
}

// Function statics are built on the first call and live until the program ends, so the registered
// pointers stay good and a further call registers the same objects. At exit the sections'
// destructors release what is still loaded.
void InstallRenderSections() {
  static RenderResourceSection first;   // type 12
  static RenderResourceSection second;  // type 5
  static ShaderLibSection shaderLibraries;
  static MaterialSection materials;
  static LightResourceType lights;
  SetResolveSection(12, &first);
  SetResolveSection(5, &second);
  SetResolveSection(9, &shaderLibraries);
  SetResolveSection(10, &materials);
  SetResourceTypeHandler(17, &lights, 1);
}

}  // namespace zyn
