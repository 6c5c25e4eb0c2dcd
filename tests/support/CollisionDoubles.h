#pragma once
// Doubles of the instance side of collision shapes: entries owned by instance doubles (the
// entry's owner word names its instance, as the shape's user record would), each instance
// with a collide flag word, children and an exemption. While in force they answer the
// collision world; box bodies placed with AddBox leave the world again on destruction.

#include <map>
#include <vector>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/collision/EntryInstances.h"

namespace test {

class InstanceDoubles final : public zyn::EntryInstances {
 public:
  explicit InstanceDoubles(zyn::CollisionWorld& world = zyn::GetCollisionWorld())
      : world_(world), use_(zyn::EntryInstancesSlot(), *this) {}
  ~InstanceDoubles() override {
    for (zyn::CollisionGeomEntry* entry : entries_) world_.FreeEntry(entry);
  }

  struct Record {
    uint32_t collideFlags = 0;
    bool hasCollide = true;
    bool exempt = false;
    std::vector<zyn::Instance*> children;
  };

  /// A box shape of the instance (null: a shape without user record) in the world.
  zyn::CollisionGeomEntry* AddBox(const zyn::Vector3& centre, const zyn::Vector3& halfExtents,
                                  const zyn::Quaternion& rotation, zyn::Instance* owner) {
    zyn::CollisionGeomEntry* entry = world_.AllocEntry();
    entry->owner = owner;
    entry->SetBox({2 * halfExtents.x, 2 * halfExtents.y, 2 * halfExtents.z, 0}, centre, rotation, true);
    entries_.push_back(entry);
    return entry;
  }
  zyn::CollisionGeomEntry* AddSphere(const zyn::Vector3& centre, float radius, zyn::Instance* owner) {
    zyn::CollisionGeomEntry* entry = world_.AllocEntry();
    entry->owner = owner;
    entry->SetSphere(radius, centre, true);
    entries_.push_back(entry);
    return entry;
  }
  zyn::CollisionGeomEntry* AddCapsule(const zyn::Vector3& centre, float radius, float length, zyn::Instance* owner) {
    zyn::CollisionGeomEntry* entry = world_.AllocEntry();
    entry->owner = owner;
    entry->SetCapsule(radius, length, centre, {0, 0, 0, 1}, true);
    entries_.push_back(entry);
    return entry;
  }
  /// The primitive the shape's user record names (none unless set).
  void SetPrimitive(const zyn::CollisionGeomEntry* entry, const zyn::CollisionPrimRef* primitive) {
    primitives_[entry] = primitive;
  }
  void Remove(zyn::CollisionGeomEntry* entry) {
    primitives_.erase(entry);
    std::erase(entries_, entry);
    world_.FreeEntry(entry);
  }

  Record& Of(zyn::Instance* instance) { return records_[instance]; }

  bool GetShapeUser(const zyn::CollisionGeomEntry& entry, zyn::Instance** instance,
                    const zyn::CollisionPrimRef** primitive) override {
    if (entry.owner == nullptr) return false;
    *instance = static_cast<zyn::Instance*>(entry.owner);
    const auto named = primitives_.find(&entry);
    *primitive = named != primitives_.end() ? named->second : nullptr;
    return true;
  }
  bool IgnoreExempt(zyn::Instance& instance) override { return records_[&instance].exempt; }
  uint32_t* CollideFlags(zyn::Instance& instance) override {
    Record& record = records_[&instance];
    return record.hasCollide ? &record.collideFlags : nullptr;
  }
  zyn::Instance* FirstChild(zyn::Instance& instance) override {
    const Record& record = records_[&instance];
    return record.children.empty() ? nullptr : record.children[0];
  }
  zyn::Instance* NextSibling(zyn::Instance& instance) override {
    for (auto& [parent, record] : records_) {
      for (size_t i = 0; i + 1 < record.children.size(); ++i) {
        if (record.children[i] == &instance) return record.children[i + 1];
      }
    }
    return nullptr;
  }

 private:
  zyn::CollisionWorld& world_;
  zyn::ScopedService<zyn::EntryInstances> use_;
  std::vector<zyn::CollisionGeomEntry*> entries_;
  std::map<zyn::Instance*, Record> records_;
  std::map<const zyn::CollisionGeomEntry*, const zyn::CollisionPrimRef*> primitives_;
};

/// A dynamic ray filter that rejects the shapes of instances the cast marked as ignored (bit 0
/// of their collide flags), as the physics world's filter does.
inline bool RejectMarkedShapes(const zyn::CollisionGeomEntry& entry, uint32_t) {
  zyn::Instance* instance = nullptr;
  const zyn::CollisionPrimRef* primitive = nullptr;
  if (!zyn::GetEntryInstances().GetShapeUser(entry, &instance, &primitive) || instance == nullptr) return true;
  const uint32_t* flags = zyn::GetEntryInstances().CollideFlags(*instance);
  return flags == nullptr || (*flags & 0x1) == 0;
}

}  // namespace test
