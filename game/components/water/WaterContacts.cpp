#include "game/components/water/WaterContacts.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/events/EventId.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/core/jobs/JobHarness.h"
#include "engine/core/jobs/JobSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "game/physics/families/water/WaterVolume.h"

namespace zyn {

namespace {

/// A current pushes with mass x (v . flow) / 15.
constexpr float kCurrentPushDivisor = 15.0f;
/// The stimulus a projectile in the water presents.
constexpr uint32_t kInWaterStimulus = 0x2000;
/// The damage kind of an electrified volume.
constexpr int32_t kElectrifyDamageKind = 8;
constexpr uint8_t kNoExtraByte = 255;
constexpr float kFloatPercent = 0.01f;
/// Contacts whose flows are worth waking one more worker for: a flow costs tens of
/// nanoseconds, a wake and the wait for a worker that was late or preempted far more.
constexpr uint32_t kContactsPerHelper = 8 * WaterContactBatch::kCapacity;

struct Batches {
  WaterContactBatch batch[kWaterBatchCount];
  uint32_t highest = 0;
  uint32_t dropped = 0;
  /// The next batch whose flows nobody has claimed yet; the workers' jobs and the thread
  /// that finishes them claim batches from it, so each batch is filled exactly once.
  std::atomic<uint32_t> nextUnclaimed{0};
  std::unique_ptr<JobChain> chain;
};

Batches& State() {
  static Batches state{};  // main thread only; the jobs see only the batches they claim
  return state;
}

void FillFlows(WaterContactBatch& batch) {
  if (batch.volume == nullptr) return;
  const WaterVolume& volume = *batch.volume;
  for (uint32_t i = 0; i < batch.count; ++i) {
    WaterContact& contact = batch.contacts[i];
    contact.flow = WaterFlowAt(volume, contact.position, batch.origin);
  }
}

// Fills batches until none is left unclaimed. A batch is a few microseconds of work, less
// than waking a worker costs, so the waking thread never waits on a worker for a batch it
// could fill itself: whoever comes first takes the next one.
void FillUnclaimedFlows(Batches& state) {
  for (;;) {
    const uint32_t b = state.nextUnclaimed.fetch_add(1, std::memory_order_relaxed);
    if (b > state.highest) return;
    FillFlows(state.batch[b]);
  }
}

// The water volumes' job: each query's force from its volume, in the frame of the volume's
// unit (the batch's origin).
class JobHarness_JobWaterVolume final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override { FillUnclaimedFlows(*ParamPointer<Batches>(job_.GetParam(0))); }
};

Vector3 Scaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }

// The floating factors of a part: 1 unless its primitive carries its own percentages.
struct FloatFactors {
  float scale = 1.0f;
  float push = 1.0f;
  bool floats = true;
};

FloatFactors FactorsOf(const ShapeUserRecord* links) {
  FloatFactors factors;
  if (links == nullptr) return factors;
  if (links->primitive != nullptr) {
    const CollisionPrimRef& primitive = *links->primitive;
    const uint32_t offset = WaterFloatBytesOffset(primitive.Kind());
    if (offset != 0 && primitive.data != nullptr) {
      const uint8_t* bytes = primitive.data.Get() + offset;
      factors.scale = static_cast<float>(static_cast<int8_t>(bytes[0])) * kFloatPercent;
      factors.push = static_cast<float>(bytes[1]) * kFloatPercent;
    }
    factors.floats = factors.scale > 0.0f;
  } else if (links->contactListener != nullptr) {
    factors.floats = false;
    factors.push = 0.0f;
  }
  return factors;
}

void TellOwner(Instance& owner, const WaterVolume& volume) {
  if (FindProjectileComponent(&owner) != nullptr) {
    const StimulusRecord stimulus = {kInWaterStimulus, 0, 0, -1.0f};
    Instance::SendMessage(&owner, kEventPresentStimulus, &stimulus);
  }
  if (volume.electrifyState <= 0) return;
  const ElectrifyPayload electrify = {volume.electrifyState, 1};
  Instance::SendMessage(&owner, MakeEventId("evObjectElectrify"), &electrify);
  SendDamageMessage(&owner, MakeDamageMessage(volume.owner, static_cast<float>(volume.electrifyState),
                                              kElectrifyDamageKind, 0, 0, nullptr, nullptr, kNoExtraByte, nullptr));
}

void ProcessContact(const WaterVolume& volume, const WaterContact& contact, WaterContactTotals& totals) {
  ++totals.contacts;
  if (!contact.flow.IsZero()) ++totals.flowing;
  const float surface = volume.level;
  const Vector3 flow = Scaled(contact.flow, volume.flowScale);
  PhysicsShape* part = contact.part;
  const ShapeUserRecord* links = GetShapeUserRecord(part);
  PhysicsBody* body = part != nullptr ? part->body : nullptr;
  if (links == nullptr || body == nullptr) return;
  if (volume.quietFrames < kWaterWakeFrames) body->Wake();
  if (volume.noLevel != 0) {
    const Vector3 v = {flow.x - body->linearVelocity.x, flow.y - body->linearVelocity.y,
                       flow.z - body->linearVelocity.z, 0.0f};
    const float c = Dot3(v, flow);
    const float length = std::sqrt(Dot3(v, v));
    if (c > 0.0f && length > 0.0f) {
      body->AddForceAtPoint(Scaled(v, body->mass * c / kCurrentPushDivisor / length), body->position);
      ++totals.pushed;
    }
  } else if (volume.buoyancy > 0.0f) {
    const FloatFactors factors = FactorsOf(links);
    if (factors.floats) {
      const Vector3 push = {factors.push * flow.x + volume.wavePush.x, factors.push * flow.y + volume.wavePush.y,
                            factors.push * flow.z + volume.wavePush.z, 0.0f};
      part->ApplyBuoyancy(Vector3{0.0f, 0.0f, 1.0f, 0.0f}, surface, volume.buoyancy * factors.scale, push,
                          volume.firstDrag * factors.scale, volume.secondDrag * factors.scale);
      ++totals.floated;
    }
  }
  if (links->owner != nullptr) TellOwner(*links->owner, volume);
}

}  // namespace

