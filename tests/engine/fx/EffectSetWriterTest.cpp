/*
 * Writes effect sets with the packer, places them as loaded resources and reads them back through
 * the engine's own records. This ties the writer's layout to what the engine expects: counts,
 * pointer words and the tables behind them. Acquiring a definition serves as the bounds check,
 * since it gives null when a table runs past the end of its set. Each successful acquire is paired
 * with a release through the record's runtime word.
 */
#include <gtest/gtest.h>

#include "engine/fx/WindSystem.h"
#include "engine/instance/Instance.h"
#include "engine/world/emitters/ProbeDescriptor.h"
#include "tests/engine/fx/EffectSetFixture.h"

namespace zyn::test {
namespace {

using EffectSetWriterTest = EffectSetTest;

TEST_F(EffectSetWriterTest, LightsAndWindSourcesAreReachedThroughTheSetsWords) {
  packer::EffectSetSource source;
  source.dtpId = 800;
  source.flags = EffectSetRecord::kPlayerBound;
  packer::EffectLightBytes light{};
  // Two identical lights are written, so a 1 found at byte 13 of the second one shows that the
  // lights lie exactly kLightDefinitionBytes apart.
  light[0] = 1;
  light[13] = 1;
  source.lights = {light, light};
  packer::WindSourceContents gust;
  gust.nodes.resize(2);
  for (WindNodeRecord& node : gust.nodes) {
    node.active = 1;
    node.outerRadius = 50.0f;
    node.strength = 3.0f;
  }
  gust.overridesUnitWide = 1;
  source.winds = {gust};
  source.emitters = {EnabledEmitter()};
  EffectSetRecord* set = Place(800, packer::WriteEffectSet(source));
  EXPECT_EQ(set->flags, EffectSetRecord::kPlayerBound);
  EXPECT_EQ(set->dtpId, 800u);
  EXPECT_EQ(set->emitterCount, 1);
  ASSERT_NE(set->lights.Get(), nullptr);
  EXPECT_EQ(set->lights.Get()[EffectSetRecord::kLightDefinitionBytes + 13], 1) << "the second light";
  ASSERT_EQ(set->windSourceCount, 1);
  // The set holds its wind sources as an untyped const pointer, so the casts are needed before the
  // nodes can be reached and the source handed to AddEffectWind.
  auto* wind = static_cast<WindSourceData*>(const_cast<void*>(set->windSources.Get()));
  EXPECT_EQ(wind->overridesUnitWide, 1);
  ASSERT_EQ(wind->nodeCount, 2u);
  EXPECT_EQ(wind->nodes.Get()[1].outerRadius, 50.0f);
  EXPECT_NE(AcquireEmitterDefinition(set->emitters.Get(), 800), nullptr) << "the set's words all lie inside it";
  ReleaseEmitterDefinition(set->emitters.Get()->runtime.Get());

  // The wind effect of the set blows where it is started.
  GetWindSystem().Reset();
  Instance owner;
  owner.position = {10.0f, 0.0f, 0.0f, 0.0f};
  AddEffectWind(wind, owner);
  // The query is made at the owner's own position after one update, so it finds the wind where the
  // effect was started.
  GetWindSystem().Update(1);
  EXPECT_NE(GetWindSystem().FindEffectWinds(owner.position), 0u);
  GetWindSystem().Reset();
}

TEST_F(EffectSetWriterTest, AnEmittersSurfaceTableIsWrittenAndMustLieInsideTheSet) {
  packer::EffectSetSource source;
  source.dtpId = 801;
  source.emitters = {EnabledEmitter()};
  source.emitters[0].surfaces = {{0, 5}, {12, 6}};
  EffectSetRecord* set = Place(801, packer::WriteEffectSet(source));
  EmitterDataRecord* record = const_cast<EmitterDataRecord*>(set->emitters.Get());
  ASSERT_EQ(record->surfaceCount, 2);
  ASSERT_NE(record->surfaces.Get(), nullptr);
  EXPECT_EQ(record->surfaces.Get()[1].material, 12);
  EXPECT_EQ(record->surfaces.Get()[1].value, 6);
  EXPECT_NE(AcquireEmitterDefinition(record, 801), nullptr);
  // This gives back the only use, which clears the record's runtime word. The next acquire
  // therefore has to build from the record again and meets the changed count.
  ReleaseEmitterDefinition(record->runtime.Get());
  record->surfaceCount = 60000;  // a count that runs past the set's end
  EXPECT_EQ(AcquireEmitterDefinition(record, 801), nullptr) << "refused, not read beyond its resource";
}

TEST_F(EffectSetWriterTest, EachProbesSurfaceEntriesAreWrittenBehindItAndMustLieInsideTheSet) {
  packer::EffectEmitterSource emitter = EnabledEmitter();
  packer::EffectProbeSource bare;
  bare.descriptor.length = 4.0f;
  packer::EffectProbeSource ground;
  ground.descriptor.bone = 2;
  // The source claims 9 entries but lists 2; the record must say 2, or a reader would run on into
  // unrelated bytes.
  ground.descriptor.surfaceCount = 9;  // the entries' count is written, whatever the source held
  ground.surfaces = {{.material = 0, .effectIndex = -1, .valueB = 1, .valueA = 7},
                     {.material = 30, .effectIndex = 2, .valueB = 0, .valueA = 8}};
  emitter.probes = {bare, ground};
  emitter.record.probeCount = 2;
  EmitterDataRecord* record = PlaceEmitter(802, emitter);
  const ProbeDescriptor* probes = record->probes.Get();
  ASSERT_NE(probes, nullptr);
  EXPECT_EQ(probes[0].surfaceCount, 0);
  EXPECT_EQ(probes[0].surfaces.Get(), nullptr) << "no entries: no pointer";
  EXPECT_EQ(probes[1].bone, 2);
  ASSERT_EQ(probes[1].surfaceCount, 2);
  ASSERT_NE(probes[1].surfaces.Get(), nullptr);
  EXPECT_EQ(probes[1].surfaces.Get()[0].valueB, 1);
  EXPECT_EQ(probes[1].surfaces.Get()[1].material, 30);
  EXPECT_EQ(probes[1].surfaces.Get()[1].valueA, 8);
  EXPECT_NE(AcquireEmitterDefinition(record, 802), nullptr);
  ReleaseEmitterDefinition(record->runtime.Get());
  // Only the second probe is damaged, so the refusal shows that the check goes past the first
  // probe, which has no entries.
  const_cast<ProbeDescriptor&>(probes[1]).surfaceCount = 60000;
  EXPECT_EQ(AcquireEmitterDefinition(record, 802), nullptr) << "entries past the set's end are refused";
}

}  // namespace
}  // namespace zyn::test
