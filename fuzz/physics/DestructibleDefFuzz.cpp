// Destructible and shard definitions: any bytes as a definition and up to 8 shard records
// (dependents from the input, each destructible shard's own definition the input's second
// definition) go through the check; what passes breaks a crate (chained) into shards born
// with or without bodies, then runs its frames with the input's steps, releases its shards
// and removes everything. Nothing may be left in the world afterwards.
//
// Input: a flag byte (bit 0: shards get bodies, bit 1: the owner has one), the shard count
// (low 3 bits), two 56-byte definitions, the shard records (272 each), 8 dependent words,
// then frame steps (float32 each, at most 40).
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "fuzz/LowBlock.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/components/DestructibleDefs.h"
#include "game/physics/components/DestructibleParts.h"

namespace {

constexpr uint32_t kDependentWords = 8;
constexpr uint32_t kMaxFrames = 40;

class FuzzShardParts final : public zyn::DestructibleParts {
 public:
  zyn::InstanceHandle BirthShard(zyn::Instance& owner, const zyn::ShardDescriptor&, bool) override {
    zyn::Instance* shard = world->NewInstance(900 + static_cast<uint32_t>(born.size()), owner.position, withBodies);
    born.push_back(shard);
    return shard->handle;
  }
  void MarkBroken(zyn::Instance&) override {}
  void MarkDead(zyn::Instance&) override {}
  uint32_t IntroIdOf(zyn::Instance& instance) override { return instance.uniqueId; }
  void AttachToParent(zyn::Instance&, zyn::Instance&) override {}
  void DetachFromParent(zyn::Instance&) override {}
  bool HasEffects(zyn::Instance&) override { return true; }
  float FadeValue(zyn::Instance&) override { return 0.0f; }
  void StartFadeOut(zyn::Instance&) override {}

  fuzz::ComponentWorld* world = nullptr;
  bool withBodies = false;
  std::vector<zyn::Instance*> born;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  static FuzzShardParts parts;
  static bool installed = [] {
    parts.world = &world;
    zyn::DestructiblePartsSlot().Install(parts);
    return true;
  }();
  (void)installed;
  const size_t defBytes = 2 * sizeof(zyn::DestructibleDef);
  if (size < 2 + defBytes) return 0;
  const uint32_t shardCount = data[1] & 7u;
  const size_t shardBytes = shardCount * sizeof(zyn::DestructibleShardDef);
  const size_t head = 2 + defBytes + shardBytes + kDependentWords * 4;
  if (size < head) return 0;
  const fuzz::LowBlock block(data + 2, defBytes + shardBytes + kDependentWords * 4);
  auto* defs = reinterpret_cast<zyn::DestructibleDef*>(block.get());
  auto* shards = reinterpret_cast<zyn::DestructibleShardDef*>(block.get() + defBytes);
  auto* dependents = reinterpret_cast<const uint32_t*>(block.get() + defBytes + shardBytes);
  defs[0].shardCount = shardCount;
  defs[0].shards = shardCount > 0 ? shards : nullptr;
  defs[1].shardCount = 0;
  defs[1].shards = nullptr;
  for (uint32_t i = 0; i < shardCount; ++i) {
    shards[i].dependentCount %= kDependentWords + 1;
    shards[i].dependents = shards[i].dependentCount > 0 ? dependents : nullptr;
    shards[i].ownDef = shards[i].destructible != 0 ? &defs[1] : nullptr;
  }
  const char* why = nullptr;
  if (!zyn::ValidateDestructibleDef(defs[0], &why)) {
    if (why == nullptr) __builtin_trap();
    return 0;
  }
  parts.withBodies = (data[0] & 1) != 0;
  parts.born.clear();
  zyn::Instance* crate = world.NewInstance(899, zyn::Vector3{0.0f, 0.0f, 5.0f, 0.0f}, (data[0] & 2) != 0);
  zyn::DestructibleComponent* component = zyn::CreateDestructibleComponent(*crate, &defs[0]);
  if (component == nullptr) __builtin_trap();
  uint32_t frame = 0;
  for (size_t at = head; at + sizeof(float) <= size && frame < kMaxFrames; at += sizeof(float), ++frame) {
    float dt;
    std::memcpy(&dt, data + at, sizeof(dt));
    if (frame == 2) component->Break(true, false);
    component->Update(dt);
    for (zyn::Instance* shard : parts.born) {
      if (zyn::DestructibleComponent* inner = zyn::FindDestructibleComponent(shard)) inner->Update(dt);
    }
  }
  component->Break(true, false);
  for (uint32_t i = 0; i < component->ShardCount(); ++i) component->ReleaseShard(i);
  component->Update(1.0f);
  world.Release(crate);
  for (zyn::Instance* shard : parts.born) {
    zyn::ForgetInstanceRemoval(*shard);
    world.Release(shard);
  }
  world.Finish();
  return 0;
}
