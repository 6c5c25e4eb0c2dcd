#pragma once
// Script sections (section type 8): each section is the record of one script type, kept
// per resource id through a weak reference, so a type whose last user let go is seen as
// gone rather than dangling.
//
//   zyn::InstallScriptSections();                 // start-up, after zyn::InitResolve
//   ScriptType* type = zyn::ScriptSection::FindResource(id);            // null when not loaded
//   zyn::Symbol instance;  zyn::Symbol::FromName(instance, "Instance", true);
//   ScriptType* actor = zyn::ScriptSection::FindResourceOfType(id, instance);  // null unless it derives

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/core/refcount/WeakRef.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/resource/ResolveSection.h"
#include "engine/script/types/ScriptType.h"

namespace zyn {

class ScriptSection final : public ResolveSection {
 public:
  ~ScriptSection() override;

  /// One more reference of a live type (existed), else a new type for the size under the id.
  ResolveHandle Allocate(uint32_t id, uint16_t param, uint32_t size, bool* existed) override;
  /// Takes the type off the pending-link queue and drops one reference.
  void ReleaseResource(ResolveHandle handle) override;
  /// Forgets the id and drops one reference.
  void ReleaseIncompleteResource(ResolveHandle handle) override;
  /// Copies into the type's record.
  uint32_t Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  void Loaded(ResolveHandle handle, const ResolveSectionRecord& record) override;
  /// Marks the type loaded, loads it and refreshes the weak reference under the id.
  void Construct(ResolveHandle handle, const ResolveSectionRecord& record) override;
  bool MatchesFirstRecordKind(const ResolveSectionRecord& record) override;
  /// The type.
  void* GetData(ResolveHandle handle) override;
  /// The type's record.
  void* GetBase(ResolveHandle handle) override;
  uint32_t GetSize(ResolveHandle handle) override;
  /// The type's reference count, 0 when absent.
  int32_t GetUseCount(ResolveHandle handle) override;
  int32_t GetUseCountOrZero(ResolveHandle handle) override;
  /// The id while its type lives, else -1.
  ResolveHandle Find(uint32_t id) override;

  /// The live type of a script section id, null when none (a dead entry is dropped).
  static ScriptType* FindResource(uint32_t id);
  /// FindResource, only when no type name is given (id 0) or the type is or derives from it.
  static ScriptType* FindResourceOfType(uint32_t id, Symbol typeName);

 private:
  ScriptType* TypeOf(ResolveHandle handle);
  void Forget(uint32_t id);

  HashMap<uint32_t, WeakRefProxy*> types_;
};

/// Installs the script-section handler (type 8) and the loader's pending-link step.
void InstallScriptSections();

}  // namespace zyn
