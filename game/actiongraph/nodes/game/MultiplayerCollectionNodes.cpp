// The node that sets collectible objects down over a multiplayer round: it draws the objects
// of its spawn groups at the start, spreads them over the round's time once the round has
// one, and on the host births each at a random collection point of its unit when its time
// comes.
//
//   66 AGMultiplayerCollectionNode

#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/random/Random.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/UnitCollectionPoints.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/session/NetSessionQueries.h"

namespace zyn::nodes {

class AGMultiplayerCollectionNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kGroups = 3;
  static constexpr uint32_t kFirstGroup = 12;
  static constexpr uint32_t kGroupBytes = 16;
  static constexpr uint32_t kDataBytes = kFirstGroup + kGroups * kGroupBytes;
  /// The node's own random state at the start.
  static constexpr uint32_t kSeedHigh = 5;
  static constexpr uint32_t kSeedLow = 0x4F174CA1;
  /// Scheduled objects the node holds at most: a guard against broken counts in the data.
  static constexpr uint32_t kMostScheduled = 4096;

  AGMultiplayerCollectionNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 2), height_(Read<float>(data, 0)) {
    pointIds_ = ListAt<uint32_t>(graph, data, 4);
    for (uint32_t g = 0; g < kGroups; ++g) {
      const uint32_t at = kFirstGroup + g * kGroupBytes;
      groups_[g] = {Read<uint32_t>(data, at), Read<uint32_t>(data, at + 4), ListAt<uint16_t>(graph, data, at + 8)};
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) Start();
    if (reason != kActivateUpdate) return;
    if (intervalWord_ == 0) {
      Spread();
    } else {
      SpawnDue();
    }
  }

 private:
  struct Group {
    uint32_t least;
    uint32_t largest;
    std::vector<uint16_t> objectIds;
  };
  static constexpr int32_t kNoPoint = -1;
  struct Entry {
    uint16_t objectId;
    int32_t point;
    uint64_t time;
  };

  // A {count, pointer} list of the record, copied while the graph's data is at hand; empty
  // when the pointer is null or the list does not lie within the graph's data.
  template <class T>
  static std::vector<T> ListAt(const ActionGraphInstance& graph, const uint8_t* data, uint32_t offset) {
    const uint32_t count = Read<uint32_t>(data, offset);
    const T* list = Read<Ptr32<const T>>(data, offset + 4).Get();
    if (count == 0 || list == nullptr || !TailFits(graph, list, static_cast<uint64_t>(count) * sizeof(T))) return {};
    return std::vector<T>(list, list + count);
  }

  uint32_t Draw(uint32_t n) { return random_.Next() % n; }

  // Draws the schedule, asks for its objects and gathers the unit's usable points.
  void Start() {
    random_.high = kSeedHigh;
    random_.low = kSeedLow;
    schedule_.clear();
    for (const Group& group : groups_) {
      // A group whose largest count is below its least is broken: it sets nothing down.
      if (group.objectIds.empty() || group.largest == 0 || group.largest < group.least) continue;
      const uint64_t spread = static_cast<uint64_t>(group.largest) - group.least + 1;
      const uint64_t n = group.least + (spread > UINT32_MAX ? random_.Next() : Draw(static_cast<uint32_t>(spread)));
      for (uint64_t i = 0; i < n && schedule_.size() < kMostScheduled; ++i) {
        const uint16_t id = group.objectIds[Draw(static_cast<uint32_t>(group.objectIds.size()))];
        const uint32_t at = Draw(static_cast<uint32_t>(schedule_.size() + 1));
        schedule_.insert(schedule_.begin() + at, Entry{id, kNoPoint, 0});
      }
    }
    for (const Entry& entry : schedule_) LoadObject(entry.objectId);
    points_.clear();
    if (const StreamUnit* unit = FindStreamUnit(graph->ownerUnitId)) {
      UnitCollectionPoints& points = GetUnitCollectionPoints();
      const uint32_t count = points.Count(*unit);
      for (uint32_t i = 0; i < count; ++i) {
        const CollectionPoint point = points.At(*unit, i);
        for (uint32_t id : pointIds_)
          if (id == point.id) {
            points_.push_back(point);
            break;
          }
      }
    }
    if (!points_.empty()) StartUpdates();
  }

  // Once the round has its times: the entries share its length evenly, the first the latest;
  // entries whose time has passed already are dropped.
  void Spread() {
    if (!IsNetSessionActive()) return;
    GameRulesManager& rules = GameRulesManager::GetInstance();
    if (!rules.HasRulesObject()) return;
    const uint64_t start = rules.GetRoundStartTime();
    const uint64_t end = rules.GetRoundEndTime();
    if (start == kInvalidSessionTime || end == kInvalidSessionTime) return;
    const uint64_t now = GetSessionTime();
    const uint64_t interval = end - start;
    const uint64_t step = interval / (schedule_.size() + 1);
    uint64_t t = end - step;
    for (auto entry = schedule_.begin(); entry != schedule_.end();) {
      if (t <= now) {
        entry = schedule_.erase(entry);
        continue;
      }
      entry->point = static_cast<int32_t>(Draw(static_cast<uint32_t>(points_.size())));
      entry->time = t;
      t -= step;
      ++entry;
    }
    intervalWord_ = static_cast<uint32_t>(interval);
  }

  // The earliest entry (the last) when its time has passed: born on the host, dropped on
  // every station.
  void SpawnDue() {
    if (schedule_.empty() || schedule_.back().time >= GetSessionTime()) return;
    const Entry entry = schedule_.back();
    schedule_.pop_back();
    if (!NetManagerBase::IsHost() || entry.point == kNoPoint) return;
    const ObjectRecord* record = FindObjectRecord(entry.objectId);
    if (record == nullptr || GetLoadedObjectData(entry.objectId) == nullptr) return;
    const CollectionPoint& point = points_[static_cast<uint32_t>(entry.point)];
    Vector3 position = point.position;
    position.z += height_;
    const NetBirthRecord replicated = {0, NetBirthRecord::kCreateReplica};
    Instance* born = BirthObjectInstanceAt(static_cast<uint16_t>(graph->ownerUnitId), position, point.rotation, nullptr,
                                           &record->facts, 0, true, true, &replicated);
    if (born == nullptr) return;
    SendUnsigned(*this, 1, born->uniqueId);
    Signal(*this, 0);
  }

  float height_;
  std::vector<uint32_t> pointIds_;
  Group groups_[kGroups];
  Random random_;
  std::vector<Entry> schedule_;
  std::vector<CollectionPoint> points_;
  uint32_t intervalWord_ = 0;
};

namespace {

const int32_t kMultiplayerCollectionRegistered[] = {
    Add<AGMultiplayerCollectionNode>(66),
};

}  // namespace

}  // namespace zyn::nodes
