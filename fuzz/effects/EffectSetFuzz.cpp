// An effect set's emitter records as loaded data, their pointer words relocated into the set
// (or a little past it) by the input: each record is acquired twice and released, and the
// definitions it builds give pool sizes, frames, events, colours and spawn positions. Each
// definition then runs an emitter through ten frames of both emitter passes (its particles
// spawned, updated and drawn into its vertex buffer, the posted commands drained) before all
// emitters are released.
//   cmake --build build/fuzz --target fuzz_effect_set
//   build/fuzz/fuzz/fuzz_effect_set -max_total_time=300 -timeout=10 -detect_leaks=0

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/random/Random.h"
#include "engine/fx/EffectInstance.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/EmitterEvaluation.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/EmitterProcess.h"
#include "engine/fx/EmitterSystem.h"
#include "engine/fx/FXView.h"
#include "engine/fx/process/EmitterPasses.h"
#include "engine/fx/process/EmitterStart.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/resource/ResolveSection.h"
#include "engine/resource/SectionFormat.h"
#include "fuzz/LowBlock.h"
#include "tests/support/EffectsViewAlongY.h"

namespace {

constexpr uint32_t kDesignDataType = 7;
constexpr uint32_t kSetId = 0x4100;
constexpr size_t kMostBytes = 1 << 16;

void Exercise(zyn::EmitterDefinition& d, const uint8_t* data, size_t size) {
  float values[4] = {};
  int32_t numbers[2] = {};
  std::memcpy(values, data, size < sizeof values ? size : sizeof values);
  std::memcpy(numbers, data, size < sizeof numbers ? size : sizeof numbers);
  (void)zyn::GetPoolSize(d);
  (void)zyn::GetFrame(d, values[0], numbers[1], values[2]);
  (void)zyn::GetEventValue(d, 0, values[0], values[1], values[2]);
  (void)zyn::GetEventValue(d, 1, values[3], values[1], values[0]);
  const zyn::TrackPosition at = zyn::GetTrackPosition(values[0], values[1]);
  (void)zyn::ApplyGradientsAt(d, {1, 1, 1, 1}, values[0], values[1], at.index, at.fraction);
  (void)zyn::GetScaledVector0(d, at.index, at.fraction);
  (void)zyn::RandomStartFrame(d);
  (void)zyn::RandomSpin(d, at.index, at.fraction);
  for (int32_t number = -1; number < 40; ++number) (void)zyn::GetSpawnPosition(d, at.index, at.fraction, number);
  (void)zyn::GetSpawnPosition(d, at.index, at.fraction, numbers[0]);
}

constexpr int kFrames = 10;
/// The effect that owns the emitters; ending emitters ask it to stop.
zyn::EffectInstance gOwner = {};

/// An emitter of the definition in front of the camera, started and on its state list.
void StartEmitter(zyn::EmitterDefinition& d, const float* place) {
  zyn::EmitterInstance* e = zyn::GetEmitterSystem().pool.Allocate();
  if (e == nullptr) return;
  zyn::ResetEmitterRecord(*e);
  e->definition = zyn::AcquireEmitterDefinition(d.record, kSetId);
  if (e->definition == nullptr) {
    zyn::GetEmitterSystem().pool.Free(*e);
    return;
  }
  const int32_t slots = zyn::AllocateEmitterParticles(*e, d);
  e->vertices.Allocate(slots, &e->usedVertices);
  e->owningEffect = &gOwner;
  e->fixedPosition = {place[0], place[1], place[2], 0.0f};
  e->flags |= zyn::EmitterInstance::kFlagWorldPlaced;
  zyn::InitEmitterFromDefinition(*e, d);
  zyn::GetEmitterSystem().lists.PushByState(*e);
  zyn::CountLiveEmitter(e->definition, 1);
}

void RunFrames() {
  for (int frame = 0; frame < kFrames; ++frame) {
    test::LookAlongY();
    zyn::StartEmitterPass0(0, 1.0f, nullptr, 0);
    zyn::StartEmitterPass1();
    zyn::FinishEmitterProcess();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::EmitterDataRecord) || size > kMostBytes) return 0;
  static zyn::DTPDataSection designData;
  zyn::ResolveSection* previous = zyn::GetResolveSection(kDesignDataType);
  zyn::SetResolveSection(kDesignDataType, &designData);
  bool existed = false;
  designData.AllocateTyped(kSetId, 0, 0, static_cast<uint32_t>(size), &existed);
  auto* bytes = static_cast<uint8_t*>(designData.GetData(static_cast<zyn::ResolveHandle>(kSetId)));
  std::memcpy(bytes, data, size);
  fuzz::LowBlock::RelocateMarkedWordsIn(bytes, size);
  designData.Construct(static_cast<zyn::ResolveHandle>(kSetId), zyn::ResolveSectionRecord{});

  const size_t records = size / sizeof(zyn::EmitterDataRecord);
  for (size_t i = 0; i < records; ++i) {
    auto* record = reinterpret_cast<zyn::EmitterDataRecord*>(bytes + i * sizeof(zyn::EmitterDataRecord));
    record->runtime = nullptr;
    zyn::EmitterDefinition* first = zyn::AcquireEmitterDefinition(record, kSetId);
    zyn::EmitterDefinition* second = zyn::AcquireEmitterDefinition(record, kSetId);
    if (first != nullptr) {
      Exercise(*first, data + i * 16 % size, size - i * 16 % size);
      float place[3] = {};
      std::memcpy(place, data + i * 12 % size, size - i * 12 % size < sizeof place ? size - i * 12 % size : sizeof place);
      StartEmitter(*first, place);
    }
    zyn::ReleaseEmitterDefinition(second);
    zyn::ReleaseEmitterDefinition(first);
  }
  RunFrames();
  zyn::ShutdownEmitters();
  zyn::UnqueueEffect(gOwner);
  gOwner = {};
  designData.ReleaseResource(static_cast<zyn::ResolveHandle>(kSetId));
  zyn::SetResolveSection(kDesignDataType, previous);
  return 0;
}
