/*
 * Holds script types by resource id for the resolve loader through weak references, so the map
 * itself never keeps a type alive. Allocate makes a type or shares a living one, Fill copies
 * section bytes into its record, and Construct loads the finished record. The two release
 * functions give back references that Allocate handed out. A handle is simply the resource id, and
 * each lookup of a type goes through TypeOf, which also drops entries whose type has died.
 */
#include "engine/script/types/ScriptSection.h"

#include <cstring>

#include "engine/resource/ResolveLoader.h"

namespace zyn {

namespace {
constexpr uint32_t kScriptSectionType = 8;
}  // namespace

ScriptSection::~ScriptSection() {
  for (auto& node : types_) WeakRef::Release(node.value);
}

ScriptType* ScriptSection::TypeOf(ResolveHandle handle) {
  const auto id = static_cast<uint32_t>(handle);
  WeakRefProxy** weak = types_.FindValue(id);
  if (weak == nullptr) return nullptr;
  RCObject* type = WeakRef::Resolve(*weak);
  if (type == nullptr) types_.Remove(id);
  return static_cast<ScriptType*>(type);
}

void ScriptSection::Forget(uint32_t id) {
  if (WeakRefProxy** weak = types_.FindValue(id)) {
    WeakRef::Release(*weak);
    types_.Remove(id);
  }
}

ResolveHandle ScriptSection::Allocate(uint32_t id, uint16_t, uint32_t size, bool* existed) {
  const auto handle = static_cast<ResolveHandle>(id);
  // A living type is shared: it gains a reference, its record stays as it is and the size passed
  // in is ignored.
  if (ScriptType* type = TypeOf(handle)) {
    type->AddRef();
    *existed = true;
    return handle;
  }
  ScriptType* type = ScriptType::Create(size);
  type->SetId(id);
  WeakRefProxy*& weak = types_.FindOrInsert(id);
  WeakRef::Release(weak);
  // The map takes only a weak reference. The strong one from Create stays with the loader until a
  // release function drops it.
  weak = WeakRef::Acquire(type);
  *existed = false;
  return handle;
}

void ScriptSection::ReleaseResource(ResolveHandle handle) {
  ScriptType* type = TypeOf(handle);
  if (type == nullptr) return;
  ScriptSystem::RemovePending(type);
  type->Release();
}

void ScriptSection::ReleaseIncompleteResource(ResolveHandle handle) {
  // Look the type up first, because Forget removes the entry it is found through.
  ScriptType* type = TypeOf(handle);
  Forget(static_cast<uint32_t>(handle));
  if (type != nullptr) type->Release();
}

uint32_t ScriptSection::Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) {
  ScriptType* type = TypeOf(handle);
  // Subtracting avoids an overflow of offset + count. With a record of 100 bytes, offset 90 and
  // count 20, the test is 20 <= 10, so nothing is copied.
  if (type != nullptr && offset <= type->RecordSize() && count <= type->RecordSize() - offset)
    memcpy(type->Record() + offset, bytes, count);
  return count;
}

void ScriptSection::Loaded(ResolveHandle, const ResolveSectionRecord&) {}

void ScriptSection::Construct(ResolveHandle handle, const ResolveSectionRecord&) {
  ScriptType* type = TypeOf(handle);
  if (type == nullptr) return;
  type->SetLoaded();
  // Load may refuse the record. The type then stays findable under its id, but unverified.
  type->Load();
  WeakRefProxy*& weak = types_.FindOrInsert(static_cast<uint32_t>(handle));
  WeakRef::Release(weak);
  weak = WeakRef::Acquire(type);
}

bool ScriptSection::MatchesFirstRecordKind(const ResolveSectionRecord&) { return true; }

void* ScriptSection::GetData(ResolveHandle handle) { return TypeOf(handle); }

void* ScriptSection::GetBase(ResolveHandle handle) {
  ScriptType* type = TypeOf(handle);
  return type != nullptr ? type->Record() : nullptr;
}

uint32_t ScriptSection::GetSize(ResolveHandle handle) {
  ScriptType* type = TypeOf(handle);
  return type != nullptr ? type->RecordSize() : 0;
}

int32_t ScriptSection::GetUseCount(ResolveHandle handle) { return GetUseCountOrZero(handle); }

int32_t ScriptSection::GetUseCountOrZero(ResolveHandle handle) {
  ScriptType* type = TypeOf(handle);
  return type != nullptr ? type->GetRefCount() : 0;
}

ResolveHandle ScriptSection::Find(uint32_t id) {
  return TypeOf(static_cast<ResolveHandle>(id)) != nullptr ? static_cast<ResolveHandle>(id) : kNoResolveHandle;
}

ScriptType* ScriptSection::FindResource(uint32_t id) {
  // The cast gives null when no handler, or one of another class, is installed for the section
  // type.
  auto* section = dynamic_cast<ScriptSection*>(GetResolveSection(kScriptSectionType));
  return section != nullptr ? section->TypeOf(static_cast<ResolveHandle>(id)) : nullptr;
}

ScriptType* ScriptSection::FindResourceOfType(uint32_t id, Symbol typeName) {
  ScriptType* type = FindResource(id);
  if (type == nullptr || typeName.Id() == 0) return type;
  // A refused type reports name symbol 0, so it never matches a real name here.
  return type->IsA(typeName.Id()) ? type : nullptr;
}

void InstallScriptSections() {
  // The static lives until program exit, so the pointer given to the loader stays valid, and a
  // repeated call installs the same object.
  static ScriptSection scripts;
  SetResolveSection(kScriptSectionType, &scripts);
  SetResolvePendingLinkStep(&ScriptSystem::LinkPending);
}

}  // namespace zyn
