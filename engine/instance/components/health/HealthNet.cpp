// The health component in a network game: the duplicate that mirrors its health, timer and
// cells, the timers (offline on the game clock, online on the network clock) and health
// arriving from the master station.

#include <limits>
#include <vector>

#include "engine/core/math/Truncate.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceNetObjects.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthHost.h"
#include "engine/instance/components/health/HealthNetwork.h"
#include "engine/instance/components/health/HealthReplication.h"

namespace zyn {

namespace {

// Health writes are split by who may make them: without a duplicate a component writes its own
// field, and with one only the station mastering it writes and then sends the value on.
// CreateNetObject, effective on the host alone, sets the netHandle that later calls branch on.
// Values from the master enter through SetHealthFromNetwork, which sends nothing back. The timer
// has an offline and an online pair of fields; each timer method picks the pair by InNetworkGame,
// so all must agree on milliseconds and on the values for no end.
constexpr float kTimerMsPerSecond = 1000.0f;
constexpr int32_t kOfflineWithoutEnd = -1;
// The largest clock value, so the plain comparison in TimerRunning holds for an endless timer
// without a case of its own.
constexpr uint64_t kOnlineWithoutEnd = std::numeric_limits<uint64_t>::max();
constexpr float kFractionWithoutEnd = -1.0f;
/// The player marker's state while the player's timer runs.
constexpr int32_t kTimerMarkerState = 1;

HealthNetwork& Net() { return HealthNetworkSlot().Get(); }
HealthReplication& Replication() { return HealthReplicationSlot().Get(); }

// A handle that resolves to no object counts as not mastered, so SetHealth then drops the write.
bool MastersDuplicate(uint32_t handle) {
  InstanceNetObjects& objects = InstanceNetObjectsSlot().Get();
  return objects.Find(handle) != nullptr && objects.IsMasterCopy(handle);
}

}  // namespace

HealthComponent::~HealthComponent() {
  if (registered_) Replication().Unregister(*this);
}

// May be called repeatedly: registered_ stops a second entry and tells the destructor whether
// there is one to remove.
void HealthComponent::RegisterWithNetwork() {
  if (registered_ || !Net().InNetworkGame() || owner == nullptr || !owner->IsNetMaster()) return;
  Replication().Register(*this);
  registered_ = true;
}

void HealthComponent::SetHealth(int32_t value) {
  if (netHandle == 0) {
    currentHealth = value;
    return;
  }
  if (!MastersDuplicate(netHandle)) return;
  currentHealth = value;
  Replication().SendHealth(netHandle, value);
}

void HealthComponent::SetHealthFromNetwork(int32_t value) {
  // The master is the source of the value, so an incoming one must not overwrite its own.
  if (value == currentHealth || netHandle == 0 || MastersDuplicate(netHandle)) return;
  const int32_t old = currentHealth;
  currentHealth = value;
  UpdateStateFromHealth();
  // Compared again because UpdateStateFromHealth runs in between and may move the health. The
  // change is signed, so going from 100 to 40 reports -60.
  if (currentHealth != old) OnHealthChanged(SaturateToInt32(int64_t{currentHealth} - old));
}

void HealthComponent::CreateNetObject() {
  if (!Net().IsSessionHost()) return;
  HealthReplication& replication = Replication();
  // Rows are laid end to end: with rows of 2 and 3 cells, row 1 column 0 lands at index 2. The
  // vector is local, so start.cells is valid only until this method returns.
  std::vector<NetHealthCell> mirrored;
  for (uint32_t row = 0; row < cells.size(); ++row) {
    for (int32_t column = 0; column < cellsPerRegion[row]; ++column) {
      mirrored.push_back({cells[row][column].active, cells[row][column].value});
    }
  }
  const NetHealthStart start = {currentHealth,
                                onlineTimerTime,
                                onlineTimerDuration,
                                owner != nullptr ? owner->netHandle : 0,
                                mirrored.data(),
                                static_cast<uint32_t>(mirrored.size())};
  const uint32_t handle = replication.CreateDuplicate(start);
  // Only the object-id bits decide: 0x400000 is not zero, yet its id part is, so it counts as a
  // failure. The handle then stays 0 and SetHealth goes on writing locally.
  if ((handle & HealthReplication::kObjectIdMask) == 0) {
    replication.ReportError(HealthReplication::kNoObjectError);
    netHandle = 0;
    return;
  }
  netHandle = handle;
}

// Unless offline or forced, a client leaves the change to the host, which tells the
// duplicate first. Answers true when the change is left to the host.
bool HealthComponent::LeftToHost(uint32_t row, uint32_t column, bool force, CellChange change, int32_t word) {
  HealthNetwork& net = Net();
  // A forced change is made locally and is not sent, even on the host.
  if (force || !net.InNetworkGame()) return false;
  if (!net.IsSessionHost()) return true;
  uint32_t flat = 0;
  if (netHandle != 0 && FlatIndex(row, column, flat)) {
    if (change == CellChange::kValue) {
      Replication().SendCellValue(netHandle, flat, word);
    } else {
      Replication().SendCellActive(netHandle, flat, word != 0);
    }
  }
  return false;
}

void HealthComponent::StartTimer(float seconds) {
  HealthNetwork& net = Net();
  if (!net.InNetworkGame()) {
    if (seconds < 0.0f) {
      offlineTimerExpiry = kOfflineWithoutEnd;
      offlineTimerDuration = kOfflineWithoutEnd;
    } else {
      const uint32_t now = DamageServicesSlot().Get().GameTimeMs();
      offlineTimerDuration = TruncateSaturated(seconds * kTimerMsPerSecond);
      // Added in 64 bits and then clamped: 2.5 seconds at clock 10000 gives a duration of 2500 and
      // an expiry of 12500.
      offlineTimerExpiry = SaturateToInt32(int64_t{static_cast<int32_t>(now)} + offlineTimerDuration);
    }
  } else {
    // Returning here also skips the player marker below.
    if (!CanWriteNetState()) return;
    if (seconds < 0.0f) {
      onlineTimerTime = kOnlineWithoutEnd;
      onlineTimerDuration = std::numeric_limits<uint32_t>::max();
    } else {
      const int32_t ms = TruncateSaturated(seconds * kTimerMsPerSecond);
      onlineTimerDuration = static_cast<uint32_t>(ms);
      onlineTimerTime = net.NetworkTimeMs() + onlineTimerDuration;
    }
    if (netHandle != 0 && MastersDuplicate(netHandle)) {
      Replication().SendTimer(netHandle, onlineTimerTime, onlineTimerDuration);
    }
  }
  if (owner != nullptr && (owner->flags & Instance::kPlayerFlag) != 0) {
    HealthHostSlot().Get().ShowPlayerMarker(*owner, kTimerMarkerState);
  }
}

bool HealthComponent::TimerRunning() const {
  HealthNetwork& net = Net();
  if (net.InNetworkGame()) return net.NetworkTimeMs() < onlineTimerTime;
  if (offlineTimerExpiry < 0) return true;
  const uint32_t now = DamageServicesSlot().Get().GameTimeMs();
  // An expiry of 0 means no timer was started, so it counts as not running.
  return offlineTimerExpiry != 0 && static_cast<int32_t>(now) < offlineTimerExpiry;
}

float HealthComponent::TimerRemainingFraction() const {
  HealthNetwork& net = Net();
  if (net.InNetworkGame()) {
    if (onlineTimerTime == kOnlineWithoutEnd) return kFractionWithoutEnd;
    const uint64_t now = net.NetworkTimeMs();
    // Checked before the subtraction, which is unsigned and would wrap to a huge value once the
    // end has passed.
    if (now >= onlineTimerTime || onlineTimerDuration == 0) return 0.0f;
    return static_cast<float>(onlineTimerTime - now) / static_cast<float>(onlineTimerDuration);
  }
  if (offlineTimerExpiry < 0) return kFractionWithoutEnd;
  const uint32_t now = DamageServicesSlot().Get().GameTimeMs();
  const int64_t left = int64_t{offlineTimerExpiry} - static_cast<int32_t>(now);
  if (left <= 0 || offlineTimerDuration <= 0) return 0.0f;
  // With an expiry of 12500, a duration of 2500 and the clock at 11500, 1000 / 2500 gives 0.4.
  return static_cast<float>(left) / static_cast<float>(offlineTimerDuration);
}

}  // namespace zyn
