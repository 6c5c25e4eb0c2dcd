// A player's statistics as a duplica receives them and as the host changes them: the input's
// first part is read as a statistics update of any bytes (every list whole), which the
// player's own station then replays and a new master rebuilds its tables from; the rest
// drives the host's store, one step per three bytes: actions on instances with network
// handles, batches committed with any points, action values and flags, and initial
// progression lists of any ids and odd lengths. The packed words must keep their bounds: a
// highlight's repeat count never passes 127, and every list of pairs keeps an even length.
//
// Input: a length byte, that many update bytes, then the steps.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "fuzz/net/ReadFromBytes.h"
#include "game/net/player/stats/NetPlayerInfoStats.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "net/objects/builtin/Session.h"

namespace {

constexpr uint32_t kInstances = 4;

/// A session this process hosts, so the host's store changes.
class HostRole final : public zyn::NetManagerBase {
 public:
  HostRole() {
    SetSessionManager(new zyn::NetSessionManagerBase);
    SetInstance(this);
  }
  void OnConnectionLost(uint32_t /*kind*/) override {}

 protected:
  bool IsComLayerActive() const override { return true; }
  uint32_t GetLocalRole() const override { return Corvane::Session::kRoleMaster; }
};

/// Every highlight's repeat count is 1 to 127 and every list of pairs has an even length.
void CheckBounds(const zyn::NetPlayerInfoStats& stats) {
  for (const int32_t word : stats.m_highlightVector.Elements()) {
    const uint32_t count = static_cast<uint32_t>(word) >> zyn::NetPlayerInfoStats::kHighlightCountShift;
    if (count > zyn::NetPlayerInfoStats::kHighlightCountMax) std::abort();
  }
  if (stats.m_noticeableActionVector.Size() % 2 != 0 || stats.m_playerKillVector.Size() % 2 != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HostRole* host = [] {
    zyn::InitEventSystem();
    return new HostRole;  // lives as long as the process
  }();
  (void)host;
  zyn::InitInstanceArray();
  zyn::Instance* instances[kInstances] = {};
  for (uint32_t i = 0; i < kInstances; ++i) {
    instances[i] = zyn::AllocateInstance();
    instances[i]->netHandle = i == 0 ? 0 : 0x00C00000u + i;
  }
  {
    // A duplica's update of any bytes, replayed and rebuilt.
    zyn::NetPlayerInfoStats received;
    const size_t updateLength = size > 0 ? data[0] : 0;
    const size_t taken = updateLength < size ? updateLength : (size > 0 ? size - 1 : 0);
    if (fuzz_net::ReadFromBytes(data + (size > 0 ? 1 : 0), static_cast<uint32_t>(taken), received)) {
      received.Replay();
      received.RebuildFromVectors();
    }
  }
  // The host's store.
  zyn::NetPlayerInfoStats stats;
  stats.SetPlayerInstance(zyn::HandleOf(instances[1]));
  const size_t start = size > 0 ? 1 + (data[0] < size ? data[0] : size - 1) : 0;
  for (size_t i = start; i + 2 < size; i += 3) {
    const uint8_t step = data[i] & 7u;
    const int32_t a = data[i + 1];
    const int32_t b = static_cast<int8_t>(data[i + 2]) * 300;
    switch (step) {
      case 0: stats.AddNoticeableAction(static_cast<uint32_t>(a % 18), zyn::HandleOf(instances[a % kInstances]), b); break;
      case 1: stats.AddExperience(b, a); break;
      case 2: stats.AddTeamScore(b); break;
      case 3:
        stats.SetPrimaryEvent(static_cast<int16_t>(b));
        stats.CommitActions(a);
        break;
      case 4:
        stats.SetSecondaryEvent(static_cast<int16_t>(a - 1));
        stats.CommitActions(b);
        break;
      case 5:
        stats.SetStat(static_cast<uint32_t>(a), b);
        stats.SetStatFlag(static_cast<uint32_t>(b), static_cast<uint8_t>(a));
        break;
      case 6: {
        Corvane::MemberVector<int32_t> ids;
        Corvane::MemberVector<int32_t> pairs;
        for (int32_t n = 0; n < a % 9; ++n) ids.PushBack(b * n - 7);
        for (int32_t n = 0; n < a % 131; ++n) pairs.PushBack(n * b);
        stats.ApplyInitialProgression(a, b, a - b, ids, pairs);
        break;
      }
      default: stats.ResetStats((a & 1) != 0, (a & 2) != 0, (a & 4) != 0); break;
    }
    CheckBounds(stats);
  }
  zyn::INoticeableActionStorage::PendingQueue* queue = stats.GetPendingQueue(zyn::INoticeableActionStorage::kDeathQueue);
  queue->Push(nullptr, 1);
  zyn::Player* who = nullptr;
  int32_t value = 0;
  while (queue->Pop(&who, &value)) {
  }
  zyn::FreeAllInstances();
  return 0;
}
