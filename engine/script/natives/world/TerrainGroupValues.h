#pragma once
// The terrain-group script value: a counted reference to a record naming one terrain group
// of a unit (the script data's {unit id, group index}), with the script object that holds it
// and a thread that lives as long as the record. The group is found again at each use, so a
// unit that is not loaded answers nothing.
//
//   made by registration for the "terraingroup" row; natives 0-3 below
//   zyn::NtTerrainGroupInst* record = zyn::TerrainGroupOf(value);

#include <cstdint>
#include <span>

#include "engine/core/refcount/RCObject.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/events/FollowingThread.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class TerrainGroupThread;

class NtTerrainGroupInst final : public RCObject {
 public:
  /// Names the group reference at `groupWord` (script data: unit id, group index); its thread
  /// is made and handed to the script manager.
  explicit NtTerrainGroupInst(uint32_t groupWord);
  /// Lets go of the owner and the thread.
  ~NtTerrainGroupInst() override;
  static void* operator new(size_t size);
  static void operator delete(void* block);
  void DeleteThis() override { delete this; }

  /// The group now, or null (unit not loaded, index outside its table, no such group).
  void* Resolve() const;
  /// Holds the owner's collector slot (0: none); the previous one is let go.
  void SetOwner(uint32_t ownerSlot);

 private:
  RCObjectRef<TerrainGroupThread> thread_;
  uint32_t owner_ = 0;
  uint32_t group_ = 0;
};

/// Lives while its record does; no work of its own.
class TerrainGroupThread final : public FollowingThread<NtTerrainGroupInst> {
 public:
  using FollowingThread::FollowingThread;
  void Update(float) override {}
};

class TerrainGroupNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

NtTerrainGroupInst* TerrainGroupOf(const uint8_t* value);
std::span<const BuiltNative> TerrainGroupNatives();

}  // namespace zyn
