#pragma once
// Player records and player instances for the player's tests: a full tagged record whose
// fields a test sets by offset, and instances that carry it, born into the player family.
//
//   test_player::PlayerRecordBytes record;
//   record.Set<int32_t>(zyn::PlayerRecordField::kAlliance, 4);
//   zyn::Instance& hero = world.Add(7, &zyn::PlayerMessage, &zyn::PlayerQuery);
//   record.Attach(hero);
//   zyn::Player* rival = test_player::MakeListedPlayer(world.Add(8), record);

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerRecord.h"

namespace test_player {

class PlayerRecordBytes {
 public:
  explicit PlayerRecordBytes(uint32_t size = zyn::kPlayerRecordSize) : bytes_(size) {
    const zyn::PlayerObjectRecord head;
    std::memcpy(bytes_.data(), &head, sizeof(head));
    data_.familyRecord = bytes_.data();
    data_.familyRecordSize = size;
  }
  template <class T>
  void Set(uint32_t offset, T value) {
    std::memcpy(bytes_.data() + offset, &value, sizeof(T));
  }
  /// The instance's object data becomes this record's.
  void Attach(zyn::Instance& instance) const { instance.objectData = &data_; }
  const uint8_t* Bytes() const { return bytes_.data(); }
  /// A T inside the bytes at the offset (for data packed after the record, such as profiles).
  template <class T>
  T* At(uint32_t offset) {
    return reinterpret_cast<T*>(bytes_.data() + offset);
  }

 private:
  std::vector<uint8_t> bytes_;
  zyn::ObjectData data_;
};

/// Makes the instance a player character carrying the record, with her player in the player
/// list.
inline zyn::Player* MakeListedPlayer(zyn::Instance& instance, const PlayerRecordBytes& record) {
  instance.flags |= zyn::Instance::kPlayerFlag;
  record.Attach(instance);
  return zyn::GetPlayerList().CreatePlayer(instance);
}

/// A collide component for the instance with no collision models to read (its object data is
/// set aside while the component is made); the component array is made first.
inline zyn::CollideComponent* MakeBareCollideComponent(zyn::Instance& instance) {
  zyn::CollideComponentArray().Construct("CollideComponentArray");
  const zyn::ObjectData* data = instance.objectData;
  instance.objectData = nullptr;
  zyn::CollideComponent* collide = zyn::CreateCollideComponent(instance.handle.slotIndex, instance.handle.uniqueId, nullptr);
  instance.objectData = data;
  return collide;
}

}  // namespace test_player
