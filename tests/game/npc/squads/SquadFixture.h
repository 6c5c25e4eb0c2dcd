#pragma once
// A squad for the squad tests: a squad object (family 44) in the NPC world, its tuning block on
// the game heap (where loaded data would lie), and the squad made from it as its user data.
//
//   test::SquadFixture fixture;
//   fixture.block.SetFloat(squad_settings::kLeaderMargin, 10.0f);
//   Squad& squad = fixture.MakeSquad();
//   squad.AddMember(fixture.world.Spawn(10, {0, 0, 0, 0})->instance, false);

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadSettings.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {

/// The squad fixture's members speak squad bark kind k as voice entry kSquadBarkVoiceBase + k.
inline constexpr int32_t kSquadBarkVoiceBase = 100;

/// The world's sentry definition with its squad barks.
inline std::string SquadNpcLines() {
  std::string lines = kSentryLines;
  for (uint32_t kind = 0; kind < NpcData::kSquadBarkKinds; ++kind)
    lines += "npc squad-bark-" + std::to_string(kind) + " " + std::to_string(kSquadBarkVoiceBase + kind) + "\n";
  return lines;
}

/// A squad object's family record: the 8-byte head, the tuning block and `extra` bytes after
/// it, zeroed, on the game heap.
class SquadRecordBytes {
 public:
  explicit SquadRecordBytes(size_t extra = 0)
      : size_(squad_settings::kBlockStart + squad_settings::kBlockSize + extra),
        bytes_(static_cast<std::byte*>(zyn::GameHeap().Alloc(size_, zyn::kMemMisc))) {
    std::memset(bytes_, 0, size_);
  }
  ~SquadRecordBytes() { zyn::GameHeap().Free(bytes_); }
  SquadRecordBytes(const SquadRecordBytes&) = delete;
  SquadRecordBytes& operator=(const SquadRecordBytes&) = delete;

  template <typename T>
  void SetAt(size_t recordOffset, T value) {
    std::memcpy(bytes_ + recordOffset, &value, sizeof value);
  }
  void SetFloat(uint32_t blockOffset, float value) { SetAt(squad_settings::kBlockStart + blockOffset, value); }
  void SetByte(uint32_t blockOffset, uint8_t value) { SetAt(squad_settings::kBlockStart + blockOffset, value); }
  std::span<const std::byte> Record() const { return {bytes_, size_}; }
  std::byte* data() const { return bytes_; }
  size_t size() const { return size_; }

 private:
  size_t size_;
  std::byte* bytes_;
};

class SquadFixture {
 public:
  static constexpr uint32_t kSquadObjectId = 900;

  SquadFixture() {
    object = &world.AddInstance(kSquadObjectId, {0.0f, 0.0f, 0.0f, 0.0f});
    zyn::GetObjectComponent(object)->familyId = kSquadFamily;
  }
  ~SquadFixture() { zyn::DestroyUserDataComponent(*object); }
  SquadFixture(const SquadFixture&) = delete;
  SquadFixture& operator=(const SquadFixture&) = delete;

  /// The squad of the object, made from the block as it stands now.
  Squad& MakeSquad() {
    SquadSettings settings;
    const char* why = nullptr;
    EXPECT_TRUE(SquadSettings::Read(block.Record(), &settings, &why)) << why;
    auto* squad = new Squad(*object, settings);
    zyn::GetOrCreateUserDataComponent(*object).Push(squad);
    return *squad;
  }
  /// An NPC of the world's definition at (x, y), as a member of nothing yet.
  zyn::Instance* Npc(uint32_t uniqueId, float x, float y) {
    NpcComponent* npc = world.Spawn(uniqueId, {x, y, 0.0f, 0.0f});
    EXPECT_NE(npc, nullptr);
    return npc != nullptr ? npc->instance : nullptr;
  }

  NpcWorld world{SquadNpcLines()};
  SquadRecordBytes block;
  zyn::Instance* object = nullptr;
};

}  // namespace test
