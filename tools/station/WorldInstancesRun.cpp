#include "tools/station/WorldInstancesRun.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "game/net/extrapolation/EDataSetTemplate.h"
#include "game/net/extrapolation/PHBDRModel.h"
#include "game/net/instances/NetExtrapolatedPos.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/objects/NetVector3.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/time/Time.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/SessionClock.h"
#include "net/objects/protocol/RMCContext.h"
#include "platform/processor/PortableMath.h"

namespace station {

namespace {

using Position = std::array<float, 3>;
using PosDataSet = Corvane::EDataSetTemplate<zyn::NetExtrapolatedPos>;

constexpr uint32_t kInstances = 4;
// Where the instances rest, and the circle each runs around while it moves.
constexpr float kRestSpacing = 25.0f;
constexpr float kRestHeight = 1.5f;
constexpr float kPathRadius = 4.0f;
constexpr uint64_t kPathPeriodMs = 1800;
// A position goes out once it drifts this far from what the receivers extrapolate.
constexpr float kSendTolerance = 0.25f;
// How close a refreshed field must be to the path at its sample's time (both stations
// compute the path alike; this only absorbs the float arithmetic).
constexpr float kPathMatch = 0.001f;
// The least the instances move, on the host's own clock, before they come back to rest.
constexpr std::chrono::milliseconds kLeastMotion{2500};
// The least samples of the path each duplica must have followed.
constexpr uint32_t kLeastSamplesFollowed = 3;
constexpr uint16_t kAnimationType = 12;
constexpr uint16_t kAnimationBase = 300;
constexpr uint32_t kStopEvent = 0x57090001;
constexpr uint32_t kAnimationSeenEvent = 0x57090002;
constexpr uint32_t kRestedEvent = 0x57090003;

Position RestOf(uint32_t index) { return {kRestSpacing * static_cast<float>(index), kRestHeight, -2.0f}; }

/// Where the moving instance is at the session time: on its circle, each a phase apart.
Position OnPath(uint32_t index, uint64_t time) {
  const double turn = static_cast<double>(time % kPathPeriodMs) / static_cast<double>(kPathPeriodMs);
  const float phase = static_cast<float>(2.0 * std::numbers::pi * turn + static_cast<double>(index));
  const Position rest = RestOf(index);
  return {rest[0] + kPathRadius * zyn::Cos(phase), rest[1], rest[2] + kPathRadius * zyn::Sin(phase)};
}

Position FieldsOf(const zyn::NetInstance& instance) {
  return {instance.m_dsPos.m_x, instance.m_dsPos.m_y, instance.m_dsPos.m_z};
}

/// The newest sample the duplica's model received (its fields show the model's
/// extrapolation, which converges on the samples rather than jumping to them).
Position NewestSampleOf(const zyn::NetInstance& instance) {
  const Corvane::PHBDRModel& model = instance.m_dsPos.GetModel();
  return {model.GetChannel(0).newest, model.GetChannel(1).newest, model.GetChannel(2).newest};
}

bool Near(const Position& a, const Position& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i] - b[i]) > kPathMatch) return false;
  return true;
}

void SetPosition(zyn::NetInstance& instance, const Position& at) {
  instance.m_dsPos.m_x = at[0];
  instance.m_dsPos.m_y = at[1];
  instance.m_dsPos.m_z = at[2];
}

zyn::NetVector3 ToVector(const Position& at) {
  zyn::NetVector3 vector;
  vector.m_x = at[0];
  vector.m_y = at[1];
  vector.m_z = at[2];
  return vector;
}

/// A one-way call from the master to every duplica, sent reliably.
Corvane::RMCContext* NewCallToDuplicas() {
  auto* call = new Corvane::RMCContext(Corvane::DOHandle(), false);
  call->AddFlags(Corvane::CallContext::kToDuplicas | Corvane::CallContext::kOneWay |
                 Corvane::CallContext::kReleaseOnCompletion);
  return call;
}

/// The host's instances and how far their run has gone.
struct Mover {
  std::vector<zyn::NetInstance*> instances;
  bool atRest = true;
  uint32_t frames = 0;

  /// One frame: every instance takes its place and goes through the update pass.
  void Frame() {
    Corvane::MainLockHold hold;
    const Corvane::Time now = Corvane::SessionClock::GetTime();
    for (uint32_t index = 0; index < instances.size(); ++index) {
      SetPosition(*instances[index], atRest ? RestOf(index) : OnPath(index, now.value));
      instances[index]->UpdateDataSet(&instances[index]->m_dsPos, now);
    }
    ++frames;
  }
  bool DuplicatedTo(uint32_t joiners) const {
    return std::all_of(instances.begin(), instances.end(),
                       [&](zyn::NetInstance* instance) { return instance->GetDuplicationSet().Size() >= joiners; });
  }
  /// The calls the joiners made on the first instance's master.
  uint32_t CountReports() const { return instances.front()->GetCallCount(); }
};

