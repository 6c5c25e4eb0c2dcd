#pragma once
// The shell's registry of updatable objects: created at game start, every entry updated
// once per frame by the top-level tracker, entries removed by their (negative) id. The
// registry owns its entries.
//
//   zyn::UpdatableRegistry::Create();                        // game start
//   zyn::UpdatableRegistry::Get()->Append(new Fader(-7));    // owned from here on
//   per frame:  zyn::UpdatableRegistry::Get()->UpdateAll();
//   zyn::UpdatableRegistry::Get()->Remove(-7);               // shut down and deleted
//
// Main thread only.

#include <cstdint>

#include "engine/core/containers/LinkedList.h"

namespace zyn {

/// An entry of the registry.
class UpdatableObject {
 public:
  explicit UpdatableObject(int32_t id) : id_(id) {}
  virtual ~UpdatableObject() = default;
  UpdatableObject(const UpdatableObject&) = delete;
  UpdatableObject& operator=(const UpdatableObject&) = delete;

  /// Runs once per frame.
  virtual void Update() = 0;
  /// Runs once, right before the registry deletes the entry.
  virtual void Shutdown() {}

  /// The entry's id; only entries with a negative id can be removed.
  int32_t GetId() const { return id_; }

 private:
  int32_t id_;
};

class UpdatableRegistry {
 public:
  UpdatableRegistry() = default;
  /// Shuts down and deletes every entry still held.
  ~UpdatableRegistry();
  UpdatableRegistry(const UpdatableRegistry&) = delete;
  UpdatableRegistry& operator=(const UpdatableRegistry&) = delete;

  /// Creates the global registry unless it exists; it lives until the process ends.
  static void Create();
  /// The global registry, or null before Create.
  static UpdatableRegistry* Get();

  /// Takes `entry` over and links it at the end of the list (a null entry is kept and skipped).
  void Append(UpdatableObject* entry);
  /// Updates every entry in list order.
  void UpdateAll();
  /// Shuts down, deletes and unlinks the first entry whose id is `id`; nothing for an id
  /// of 0 or more, or when no entry has it.
  void Remove(int32_t id);
  /// Number of list nodes (null entries included).
  uint32_t GetCount() const { return entries_.Count(); }

 private:
  LinkedList<UpdatableObject*> entries_;  // null while it holds no node
};

}  // namespace zyn
