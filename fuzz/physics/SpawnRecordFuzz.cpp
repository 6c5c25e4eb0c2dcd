// Spawn records and reaction tables: any bytes as a spawn record go through the reader, the
// placement and the spawn (with parts that birth a real instance and cast up to a roof from the
// input); the rest of the input, as a state or reaction list of exactly its size, is numbered.
// Numbering may never read past the list, and the ids it gives must be distinct and below 32.
//
// Input: a selector byte (bit 0: reaction list), the 40-byte record, the roof height float,
// then the list's bytes.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/instance/lifecycle/InstanceBirth.h"
#include "fuzz/LowBlock.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/families/spawning/SpawnFromRecord.h"
#include "game/physics/families/spawning/SpawnParts.h"
#include "game/physics/families/spawning/TaggedRecordNumbering.h"

namespace {

class FuzzSpawnParts final : public zyn::SpawnParts {
 public:
  const zyn::ObjectData* FindObjectData(uint16_t) override { return &data; }
  bool SegmentMatrix(zyn::Instance&, int32_t key, zyn::Matrix* out) override {
    if ((key & 1) == 0) return false;
    out->BuildTranslation(zyn::Vector3{static_cast<float>(key), 0.0f, 0.0f, 0.0f});
    return true;
  }
  void WorldMatrix(zyn::Instance& source, zyn::Matrix* out) override { out->BuildTranslation(source.position); }
  uint16_t StreamUnit(zyn::Instance&) override { return 1; }
  bool CastUp(const zyn::Vector3& from, const zyn::Vector3& to, zyn::Vector3* hit) override {
    if (!(roof > from.z && roof <= to.z)) return false;
    *hit = zyn::Vector3{from.x, from.y, roof, 0.0f};
    return true;
  }
  bool NetworkGameRunning() override { return true; }
  zyn::Instance* Birth(uint16_t, const zyn::Vector3& position, const zyn::Euler&, const zyn::ObjectData&,
                       const zyn::NetBirthRecord*) override {
    born = world->NewInstance(961, position, false);
    return born;
  }
  void CopyNetReference(zyn::Instance&, zyn::Instance&) override {}
  bool NearestPlayerPosition(const zyn::Vector3&, zyn::Vector3* out) override {
    *out = zyn::Vector3{roof, 1.0f, 2.0f, 0.0f};
    return true;
  }
  zyn::SpawnMotion Velocity(zyn::Instance&) override { return motion; }
  void SetVelocity(zyn::Instance&, const zyn::SpawnMotion& m) override { motion = m; }
  std::vector<zyn::Instance*> UberSections(zyn::Instance&) override { return {}; }
  void AttachTo(zyn::Instance&, zyn::Instance&, uint8_t, int32_t) override {}

  fuzz::ComponentWorld* world = nullptr;
  zyn::ObjectData data;
  zyn::Instance* born = nullptr;
  float roof = 0.0f;
  zyn::SpawnMotion motion = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  static FuzzSpawnParts parts;
  static bool installed = [] {
    parts.world = &world;
    zyn::SpawnPartsSlot().Install(parts);
    return true;
  }();
  (void)installed;
  if (size < 1) return 0;
  const bool reactions = (data[0] & 1) != 0;
  const std::span<const std::byte> input(reinterpret_cast<const std::byte*>(data) + 1, size - 1);

  zyn::SpawnRecord record{};
  const char* why = nullptr;
  if (zyn::ReadSpawnRecord(input, &record, &why)) {
    parts.roof = fuzz::FloatAt(data, size, 1 + sizeof(zyn::SpawnRecord));
    parts.data.flagWord = record.unused24;
    zyn::Instance* source = world.NewInstance(960, zyn::Vector3{1.0f, 2.0f, 3.0f, 0.0f}, false);
    parts.born = nullptr;
    zyn::Instance* spawned = zyn::SpawnFromRecord(record, *source);
    if (spawned != nullptr && spawned != parts.born) __builtin_trap();
    if (spawned != nullptr) world.Release(spawned);
    world.Release(source);
  } else if (why == nullptr) {
    __builtin_trap();
  }

  const size_t listAt = input.size() > sizeof(zyn::SpawnRecord) + sizeof(float) ? sizeof(zyn::SpawnRecord) + sizeof(float)
                                                                                   : input.size();
  const size_t listSize = input.size() - listAt;
  if (listSize == 0) return 0;
  const fuzz::LowBlock block(input.data() + listAt, listSize);
  const std::span<std::byte> list(reinterpret_cast<std::byte*>(block.get()), listSize);
  const size_t recordSize = reactions ? zyn::kReactionRecordSize : zyn::kStateRecordSize;
  const uint16_t tag = reactions ? zyn::kReactionRecordTag : zyn::kStateRecordTag;

  // Which ids the input itself uses; every id numbering hands out must be outside them and new.
  const size_t count = zyn::CountTaggedRecords(list, recordSize, tag);
  uint32_t used = 0;
  std::vector<bool> unnumbered(count);
  for (size_t i = 0; i < count; ++i) {
    int16_t id;
    std::memcpy(&id, list.data() + i * recordSize + 2, sizeof(id));
    if (id >= 0 && id < zyn::kNumberedIdCount) used |= 1u << id;
    unnumbered[i] = id < 0;
  }
  zyn::NumberTaggedRecords(list, recordSize, tag);
  for (size_t i = 0; i < count; ++i) {
    int16_t id;
    std::memcpy(&id, list.data() + i * recordSize + 2, sizeof(id));
    if (!unnumbered[i]) continue;
    if (id < 0) {
      if (used != ~0u) __builtin_trap();  // left unnumbered while an id was free
      continue;
    }
    if (id >= zyn::kNumberedIdCount || (used & (1u << id)) != 0) __builtin_trap();
    used |= 1u << id;
  }
  world.Finish();
  return 0;
}