bool MakeInstances(const Turn& turn, Clock::time_point deadline, Mover& mover) {
  // The instances' object ids come from their id generator, which the host masters.
  const bool made = TurnUntil(turn, deadline, [&] {
    while (mover.instances.size() < kInstances) {
      zyn::NetInstance* instance = Corvane::_DO_NetInstance::Create(0);
      if (instance == nullptr) return false;
      mover.instances.push_back(instance);
    }
    return true;
  });
  if (!made) {
    std::printf("WORLD failed: no object ids for the instances\n");
    return false;
  }
  Corvane::MainLockHold hold;
  for (uint32_t index = 0; index < kInstances; ++index) {
    SetPosition(*mover.instances[index], RestOf(index));
    if (!PublishMade(mover.instances[index], "WORLD", "world instance")) return false;
  }
  std::printf("WORLD published %u instances from 0x%08x\n", kInstances,
              mover.instances.front()->PeekHandle().GetValue());
  return true;
}

/// Sends the call through the stub to every duplica of every instance.
template <class Send>
void CallEveryDuplica(const Mover& mover, Send send) {
  Corvane::MainLockHold hold;
  for (uint32_t index = 0; index < mover.instances.size(); ++index)
    send(*mover.instances[index], index, *NewCallToDuplicas());
}

/// A joiner's view of one instance: which of the host's it is (known from the first
/// sample that fits), the samples it followed, and what arrived through its calls.
struct Follower {
  zyn::NetInstance* duplica = nullptr;
  int32_t index = -1;
  uint64_t lastSampleTime = 0;
  uint32_t followed = 0;
  uint32_t offPath = 0;
  bool animationSeen = false;
  bool stopped = false;
  bool rested = false;
  float largestLag = 0.0f;

  /// One frame: the duplica's fields are brought to now and checked against the path.
  void Frame(Corvane::Time now) {
    duplica->RefreshDataSet(&duplica->m_dsPos, now);
    const PosDataSet& pos = duplica->m_dsPos;
    if (index >= 0) Hear(duplica->GetLastCall(), uint32_t(index));
    if (!pos.GetModel().HasSample()) return;
    const Position fields = FieldsOf(*duplica);
    const Position sample = NewestSampleOf(*duplica);
    const uint64_t sampleTime = pos.GetModel().GetLastSampleTime().value;
    if (index < 0) index = Identify(sample, sampleTime);
    if (index < 0) return;
    const Position rest = RestOf(uint32_t(index));
    rested = stopped && Near(fields, rest);
    if (sampleTime == lastSampleTime) return;
    lastSampleTime = sampleTime;
    if (Near(sample, OnPath(uint32_t(index), sampleTime))) {
      ++followed;
      const Position truth = OnPath(uint32_t(index), now.value);
      largestLag = std::max(largestLag, std::hypot(fields[0] - truth[0], fields[2] - truth[2]));
    } else if (!Near(sample, rest)) {
      ++offPath;
      std::printf("WORLD off the path: instance %d at (%.3f, %.3f, %.3f) for time %llu\n", index, sample[0],
                  sample[1], sample[2], static_cast<unsigned long long>(sampleTime));
    }
  }
  /// The last call the duplica heard, when it is the animation or the stop event the host
  /// sends this instance.
  void Hear(const zyn::NetInstance::Call& call, uint32_t instance) {
    const std::string method = call.method != nullptr ? call.method : "";
    if (method == "RMC_PlayAnimation" && call.first == kAnimationType && call.second == kAnimationBase + instance &&
        call.flag)
      animationSeen = true;
    if (method == "RMC_SendEventVector" && call.first == kStopEvent &&
        Near({call.vector[0], call.vector[1], call.vector[2]}, RestOf(instance)))
      stopped = true;
  }
  static int32_t Identify(const Position& fields, uint64_t sampleTime) {
    for (uint32_t index = 0; index < kInstances; ++index)
      if (Near(fields, RestOf(index)) || Near(fields, OnPath(index, sampleTime))) return int32_t(index);
    return -1;
  }
};

bool EveryIndexOnce(const std::vector<Follower>& followers) {
  std::vector<bool> seen(kInstances, false);
  for (const Follower& follower : followers) {
    if (follower.index < 0 || seen[uint32_t(follower.index)]) return false;
    seen[uint32_t(follower.index)] = true;
  }
  return true;
}

