// A level unit's section file and a runnable's, read from memory as the game reads them: the
// runnable loaded by name, the unit file relocated by the section loader, then the unit's
// arrival as a level unit (its check, the runnable's lists applied, the second check of the
// relocation, the runtime, part activation), and its unload. A fatal error is an expected
// answer to a broken unit; a crash, a read or write outside a section or a hang is a finding.
//
// Input: a 32-bit length, that many bytes of the unit's file, then the runnable's file.
// Seeds: the packer's sample unit and its fixture units, each with a runnable that has lists.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/frame/Runnable.h"
#include "engine/world/frame/RunnableServices.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/streaming/UnitUnload.h"
#include "engine/world/WorldLayer.h"
#include "fuzz/files/SectionFileHarness.h"
#include "tests/engine/world/streaming/UnitLoadFakes.h"
#include "tests/support/QuietGameNotifier.h"
#include "tests/support/UnitFixtures.h"
#include "tools/packer/units/RunnableWriter.h"
#include "tools/packer/units/UnitFileWriter.h"

namespace {

constexpr const char* kRunnablePrefix = "start";

// Substitutes ids as a chapter replay does, so the substitution's writes are exercised.
class ReplayServices final : public zyn::RunnableServices {
 public:
  void SetBool(uint16_t, uint32_t, uint32_t, bool) override {}
  void SetInt(uint16_t, uint32_t, uint32_t, int32_t) override {}
  void SetFloat(uint16_t, uint32_t, uint32_t, float) override {}
  bool SubstitutesObjects() override { return true; }
  uint16_t SubstituteObject(uint16_t objectId) override { return static_cast<uint16_t>(objectId ^ 0x55); }
};

// The world's services, set up once per process.
struct World {
  fuzz::SectionFileHarness harness;
  test::RecordingFileRequests requests;
  test::SignalAndStateHooks hooks;
  test::QuietGameNotifier notifier;
  ReplayServices runnableServices;
  World() {
    zyn::CreateRunnableHolder();
    zyn::UnitFileRequestsSlot().Install(requests);
    zyn::UnitRelocationHooksSlot().Install(hooks);
    zyn::GameNotifierSlot().Install(notifier);
    zyn::RunnableServicesSlot().Install(runnableServices);
  }
};

std::vector<uint8_t> Seed(const std::vector<uint8_t>& unit, const packer::RunnableSource& runnable) {
  const std::vector<uint8_t> start = packer::WriteRunnableFile(runnable);
  std::vector<uint8_t> seed(4);
  const auto length = static_cast<uint32_t>(unit.size());
  std::memcpy(seed.data(), &length, 4);
  seed.insert(seed.end(), unit.begin(), unit.end());
  seed.insert(seed.end(), start.begin(), start.end());
  return seed;
}

void WriteSeeds(const char* folder) {
  packer::RunnableSource start{.unitId = 10, .unitName = "harbour", .startIntroId = 101};
  start.variableList = packer::VariableListSource{
      .barredObjects = {{5, {5, 0, 6}}, {7, {}}},
      .values = {{.name = 1, .kind = 1, .intValue = 3}, {.name = 2, .kind = 2, .floatValue = 1.0f, .owned = true}}};
  start.valueList = std::vector<packer::VariableValueSource>{{.name = 3, .kind = 0, .intValue = 1}};
  fuzz::WriteSeed(folder, "unit-harbour", Seed(packer::WriteUnitFile(test::HarbourUnit()), start));
  const std::vector<uint8_t> sample = fuzz::ConvertedSample("units/oceanvista.unit.txt");
  if (!sample.empty()) fuzz::WriteSeed(folder, "unit-sample", Seed(sample, start));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteSeeds(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  uint32_t unitLength = 0;
  if (size < 4) return 0;
  std::memcpy(&unitLength, data, 4);
  if (unitLength > size - 4) return 0;
  const uint8_t* unitBytes = data + 4;
  const uint8_t* runnableBytes = unitBytes + unitLength;
  const size_t runnableLength = size - 4 - unitLength;

  zyn::RunnableHolder& holder = *zyn::GetRunnableHolder();
  // A fresh name each input: a file a fatal error cut short keeps its path.
  static uint64_t runnables = 0;
  const std::string name = kRunnablePrefix + std::to_string(runnables++);
  const std::string path = "data\\Design\\Runnables\\" + name + ".drm";
  world.harness.files.Add(path, std::vector<uint8_t>(runnableBytes, runnableBytes + runnableLength));
  zyn::Runnable::PushName(holder, name.c_str());
  world.harness.Survives([&] { zyn::Runnable::Load(holder); });
  world.harness.files.Add(path, {});

  void* primary = nullptr;
  zyn::ResolveObject* unitFile = world.harness.Load("unit", unitBytes, unitLength, &primary);
  if (unitFile != nullptr && primary != nullptr) {
    world.requests.requests.clear();
    zyn::StreamUnit* slot = zyn::RequestStreamUnitLoad("level", nullptr, nullptr, false);
    if (slot != nullptr && !world.requests.requests.empty()) {
      const test::RecordingFileRequests::Request request = world.requests.requests.front();
      slot->unitDataSize = zyn::GetResolvePrimarySize(unitFile);
      const bool arrived = world.harness.Survives(
          [&] { request.completion(static_cast<zyn::UnitData*>(primary), request.requester, request.slot); });
      if (arrived && slot->GetState() == zyn::StreamUnit::kLoaded) {
        world.harness.Survives([&] {
          zyn::UnloadStreamUnit(*slot, false);
          zyn::ReleaseUnloadedStreamUnits();
        });
      }
    }
  }
  test::ClearStreamingWorld();
  world.harness.Release(unitFile);
  holder.currentName[0] = '\0';
  world.harness.Survives([&] { zyn::Runnable::Load(holder); });  // releases the runnable's file
  return 0;
}
