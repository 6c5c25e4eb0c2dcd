#pragma once
// A world for effect spawning tests: live instances with effects components, effect sets and
// effect resources placed as design data, fragment command parts that record the effect
// spawns FX instances play, and clocks of one frame; every effect left over is freed.

#include <gtest/gtest.h>

#include <vector>

#include "engine/fx/EffectInstance.h"
#include "engine/fx/FXComponent.h"
#include "engine/fx/spawn/EffectClocks.h"
#include "engine/instance/Instance.h"
#include "engine/instance/events/FragmentCommandParts.h"
#include "tests/engine/fx/EffectSetFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {

/// Records the frames of the effect spawns that commands run (their first body word).
class RecordingFragmentParts final : public FragmentCommandParts {
 public:
  FragmentCommandList InstanceList(Instance&) override { return {}; }
  void SpawnEffect(const uint32_t* body, uint32_t, const FragmentEffectContext& context, Instance&, const ObjectData*,
                   uint32_t) override {
    spawned.push_back(body[0]);
    placed = (context.flags & FragmentEffectContext::kHasPosition) != 0;
  }
  void SetRenderScale(Instance&, float) override {}
  float ObjectScale(Instance&) override { return 1.0f; }
  void SetVariable(Instance&, const FragmentVariable&) override {}
  void ControlLight(const uint8_t*) override {}
  void PlaySound(Instance&, int32_t, uint32_t, bool) override {}
  void StopSound(Instance&, int32_t, int32_t) override {}
  void SetSoundParameter(uint32_t, float, float) override {}
  void RampSoundParameter(uint32_t, float, float) override {}
  uint32_t CurrentSurface(Instance&) override { return 0; }
  void CallScriptFunction(Instance&, const char*) override {}
  void RunTypeRecordCommand(Instance&, const uint8_t*) override {}

  std::vector<uint32_t> spawned;
  bool placed = false;
};

/// One effect-spawn command of an effect resource: its frame, filters and a marker word.
struct TimedCommand {
  int16_t frame = 0;
  uint8_t eventType = 0;
  uint8_t subType = 0;
  uint32_t marker = 0;
};

class SpawnTest : public EffectSetTest {
 protected:
  SpawnTest() {
    FXComponentTable().Construct("FXComponentArray");
    savedClocks_ = GetEffectClocks();
    GetEffectClocks().Reset();
  }
  ~SpawnTest() override {
    for (EffectInstance* e = GetEffectList(); e != nullptr; e = GetEffectList()) FreeEffectInstance(e);
    while (GetRequestList() != nullptr) UnqueueEffect(*GetRequestList());
    GetEffectClocks() = savedClocks_;
  }

  /// A live instance with its effects component and the object data given.
  Instance& Born(uint32_t uniqueId, const ObjectData* object = nullptr) {
    Instance& instance = world_.Add(uniqueId);
    instance.objectData = object;
    CreateFXComponent(instance, nullptr, object);
    return instance;
  }

  /// Places an effect resource under `id`: its owner-data word (0: none, else the set placed
  /// under `setId`) and its command list.
  void PlaceEffect(uint32_t id, const std::vector<TimedCommand>& commands, const EffectSetRecord* owner = nullptr) {
    packer::ByteLayout layout;
    const uint32_t head = layout.Append(8);
    layout.Put<uint32_t>(head, owner != nullptr ? Ptr32<const EffectSetRecord>(owner).Word() : 0u);
    const uint32_t list = layout.Append(commands.size() * 12 + 4);
    for (size_t n = 0; n < commands.size(); ++n) {
      const auto at = static_cast<uint32_t>(list + n * 12);
      const auto header = static_cast<uint16_t>(static_cast<uint32_t>(FragmentKind::kEffectSpawn) |
                                                (uint32_t{commands[n].subType} << FragmentCommandHead::kSubTypeShift) |
                                                (1u << FragmentCommandHead::kBodyWordsShift));
      layout.Put<uint16_t>(at, header);
      layout.Put<int16_t>(at + 2, commands[n].frame);
      layout.Put<uint8_t>(at + 4, commands[n].eventType);
      layout.Put<uint32_t>(at + 8, commands[n].marker);
    }
    layout.Put<uint16_t>(static_cast<uint32_t>(list + commands.size() * 12), FragmentCommandHead::kEnd);
    layout.Point(head + 4, list);
    Place(id, layout);
  }

  /// An empty effect set under `id`.
  EffectSetRecord* PlaceSet(uint32_t id) {
    packer::EffectSetSource set;
    set.dtpId = id;
    return Place(id, packer::WriteEffectSet(set));
  }

  /// Runs every live effect's update once with a frame of `ticks`.
  void Frame(int32_t ticks = kEffectTicksPerFrame) {
    GetEffectClocks().Advance(ticks);
    for (EffectInstance* e = GetEffectList(); e != nullptr; e = e->next)
      if (e->update != nullptr) e->update(*e, &GetEffectClocks());
  }

  RecordingFragmentParts parts;

 private:
  ::test::InstanceWorld world_;
  ScopedService<FragmentCommandParts> useParts_{FragmentCommandPartsSlot(), parts};
  EffectClocks savedClocks_;
};

}  // namespace zyn::test
