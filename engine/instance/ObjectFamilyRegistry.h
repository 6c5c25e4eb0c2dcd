#pragma once
// The object-family registry: one handler record per family id (a later registration of
// the same id replaces the handlers, so the game's family 2 overrides the engine's), a
// string table of interned bank and effect names, and per-family instance counters.
//
//   zyn::ObjectFamilyRegistry::Create();
//   zyn::GetObjectFamilyRegistry()->Register({2, {...}});
//   zyn::GetObjectFamilyRegistry()->InternName("particle");

#include <cstdint>

#include "engine/core/containers/Array.h"

namespace zyn {

/// One family: its id and eight handler slots (null: the engine's default).
struct ObjectFamilyRecord {
  using Handler = void (*)();
  static constexpr int kHandlerSlots = 8;
  uint32_t familyId = 0;
  Handler handlers[kHandlerSlots] = {};
};

class ObjectFamilyRegistry {
 public:
  /// Creates the registry unless it exists.
  static void Create();

  /// Registers a family; an id registered before takes the new handlers.
  void Register(const ObjectFamilyRecord& record);
  /// Interns a name in the registry's string table; returns its index.
  uint32_t InternName(const char* name);
  /// Clears the per-family instance counters.
  void ClearInstanceCounters();
  /// Marks the game's instance-data hooks as installed.
  void InstallInstanceDataHooks() { gameHooksInstalled = true; }

  /// The families in order of first registration.
  const Array<ObjectFamilyRecord>& Families() const { return families_; }
  /// Registrations so far (a repeated id counts again).
  uint32_t RegistrationCount() const { return registrations_; }
  /// The interned names in order.
  const Array<const char*>& Names() const { return names_; }
  /// Instances of the family at an index of Families().
  Array<uint32_t>& InstanceCounters() { return counters_; }

  bool gameHooksInstalled = false;

 private:
  Array<ObjectFamilyRecord> families_;
  Array<uint32_t> counters_;
  Array<const char*> names_;
  uint32_t registrations_ = 0;
};

/// The registry, or null before Create.
ObjectFamilyRegistry* GetObjectFamilyRegistry();
/// Destroys the registry (tests).
void DestroyObjectFamilyRegistry();

}  // namespace zyn
