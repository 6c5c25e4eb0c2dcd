/*
 * Turns the sight bitsets that players replicate into one level per sensor, then searches those
 * levels for the nearest sensor out of sight. Update gathers the players' reports once per frame
 * number and folds them into levels_, which FindOutOfSight reads by sensor index. The two work
 * only while levels_ has as many entries as the sensors object, so both compare the sizes before
 * using an index. Forget drops this state so that the next Update starts afresh.
 */
#include "game/net/npc/InSightRegistry.h"

#include <cstdint>
#include <span>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/net/npc/NetInSightSensors.h"
#include "game/net/character/NetPlayer.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOIterator.h"
#include "net/objects/builtin/Session.h"

namespace zyn {

namespace {

constexpr uint32_t kLevelsPerByte = 4;
constexpr uint32_t kBitsPerLevel = 2;
constexpr uint32_t kLevelMask = 0x3;
// The highest sight level a player reports: seen now.
constexpr uint32_t kSeenNow = 3;
// The players' shares of a level per sight step, all together.
constexpr float kShareOfAllPlayers = 0.25f;

/// The sight the player's replicated object reports; empty without one.
std::span<const int8_t> ReportedSight(const Player& player) {
  // The returned span views the player object's own bitset and copies nothing, so it must not be
  // kept beyond the current pass.
  const Instance* instance = player.instance;
  if (instance == nullptr || instance->netHandle == 0) return {};
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(instance->netHandle));
  if (object == nullptr || !object->IsAKindOf(NetPlayer::StaticClassId())) return {};
  const auto& bitset = static_cast<NetPlayer*>(object)->m_dsInSight.m_Bitset.Elements();
  return {bitset.data(), bitset.size()};
}

// Exact comparison without tolerance: an allowed point matches a sensor only when all three
// coordinates are equal.
bool SamePoint(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

uint32_t SightLevelAt(std::span<const int8_t> bitset, uint32_t index) {
  const uint32_t byte = index / kLevelsPerByte;
  if (byte >= bitset.size()) return 0;
  const auto bits = static_cast<uint8_t>(bitset[byte]);
  // For index 6 the byte is 1 and the shift is (6 mod 4) x 2 = 4, so a byte of 0x30 gives level 3.
  return (bits >> ((index % kLevelsPerByte) * kBitsPerLevel)) & kLevelMask;
}

float FoldSightLevel(std::span<const std::span<const int8_t>> reports, uint32_t playerCount, uint32_t index) {
  // Players without a report still count in the divisor and so dilute the level. With two players
  // reporting 2 and 1, the share is 0.125 and the level 0.375; if only the first reports, it is
  // 0.25. Zero players give a share of 0 instead of a division by zero.
  const float share = playerCount > 0 ? kShareOfAllPlayers / static_cast<float>(playerCount) : 0.0f;
  float level = 0.0f;
  for (const std::span<const int8_t>& sight : reports) {
    const uint32_t d = SightLevelAt(sight, index);
    if (d == kSeenNow) return 1.0f;
    level += share * static_cast<float>(d);
  }
  return level;
}

InSightRegistry& InSightRegistry::Get() {
  static InSightRegistry* registry = new InSightRegistry;  // lives to the end of the process
  return *registry;
}

NetInSightSensors* InSightRegistry::GetSensors(bool create) {
  NetInSightSensors* found = nullptr;
  uint32_t count = 0;
  for (Corvane::DOIterator it(true, true); !it.IsAtEnd(); it.Advance()) {
    Corvane::DuplicatedObject* object = it.GetCurrent();
    if (!object->IsAKindOf(NetInSightSensors::StaticClassId())) continue;
    found = static_cast<NetInSightSensors*>(object);
    ++count;
  }
  if (count > 1) return nullptr;  // every reader expects exactly one
  // Without a sensors object, found is still null here, so this also covers the lookup that must
  // not create and the missing session.
  if (count == 1 || !create || Corvane::Session::GetInstance() == nullptr) return found;
  NetInSightSensors* made = NetInSightSensors::Create(0xFFFFFFFFu);
  if (made == nullptr) return nullptr;
  made->Reset();
  if (made->Publish(0)) return made;
  // An object that could not be published is deleted, so a later lookup does not take it for the
  // store's one.
  made->DeleteMain();
  return nullptr;
}

void InSightRegistry::Update(int64_t frame) {
  if (frame == lastFrame_) return;
  // Recorded before the sensors are looked up, so a frame that finds none is not tried again under
  // the same number.
  lastFrame_ = frame;
  const NetInSightSensors* sensors = GetSensors(false);
  if (sensors == nullptr) return;
  // A new list version resizes the levels and zeroes them, since an old level may belong to a
  // different sensor at the same index.
  if (static_cast<int64_t>(sensors->m_dsSensor.m_version) != lastVersion_) {
    lastVersion_ = sensors->m_dsSensor.m_version;
    levels_.assign(sensors->Count(), 0.0f);
  }
  if (levels_.size() != sensors->Count()) return;
  PlayerList& players = GetPlayerList();
  std::vector<std::span<const int8_t>> reports;
  for (uint32_t p = 0; p < players.Count(); ++p) {
    const std::span<const int8_t> sight = ReportedSight(players.At(p));
    if (!sight.empty()) reports.push_back(sight);
  }
  for (uint32_t i = 0; i < levels_.size(); ++i) levels_[i] = FoldSightLevel(reports, players.Count(), i);
}

bool InSightRegistry::FindOutOfSight(uint8_t kind, const Vector3& reference, std::span<const Vector3> allowed,
                                     const Filter& filter, float threshold, Vector3* out) const {
  const NetInSightSensors* sensors = GetSensors(false);
  if (sensors == nullptr || levels_.empty() || levels_.size() != sensors->Count()) return false;
  float bestDistance = 0.0f;
  Vector3 best = {};
  bool any = false;
  for (uint32_t i = 0; i < sensors->Count(); ++i) {
    if (sensors->At(i).m_category != kind || levels_[i] >= threshold) continue;
    const Vector3 p = sensors->SensorPosition(i);
    if (!allowed.empty()) {
      bool listed = false;
      for (const Vector3& a : allowed) listed = listed || SamePoint(a, p);
      if (!listed) continue;
    }
    const float dx = p.x - reference.x, dy = p.y - reference.y, dz = p.z - reference.z;
    const float distance = dx * dx + dy * dy + dz * dz;
    // Tested before the filter, so the callback runs only for points that would replace the best
    // one. On equal distances the lower index stays.
    if (any && distance >= bestDistance) continue;  // a later one only when strictly nearer
    if (filter.accept != nullptr && !filter.accept(filter.context, p)) continue;
    best = p;
    bestDistance = distance;
    any = true;
  }
  // The distance is squared, which keeps the order without a root. On false, out is left
  // unwritten.
  if (!any || bestDistance <= 0.0f) return false;
  *out = best;
  return true;
}

void InSightRegistry::Forget() {
  levels_.clear();
  lastFrame_ = -1;
  // The version must go together with the levels: if a new list carried the old version number,
  // Update would skip the resize and the empty levels would never match the count.
  lastVersion_ = -1;
}

}  // namespace zyn