WaterContactBatch* WaterContactBatches() { return State().batch; }
uint32_t HighestWaterBatch() { return State().highest; }

void FinishWaterJobs() {
  Batches& state = State();
  if (state.chain == nullptr) return;
  FillUnclaimedFlows(state);
  state.chain->Kick();
  state.chain->WaitAll();
  state.chain.reset();
}

void ClearWaterContacts() {
  FinishWaterJobs();  // no job may still be writing a batch that is cleared
  Batches& state = State();
  for (WaterContactBatch& batch : state.batch) {
    batch.volume = nullptr;
    batch.count = 0;
  }
  state.highest = 0;
  state.dropped = 0;
}

void AddWaterContact(WaterVolume& volume, PhysicsShape& part) {
  Batches& state = State();
  uint32_t b = state.highest;
  if (state.batch[b].volume == nullptr) {
    state.batch[b].volume = &volume;
    state.batch[b].origin = WaterVolumeUnitOrigin(volume);
  }
  if (state.batch[b].volume != &volume || state.batch[b].count == WaterContactBatch::kCapacity) {
    if (b + 1 == kWaterBatchCount) {
      ++state.dropped;
      return;
    }
    state.highest = ++b;
    state.batch[b].volume = &volume;
    state.batch[b].origin = WaterVolumeUnitOrigin(volume);
    state.batch[b].count = 0;
  }
  WaterContactBatch& batch = state.batch[b];
  WaterContact& contact = batch.contacts[batch.count++];
  contact.position = part.body != nullptr ? part.body->position : part.localPosition;
  contact.flow = Vector3{};
  contact.part = &part;
}

void RemoveWaterContacts(const Instance& instance) {
  FinishWaterJobs();  // a job still filling a batch would write flows into moved contacts
  Batches& state = State();
  for (uint32_t b = 0; b <= state.highest; ++b) {
    WaterContactBatch& batch = state.batch[b];
    if (batch.volume == nullptr) continue;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < batch.count; ++i) {
      const ShapeUserRecord* links = GetShapeUserRecord(batch.contacts[i].part);
      if (links != nullptr && links->owner == &instance) continue;
      batch.contacts[kept++] = batch.contacts[i];
    }
    batch.count = kept;
  }
}

void GatherWaterContacts(WaterVolume& volume, PhysicsWorld& world) {
  if (volume.owner == nullptr) return;
  const CollideComponent* collide = FindCollideComponent(volume.owner);
  if (collide != nullptr && (collide->flags & CollideComponent::kCollisionOff) != 0) return;
  const Vector3& half = volume.boxHalfExtents;
  if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) return;
  const Vector3& c = volume.boxCentre;
  PhysicsShape* parts[kMaxWaterParts];
  const uint32_t found = world.QueryShapesInBox({c.x - half.x, c.y - half.y, c.z - half.z, 0.0f},
                                                {c.x + half.x, c.y + half.y, c.z + half.z, 0.0f}, parts,
                                                kMaxWaterParts);
  for (uint32_t i = 0; i < found; ++i) {
    const ShapeUserRecord* links = GetShapeUserRecord(parts[i]);
    if (parts[i]->body == nullptr || links == nullptr || links->owner == nullptr) continue;
    AddWaterContact(volume, *parts[i]);
  }
}

void StartWaterJobs() {
  Batches& state = State();
  if (state.batch[0].volume == nullptr) return;
  state.nextUnclaimed.store(0, std::memory_order_relaxed);  // published to the jobs by AddJobs
  // A job per worker that can help with enough contacts, each filling batches until none is
  // left; the thread finishing the jobs takes the rest. Otherwise the flows are filled here.
  uint32_t contacts = 0;
  for (uint32_t b = 0; b <= state.highest; ++b) contacts += state.batch[b].count;
  const uint32_t helpers = std::min(JobThreadsEnabled() ? JobWorkerCount() : 0u, contacts / kContactsPerHelper);
  if (helpers == 0) {
    FillUnclaimedFlows(state);
    return;
  }
  state.chain = std::make_unique<JobChain>();
  Job jobs[kWaterBatchCount];
  for (uint32_t j = 0; j < helpers; ++j) {
    jobs[j].Reset();
    jobs[j].PushParam(PointerParam(&state));
    jobs[j].run = &RunJobHarness<JobHarness_JobWaterVolume>;
  }
  state.chain->AddJobs(jobs, helpers);
}

WaterContactTotals ProcessWaterContacts() {
  Batches& state = State();
  WaterContactTotals totals;
  FinishWaterJobs();
  for (uint32_t b = 0; b <= state.highest; ++b) {
    const WaterContactBatch& batch = state.batch[b];
    if (batch.volume == nullptr) continue;
    for (uint32_t i = 0; i < batch.count; ++i) ProcessContact(*batch.volume, batch.contacts[i], totals);
  }
  totals.dropped = state.dropped;
  ClearWaterContacts();
  return totals;
}

Vector3 WaterFlowAt(const WaterVolume& volume, const Vector3& point, const Vector3& origin) {
  return volume.ComputeForce(point, origin);
}

}  // namespace zyn
