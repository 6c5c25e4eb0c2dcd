#pragma once
// Object sections (section type 11): each section is one object's data, kept in the record of
// the object table under the section's id. Construct turns the relocated bytes into a usable
// object (copies from its description, segment run tables, accessory entries, its name,
// checked models, mapped animation ids, its command count) and binds it to its named entry.
//
//   zyn::InstallObjectSections();          // after zyn::InitResolve
//   zyn::SetObjectLoadHook(&CheckMyData);  // a higher system looks at each object built
// The game notifier hears of each object constructed and released. Component definitions
// whose layout a higher subsystem owns are checked and stepped through the hooks that
// subsystem registered (ComponentDefinitionHooks.h).
//
// Runs on the thread that updates the file system.

#include <cstdint>

#include "engine/instance/objects/ObjectTable.h"
#include "engine/resource/ResolveSection.h"

namespace zyn {

/// The model an object's empty model slot takes (null: the slot stays empty).
void SetDefaultObjectModel(ObjectModel* model);
/// Enables the per-segment run tables (an object from game initialisation holds the bone
/// table; null: no run tables are built).
void SetGlobalBoneTable(const void* boneTable);

/// Called with each object's record once its data is built (resident), before the game
/// notifier hears of it: the animation system checks the object's graph data here.
using ObjectLoadHook = void (*)(const ObjectRecord& record);
/// Installs the load hook (null: none); answers the one it replaces.
ObjectLoadHook SetObjectLoadHook(ObjectLoadHook hook);
/// Called with a resident object's record as its last use goes, before its data is freed: the
/// animation system forgets what it made over the data. Installing answers the one it replaces.
ObjectLoadHook SetObjectUnloadHook(ObjectLoadHook hook);

class ObjectSection final : public ResolveSection {
 public:
  /// Section type of object sections.
  static constexpr uint32_t kSectionType = 11;

  ~ObjectSection() override;

  /// One more use of an existing record (existed); else a loading record with a data block of
  /// the size (at least the object data's layout, that part zeroed).
  ResolveHandle Allocate(uint32_t id, uint16_t param, uint32_t size, bool* existed) override;
  /// One use less; the last takes a constructed object down, frees its data and erases it.
  void ReleaseResource(ResolveHandle handle) override;
  uint32_t Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t offset) override;
  void Loaded(ResolveHandle handle, const ResolveSectionRecord& record) override;
  /// Builds the object from its relocated data and marks it resident.
  void Construct(ResolveHandle handle, const ResolveSectionRecord& record) override;
  /// Tells the game notifier the object is there.
  void OnConstructed(ResolveHandle handle) override;
  void* GetData(ResolveHandle handle) override;
  uint32_t GetSize(ResolveHandle handle) override;
  int32_t GetUseCount(ResolveHandle handle) override;
  int32_t GetUseCountOrZero(ResolveHandle handle) override;
  /// The id when a record exists, else -1.
  ResolveHandle Find(uint32_t id) override;
  /// The record's section file.
  void SetOwner(ResolveHandle handle, ResolveObject* owner) override;
};

/// Installs the object handler as section type 11.
void InstallObjectSections();

}  // namespace zyn
