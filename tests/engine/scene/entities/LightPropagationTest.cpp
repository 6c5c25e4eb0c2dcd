// Dynamic lights carried through cell links and open portals: their records, the portal side
// test, closed portals and inactive cells, scopes, the 64 records that mark bins, and the
// entities linked from the bins the light covers.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/lights/CommonRenderLight.h"
#include "engine/scene/cells/SceneDynamicPortal.h"
#include "engine/scene/entities/LightViewVolumes.h"
#include "engine/scene/entities/SceneLightPath.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "tests/engine/scene/entities/LightTestSupport.h"

namespace {

using entities_test::kCellarId;
using entities_test::kEastId;
using entities_test::kWestId;
using zyn::SceneCell;
using entities_test::At;
using zyn::SceneLight;

// Places lights in small cell groups and asks each cell, by record, whether the light arrived. A
// light's volume, scope and shadows, with the state of cells and portals, decide which cells get a
// record. The record's index, when below 64, is also the light's bit in the masks of that cell's
// bins, and entities find their lights through those masks. Tests therefore follow one chain:
// light to record, record to bin mask, mask to the lists held by entity and light. The shadow test
// at the end builds its own scene on a device whose render lights can cast shadows.
class LightPropagationTest : public entities_test::LightSceneTest {
 protected:
  // FindLightRecord gives -1 when the cell has no record of the light, and 0 is a real record, so
  // the test is for zero or more.
  bool HasRecord(const SceneCell* cell, const SceneLight* light) { return cell->FindLightRecord(light) >= 0; }
};

TEST_F(LightPropagationTest, ADynamicLightIsCarriedThroughLinksAndOpenPortals) {
  LoadYard();
  // The sphere spans x from 2 to 12, so it crosses the portal at x = 10. The cellar ends at x =
  // -30, far outside it: a link carries the light whether or not its volume gets there.
  SceneLight* light = MakeLight(0, 5.0f, {7, 0, 2}, 0);
  EXPECT_TRUE(HasRecord(West(), light));
  EXPECT_TRUE(HasRecord(Cellar(), light)) << "the west's link carries it";
  EXPECT_TRUE(HasRecord(East(), light)) << "through the portal its volume touches";
  EXPECT_EQ(Ids(light->Cells()), (std::vector<int16_t>{kWestId, kEastId, kCellarId}));
  EXPECT_TRUE(West()->GetLightRecords()[0].IsUnclipped()) << "a light without shadows arrives unclipped";

  // This sphere ends at x = 5, short of the portal at x = 10, yet the link still takes it to the
  // cellar.
  SceneLight* small = MakeLight(0, 2.0f, {3, 0, 2}, 0);
  EXPECT_FALSE(HasRecord(East(), small)) << "a volume that misses the portal stays out";
  EXPECT_TRUE(HasRecord(Cellar(), small));
}

TEST_F(LightPropagationTest, ClosedPortalsAndInactiveCellsStopTheLight) {
  LoadYard();
  SceneLight* light = MakeLight(0, 5.0f, {7, 0, 2}, 0);
  ASSERT_TRUE(HasRecord(East(), light));
  West()->GetStaticPortal(0).SetOpen(false);  // relights what touches the portal
  EXPECT_FALSE(HasRecord(East(), light));
  EXPECT_TRUE(HasRecord(West(), light));
  West()->GetStaticPortal(0).SetOpen(true);
  EXPECT_TRUE(HasRecord(East(), light));
  East()->SetActive(false);
  // At z = 2.5 the sphere still crosses the open portal, so only the east's inactivity can keep it
  // out.
  light->SetMatrix(At(7, 0, 2.5f));
  EXPECT_FALSE(HasRecord(East(), light)) << "an inactive cell takes no light";
  Cellar()->SetActive(false);
  light->SetMatrix(At(7, 0, 2));
  EXPECT_FALSE(HasRecord(Cellar(), light));
}

TEST_F(LightPropagationTest, ScopesKeepTheLightToItsCellsGroupOrList) {
  LoadYard();
  static const uint16_t kWestAndEast[] = {kWestId, kEastId};
  struct Case {
    uint32_t scope;
    std::vector<bool> reached;  ///< west, east, cellar
  };
  // All cases use the same light, which would reach all three cells unscoped. The cellar's id is
  // not in the list, so the listed scope drops it even though the west links to it.
  const Case cases[] = {
      {0, {true, true, true}},
      {SceneLight::kScopeHomeCell, {true, false, false}},
      {SceneLight::kScopeListedCells, {true, true, false}},
      {SceneLight::kScopeOwnGroup, {false, false, false}},  // no home group: no cell of it is found
  };
  for (const Case& c : cases) {
    // Created disabled, so that the scope and the id list are in place before SetEnabled lights
    // the cells.
    SceneLight* light = MakeLight(0, 5.0f, {7, 0, 2}, 0, false);
    light->SetScope(c.scope);
    light->SetCellIdList(kWestAndEast, 2);
    light->SetEnabled(true);
    EXPECT_EQ(HasRecord(West(), light), c.reached[0]) << "scope " << c.scope;
    EXPECT_EQ(HasRecord(East(), light), c.reached[1]) << "scope " << c.scope;
    EXPECT_EQ(HasRecord(Cellar(), light), c.reached[2]) << "scope " << c.scope;
    light->Release();
  }
  // The same scope that reached nothing above reaches all three cells once the light has the yard
  // as its home group.
  SceneLight* own = MakeLight(0, 5.0f, {7, 0, 2}, 0, false);
  own->SetScope(SceneLight::kScopeOwnGroup);
  own->SetHomeGroup(yard);
  own->SetEnabled(true);
  EXPECT_TRUE(HasRecord(West(), own) && HasRecord(East(), own) && HasRecord(Cellar(), own));
}

TEST_F(LightPropagationTest, ALightOnAPortalsPlanePassesItOnlyIntoItsSecondCell) {
  LoadYard();
  LoadAnnex();
  // Exactly on the plane x = 10 of the west's portal into the east: it faces away.
  SceneLight* free = MakeLight(0, 3.0f, {10, 0, 2}, 0);
  EXPECT_EQ(free->HomeCell(), West());
  EXPECT_FALSE(HasRecord(East(), free));
  // From the annex into the west through a portal on the same plane: the annex is home,
  // the west second, so the light standing in the portal lights both.
  AnnexCell()->CreateDynamicPortal(West(), entities_test::PortalVertices(false).data(), 4, 0);
  SceneLight* homed = MakeLight(0, 3.0f, {10, 0, 2}, 0, false);
  // The point lies on the edge of both the annex and the west; naming the annex as home group
  // decides which of them is the home cell and leaves the west as second.
  homed->SetHomeGroup(annex);
  homed->SetEnabled(true);
  ASSERT_EQ(homed->HomeCell(), AnnexCell());
  ASSERT_EQ(homed->SecondCell(), West());
  EXPECT_TRUE(HasRecord(West(), homed));
}

TEST_F(LightPropagationTest, ADirectionalLightPassesThePortalsItShinesInto) {
  LoadYard();
  struct Case {
    float dx;
    bool reachesEast;
  };
  // The west's portal is wound to face -x. Direction +1 runs against that normal and so into the
  // east, while -1 runs along it and away. The range of 1 would not reach x = 10 from the origin,
  // so range plays no part.
  for (const Case c : {Case{1.0f, true}, Case{-1.0f, false}}) {
    SceneLight* sun = MakeLight(SceneLight::kDirectional, 1.0f, {0, 0, 0}, 0, false);
    zyn::Matrix m = At(0, 0, 5);
    m.m[2][0] = c.dx;
    // Clearing the z term leaves the row as (dx, 0, 0), parallel to the portal's normal.
    m.m[2][2] = 0.0f;  // the third row is the direction
    sun->SetMatrix(m);
    sun->SetForcedCell(West());  // an unbounded light finds no home cell of its own
    sun->SetEnabled(true);
    EXPECT_TRUE(HasRecord(West(), sun));
    EXPECT_EQ(HasRecord(East(), sun), c.reachesEast) << "direction x " << c.dx;
    // Released before the next pass, so each direction is tried without the earlier light in the
    // cells.
    sun->Release();
  }
}

TEST_F(LightPropagationTest, OnlySixtyFourObjectLinkingLightsGetARecordInACell) {
  LoadYard();
  SceneLight* plain = MakeLight(0, 1.0f, {20, 0, 5}, 0, false);
  plain->SetLinksObjects(false);
  plain->SetEnabled(true);
  ASSERT_EQ(East()->FindLightRecord(plain), 0);
  // Each linking light that finds no free record takes the plain light's, which moves up.
  std::vector<SceneLight*> linking;
  for (int i = 0; i < 64; ++i) {
    linking.push_back(MakeLight(0, 1.0f, {20, 0, 5}, 0));
    // The first linking light takes record 0 and the plain light moves to 1; after the last,
    // linking lights hold 0 to 63 and the plain light sits at 64.
    EXPECT_EQ(East()->FindLightRecord(plain), i + 1);
  }
  for (SceneLight* light : linking) EXPECT_LT(East()->FindLightRecord(light), 64);
  // Records 0 to 63 now all belong to linking lights, so there is none left for this one to take
  // over.
  SceneLight* refused = MakeLight(0, 1.0f, {20, 0, 5}, 0);
  EXPECT_EQ(East()->FindLightRecord(refused), -1) << "a 65th linking light is refused";
  // A light that links no objects needs no mask bit, so it can simply follow the plain light at
  // 64.
  SceneLight* another = MakeLight(0, 1.0f, {20, 0, 5}, 0, false);
  another->SetLinksObjects(false);
  another->SetEnabled(true);
  EXPECT_EQ(East()->FindLightRecord(another), 65) << "a light that links no objects still gets one";
  const zyn::SceneCellBin& bin = East()->GetBin(0);
  // The two masks are joined because a light sets its bit in one or the other, depending on
  // whether it covers the bin wholly or partly.
  EXPECT_EQ(bin.partlyInsideLightMask | bin.insideLightMask, ~uint64_t{0}) << "64 bits, one per linking light";
  zyn::SceneEntity* entity = MakeEntity({20, 0, 5}, 0.5f, 0);
  EXPECT_EQ(entity->Lights().size(), 64u) << "the records beyond 64 mark nothing";
}

TEST_F(LightPropagationTest, TheLightsBinsLinkTheEntitiesThatTakeIt) {
  LoadYard();
  // Range 14 from (-5, 0, 5): the west's first bin lies wholly inside, the second partly.
  zyn::SceneEntity* inFull = MakeEntity({-5, 0, 5}, 1.0f, 0);
  zyn::SceneEntity* unlit = MakeEntity({-5, 0, 5}, 1.0f, zyn::SceneEntityPublicData::kUnlit);
  zyn::SceneEntity* reached = MakeEntity({3, 0, 5}, 1.0f, 0);
  // From the light this is 14 along x, 9 along y and 4 along z, about 17.1 away; less its radius
  // of 0.5 it is still beyond the range of 14.
  zyn::SceneEntity* beyond = MakeEntity({9, 9, 9}, 0.5f, 0);
  zyn::SceneEntity* declines = MakeEntity({-5, 0, 5}, 1.0f, 0, /*flags=*/0);
  // Made after the five entities above, so here the light has to find them; the later entity has
  // to find the light. The first bin's farthest corner is about 12.2 away, within 14, and the
  // second bin's about 18.7, which makes it only partly lit.
  SceneLight* light = MakeLight(0, 14.0f, {-5, 0, 5}, 0);
  const int32_t record = West()->FindLightRecord(light);
  // Must stop the test on failure: the index becomes a shift count below, and shifting by -1 is
  // undefined.
  ASSERT_GE(record, 0);
  const uint64_t bit = uint64_t{1} << record;
  EXPECT_NE(West()->GetBin(0).insideLightMask & bit, 0u);
  EXPECT_NE(West()->GetBin(1).partlyInsideLightMask & bit, 0u);
  struct Expect {
    zyn::SceneEntity* entity;
    bool linked;
    const char* why;
  };
  const zyn::SceneEntity* late = MakeEntity({-6, 0, 5}, 1.0f, 0);
  const Expect expects[] = {
      {inFull, true, "a lit entity of a wholly lit bin"},
      {unlit, false, "light mode 2 is never linked"},
      {reached, true, "a partly lit bin's entity its volume reaches"},
      {beyond, false, "a partly lit bin's entity beyond the volume"},
      {declines, false, "a drawable that takes no lights"},
      {const_cast<zyn::SceneEntity*>(late), true, "an entity placed later links from the bin's mask"},
  };
  for (const Expect& e : expects) EXPECT_EQ(Lists(e.entity->Lights(), light), e.linked) << e.why;

  light->Release();  // the only light of the cell
  EXPECT_EQ(West()->GetBin(0).insideLightMask, 0u);
  EXPECT_EQ(West()->GetBin(1).partlyInsideLightMask, 0u);
  // The record is emptied in place, so the index taken before the release can still be read.
  EXPECT_EQ(West()->GetLightRecords()[static_cast<size_t>(record)].light, nullptr);
  EXPECT_TRUE(inFull->Lights().empty());
}

TEST_F(LightPropagationTest, AnEntityThatTurnsLitIsLinkedAndOneThatTurnsUnlitIsLetGo) {
  LoadYard();
  SceneLight* light = MakeLight(0, 14.0f, {-5, 0, 5}, 0);
  zyn::SceneEntity* entity = MakeEntity({-5, 0, 5}, 1.0f, zyn::SceneEntityPublicData::kUnlit);
  EXPECT_TRUE(entity->Lights().empty());
  entity->SetLightMode(0);
  EXPECT_TRUE(Lists(entity->Lights(), light));
  EXPECT_TRUE(Lists(light->LitEntities(), entity));
  entity->SetLightMode(zyn::SceneEntityPublicData::kUnlit);
  EXPECT_TRUE(entity->Lights().empty());
  EXPECT_TRUE(light->LitEntities().empty());
  // An identical matrix changes nothing: the link forgotten here stays forgotten.
  entity->SetLightMode(0);
  // The link is held on both sides, by the entity and by the light, so both must forget it to
  // break it by hand.
  entity->ForgetLight(light);
  light->ForgetLitEntity(entity);
  entity->SetMatrix(entity->GetPublicData().matrix);
  EXPECT_TRUE(entity->Lights().empty());
  entity->SetMatrix(At(-5, 0, 5.5f));
  EXPECT_TRUE(Lists(entity->Lights(), light)) << "a real move relinks";
}

TEST_F(LightPropagationTest, ViewVolumesGatherInARecordUntilAnUnclippedArrival) {
  LoadYard();
  SceneLight* light = MakeLight(0, 2.0f, {20, 0, 5}, 0);
  // MakeLight has already lit the east, and a light without shadows leaves an unclipped record.
  // View volumes gather only in a record that is not yet unclipped, so that one has to go first.
  East()->RemoveLight(light);  // start the east's record afresh
  light->UnregisterFromAllCells();
  zyn::ViewVolume* first = zyn::NewHeapViewVolume();
  first->SetPointOrDirection({0, 0, 5, 1}, true);
  zyn::ViewVolume* second = zyn::NewHeapViewVolume();
  second->SetPointOrDirection({0, 0, 6, 1}, true);
  // Two ways into the east, each with its view volume.
  for (zyn::ViewVolume* volume : {first, second}) {
    zyn::SceneLightPath path;
    East()->PropagateLight(light, path, volume);
    EXPECT_TRUE(path.entries.empty()) << "the path is unwound";
  }
  // Held by reference, so the checks after the later unclipped arrival read the same record as
  // changed in place.
  const zyn::SceneCellLightRecord& record = East()->GetLightRecords()[static_cast<size_t>(East()->FindLightRecord(light))];
  EXPECT_EQ(record.viewVolumes.size(), 2u);
  // Each volume's serialised form is packed into the one buffer, so its size is the sum of the
  // two.
  EXPECT_EQ(record.packedTrees.size(), first->SerialisedSize() + second->SerialisedSize());
  // Propagation is driven by hand here, so the bin masks are brought up to date by a call of their
  // own.
  East()->ComputeLightMasks(light);
  EXPECT_NE(East()->GetBin(0).partlyInsideLightMask, 0u) << "a view volume reaches the bin";
  zyn::SceneLightPath path;
  // A null view volume stands for an arrival that nothing clips.
  East()->PropagateLight(light, path, nullptr);
  EXPECT_TRUE(record.IsUnclipped()) << "an unclipped arrival lets the view volumes go";
  EXPECT_TRUE(record.packedTrees.empty());
  zyn::ReleaseViewVolume(first);
  zyn::ReleaseViewVolume(second);
  yard->ShiftOrigin({5, 0, 0, 0});  // records without view volumes move nothing
}

TEST_F(LightPropagationTest, ASpotOrPointLightOfRangeZeroLightsNothingOfItsOwn) {
  LoadYard();
  SceneLight* spot = MakeLight(SceneLight::kSpot, 0.0f, {5, 0, 5}, 0);
  EXPECT_EQ(spot->Volume().kind, zyn::kVolumeEmpty);
  EXPECT_FALSE(HasRecord(East(), spot));
  SceneLight* closed = MakeLight(SceneLight::kSpot, 4.0f, {5, 0, 5}, 0);
  EXPECT_EQ(closed->Volume().kind, zyn::kVolumeCone) << "a spot of no spread is still a cone";
  SceneLight* point = MakeLight(0, 0.0f, {5, 0, 5}, 0);
  // Unlike the spot, a point light of range zero keeps its kind of volume, a sphere with no
  // extent, so code that switches on the kind must not expect an empty one.
  EXPECT_EQ(point->Volume().kind, zyn::kVolumeSphere);
  EXPECT_FALSE(HasRecord(East(), point));
}

TEST_F(LightPropagationTest, AFullLinkRebuildLeavesTheSameRecordsAndLinks) {
  LoadYard();
  zyn::SceneEntity* entity = MakeEntity({-5, 0, 5}, 1.0f, 0);
  SceneLight* light = MakeLight(0, 14.0f, {-5, 0, 5}, 0);
  // Taken before the rebuild for comparison. The counts of one below would become two if a rebuild
  // added links without dropping the old ones.
  const std::vector<int16_t> cells = Ids(light->Cells());
  scene.MarkLinksDirty();
  scene.RebuildLinks(true);
  EXPECT_EQ(Ids(light->Cells()), cells);
  EXPECT_TRUE(HasRecord(West(), light));
  EXPECT_EQ(entity->Lights().size(), 1u) << "linked once, not twice";
  EXPECT_EQ(light->LitEntities().size(), 1u);
}

/// A render light that keeps what both back ends keep of a light and draws nothing.
class KeptRenderLight final : public zyn::CommonRenderLight {
 public:
  using CommonRenderLight::CommonRenderLight;
  // Instances come from new in CreateRenderLight and delete themselves here, so one must not be
  // placed on the stack or used after Release.
  void Release() override { delete this; }
  void AddReceiverBounds(const zyn::Vector4&, const zyn::Vector4&) override {}
  bool HasShadowMapThisFrame() const override { return false; }
  uintptr_t GetDrawRecordWord() const override { return 0; }
  uint32_t GetObjectSize() const override { return sizeof(*this); }
};

/// A device whose render lights keep their resource's shadow casting.
class StandInLightDevice final : public zyn::NullRenderDevice {
 public:
  // The untyped data is taken to be a LightResource; the const is cast away because the render
  // light's constructor wants a mutable pointer.
  zyn::IRenderLight* CreateRenderLight(const void* data) override {
    return new KeptRenderLight(static_cast<zyn::LightResource*>(const_cast<void*>(data)));
  }
};

TEST(ShadowCastingLightTest, ALightWhoseShadowsAreActiveCarriesViewVolumesCutByItsCellsOccluders) {
  // Locals are destroyed in reverse order, so the scene declared below goes before the device and
  // the group data it was built on.
  cells_test::PlacedGroup harbourData(packer::LayOutCellGroup(cells_test::Harbour()));
  StandInLightDevice device;
  zyn::Scene scene(&device);
  ASSERT_NE(scene.CreateCellGroup(harbourData.record(), harbourData.bytes.get(), harbourData.size, nullptr), nullptr);
  SceneCell* quay = scene.FindCellById(cells_test::kQuayId);
  entities_test::FakeLightResource casting(0, 6.0f), plain(0, 6.0f);
  // Set before the scene light is created from the resource, so that its render light sees a
  // resource that casts shadows.
  casting.parameters.castsShadows = true;
  // Both lights get the same place, range and mode, leaving the resource's shadow casting as the
  // only difference between them.
  auto place = [&](entities_test::FakeLightResource& resource) {
    SceneLight* light = scene.CreateSceneLight(&resource);
    light->SetMatrix(At(-3, 0, 2));
    light->SetLightMode(0);
    light->SetEnabled(true);
    return light;
  };
  SceneLight* shadowed = place(casting);
  SceneLight* lit = place(plain);
  ASSERT_NE(shadowed->GetRenderLight(), nullptr);
  EXPECT_TRUE(shadowed->WithinNearShadow()) << "the render light's shadows are active";
  EXPECT_FALSE(lit->WithinNearShadow()) << "its resource casts none";
  // Looks the record up anew on every call, since switching shadows relights the cell. A fatal
  // assertion cannot be used in a lambda that returns a value, so a missing record is reported and
  // the index falls back to 0 instead of a converted -1.
  auto record = [&](const SceneLight* light) -> const zyn::SceneCellLightRecord& {
    const int32_t at = quay->FindLightRecord(light);
    EXPECT_GE(at, 0);
    return quay->GetLightRecords()[static_cast<uint32_t>(at < 0 ? 0 : at)];
  };
  EXPECT_FALSE(record(shadowed).IsUnclipped()) << "its home cell's occluders cut what it reaches";
  EXPECT_TRUE(record(lit).IsUnclipped());
  shadowed->SetShadowsEnabled(false);
  EXPECT_FALSE(shadowed->WithinNearShadow());
  EXPECT_TRUE(record(shadowed).IsUnclipped()) << "without shadows it arrives unclipped again";
  shadowed->SetShadowsEnabled(true);
  EXPECT_FALSE(record(shadowed).IsUnclipped());
}

}  // namespace