/// A report to the first instance's master, answered.
bool Report(const std::vector<Follower>& followers, uint32_t event, const Turn& turn, Clock::time_point deadline) {
  std::vector<Corvane::RMCContext*> calls;
  {
    Corvane::MainLockHold hold;
    const auto first = std::find_if(followers.begin(), followers.end(), [](const Follower& f) { return f.index == 0; });
    if (first == followers.end()) return false;
    calls.push_back(NewCallToMaster());
    first->duplica->RMC_SendEventUint(*calls.back(), event, kInstances);
  }
  return AwaitAnswers(calls, turn, deadline);
}

}  // namespace

bool ExchangeWorldInstancesAsHost(uint32_t joiners, const Turn& turn, Clock::time_point deadline) {
  PosDataSet::Tolerance().SetConstant(kSendTolerance);
  Mover mover;
  if (!MakeInstances(turn, deadline, mover)) return false;
  const Turn frame = [&] {
    turn();
    mover.Frame();
  };
  mover.atRest = false;
  if (!TurnUntil(frame, deadline, [&] { return mover.DuplicatedTo(joiners); })) {
    std::printf("WORLD failed: the instances did not reach every joiner\n");
    return false;
  }
  CallEveryDuplica(mover, [](zyn::NetInstance& instance, uint32_t index, Corvane::RMCContext& call) {
    instance.RMC_PlayAnimation(call, kAnimationType, static_cast<uint16_t>(kAnimationBase + index), true);
  });
  const Clock::time_point movingSince = Clock::now();
  const bool seen = TurnUntil(frame, deadline, [&] {
    return Clock::now() - movingSince >= kLeastMotion && mover.CountReports() >= joiners;
  });
  const uint32_t movingFrames = mover.frames;
  mover.atRest = true;
  CallEveryDuplica(mover, [](zyn::NetInstance& instance, uint32_t index, Corvane::RMCContext& call) {
    instance.RMC_SendEventVector(call, kStopEvent, ToVector(RestOf(index)));
  });
  const bool rested = seen && TurnUntil(frame, deadline, [&] { return mover.CountReports() >= 2 * joiners; });
  std::printf("WORLD moved %u instances over %u frames: %u joiners saw the animation %s, at rest %s\n", kInstances,
              movingFrames, joiners, seen ? "yes" : "no", rested ? "yes" : "no");
  return rested;
}

bool ExchangeWorldInstancesAsJoiner(StationKit& kit, const Turn& turn, Clock::time_point deadline) {
  std::vector<Follower> followers;
  const bool arrived = TurnUntil(turn, deadline, [&] {
    const std::vector<zyn::NetInstance*> found =
        FindDuplicas<zyn::NetInstance>(kit, Corvane::_DO_NetInstance::StaticClassId());
    for (zyn::NetInstance* duplica : found) {
      const bool known = std::any_of(followers.begin(), followers.end(),
                                     [&](const Follower& follower) { return follower.duplica == duplica; });
      if (!known) followers.push_back(Follower{.duplica = duplica});
    }
    return followers.size() >= kInstances;
  });
  if (!arrived) {
    std::printf("WORLD failed: %zu of %u instances arrived\n", followers.size(), kInstances);
    return false;
  }
  const Turn frame = [&] {
    turn();
    Corvane::MainLockHold hold;
    const Corvane::Time now = Corvane::SessionClock::GetTime();
    for (Follower& follower : followers) follower.Frame(now);
  };
  const auto all = [&](bool Follower::*flag) {
    return std::all_of(followers.begin(), followers.end(), [&](const Follower& f) { return f.*flag; });
  };
  const bool animated = TurnUntil(frame, deadline, [&] {
    return all(&Follower::animationSeen) && EveryIndexOnce(followers) &&
           std::all_of(followers.begin(), followers.end(),
                       [](const Follower& f) { return f.followed >= kLeastSamplesFollowed; });
  });
  const bool reported = animated && Report(followers, kAnimationSeenEvent, turn, deadline);
  const bool rested = reported && TurnUntil(frame, deadline, [&] { return all(&Follower::rested); });
  const bool told = rested && Report(followers, kRestedEvent, turn, deadline);
  Corvane::MainLockHold hold;
  uint32_t followed = 0;
  uint32_t offPath = 0;
  float largestLag = 0.0f;
  for (const Follower& follower : followers) {
    followed += follower.followed;
    offPath += follower.offPath;
    largestLag = std::max(largestLag, follower.largestLag);
  }
  const bool ok = told && offPath == 0;
  std::printf("WORLD followed %u instances: %u samples on the path, %u off it, animation %s, stopped and at rest %s "
              "(largest lag %.2f)\n",
              kInstances, followed, offPath, animated ? "seen" : "missing", rested ? "yes" : "no", largestLag);
  return ok;
}

}  // namespace station
