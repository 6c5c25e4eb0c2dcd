#include "game/shell/markup/VNMarkupManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bfx/AIMiddleware.h"
#include "engine/instance/Instance.h"
#include "game/physics/RopeRenderable.h"
#include "game/player/PlayerMarkupTests.h"
#include "game/shell/data/GeneralBank.h"

namespace zyn {
namespace {

Vector3 P(float x, float y, float z) { return {x, y, z, 0.0f}; }

Markup MakeMarkup(uint32_t typeWord, const Vector3* points, uint32_t count) {
  Markup markup;
  markup.typeWord = typeWord;
  markup.points = points;
  markup.pointCount = count;
  return markup;
}

bool AcceptEveryMarkup(const Markup&) { return true; }

class VNMarkupManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { manager_ = VNMarkupManager::Create(); }
  void TearDown() override {
    VNMarkupManager::Destroy();
    SetPlayerMarkupTests(nullptr, nullptr);
    ClearMarkupLevelLinks();
    SetGeneralBank(nullptr, 0);
  }
  VNMarkupManager* manager_ = nullptr;
};

TEST_F(VNMarkupManagerTest, CreateInstallsItAsTheEnginesManager) {
  EXPECT_EQ(GetMarkupManager(), manager_);
  EXPECT_EQ(GetVNMarkupManager(), manager_);
}

TEST_F(VNMarkupManagerTest, CreateInstallsItsVolumeTreeAndTheFrameUpdatesIt) {
  MarkupVolumeIndex& index = MarkupVolumeIndexSlot().Get();
  const MarkupBox box{P(0, 0, 0), P(1, 1, 1)};
  MarkupVolume* sensor = index.AddVolume(0xFFFF0000u, box, true);
  MarkupVolume* plain = index.AddVolume(1, box, false);
  ASSERT_NE(sensor, nullptr);
  ASSERT_NE(plain, nullptr);
  uint32_t key = 0;
  EXPECT_EQ(index.PairKeys(sensor, &key, 1), 0u);
  manager_->UpdateFrame();
  ASSERT_EQ(index.PairKeys(sensor, &key, 1), 1u);
  EXPECT_EQ(key, 1u);

  // Destroy puts back the index in force before: the least one refuses volumes.
  VNMarkupManager::Destroy();
  EXPECT_EQ(MarkupVolumeIndexSlot().Get().AddVolume(2, box, false), nullptr);
  manager_ = VNMarkupManager::Create();
  EXPECT_NE(MarkupVolumeIndexSlot().Get().AddVolume(2, box, false), nullptr);
}

TEST_F(VNMarkupManagerTest, TypeBitsAndClasses) {
  struct Case {
    uint32_t type, bit, typeClass;
  } cases[] = {
      {0, 0, 0x80000000u},          {1, 0x40000000, 1}, {2, 0x20000000, 1}, {4, 0x8000000, 1},
      {7, 0x1000000, 1},            {10, 0x100000, 0},  {13, 0x2000, 1},    {16, 0x10, 1},
      {17, 0, 0},                   {18, 0x8000, 1},    {19, 0x4000, 1},    {20, 0, 0x80000000u},
      {0xFFFFFFFFu, 0, 0x80000000u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(manager_->GetTypeBit(c.type), c.bit) << "type " << c.type;
    EXPECT_EQ(manager_->GetTypeClass(c.type), c.typeClass) << "type " << c.type;
  }
}

TEST_F(VNMarkupManagerTest, KindsByTypeBitsOrThePlayersTests) {
  const Markup ledge = MakeMarkup(0x10, nullptr, 0);
  const Markup cover = MakeMarkup(0x2000, nullptr, 0);
  const Markup other = MakeMarkup(0x100000, nullptr, 0);
  EXPECT_TRUE(manager_->IsMarkupKindA(ledge));
  EXPECT_FALSE(manager_->IsMarkupKindB(ledge));
  EXPECT_TRUE(manager_->IsMarkupKindB(cover));
  EXPECT_FALSE(manager_->IsMarkupKindA(other));
  SetPlayerMarkupTests(AcceptEveryMarkup, nullptr);
  EXPECT_TRUE(manager_->IsMarkupKindA(other));
  EXPECT_FALSE(manager_->IsMarkupKindB(other));
}

TEST_F(VNMarkupManagerTest, ValidationByPointCount) {
  struct Case {
    uint32_t typeWord;
    uint32_t points;
    uint8_t singlePoint;
    bool invalid;
  } cases[] = {
      {0x8000000, 2, 0, false},   // type 4, one segment
      {0x8000000, 3, 0, false},   // type 4, two segments count as one
      {0x8000000, 4, 0, true},    // type 4, three segments
      {0x8000000, 1, 1, true},    // type 4, a single point
      {0x40000000, 1, 0, true},   // a single point without its flag
      {0x40000000, 1, 1, false},  // a single point with its flag
      {0x40000000, 5, 0, false},  // type 1 takes any run
      {0x1000000, 3, 0, true},    // a rope has one segment
      {0x10, 2, 0, false},
      {0x400000, 3, 0, false},    // type 9 needs two segments
      {0x400000, 2, 0, true},
      {0x2000, 4, 0, true},       // type 13 likewise
  };
  const Vector3 points[5] = {};
  for (const Case& c : cases) {
    Markup markup = MakeMarkup(c.typeWord, points, c.points);
    markup.singlePoint = c.singlePoint;
    manager_->ValidateMarkup(markup);
    EXPECT_EQ((markup.typeWord & Markup::kInvalidBit) != 0, c.invalid)
        << std::hex << c.typeWord << " with " << std::dec << c.points << " points";
    EXPECT_EQ(markup.typeWord & ~Markup::kInvalidBit, c.typeWord);
  }
}

TEST_F(VNMarkupManagerTest, NormalsOfPlanesAndSegments) {
  const Vector3 plane[3] = {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)};
  Vector3 normal;
  // (p3 - p1) x (p2 - p1) = y x x = -z: type 9 keeps it, type 2 turns it up.
  Markup type9 = MakeMarkup(0x400000, plane, 3);
  manager_->GetMarkupNormal(&normal, type9, 0);
  EXPECT_NEAR(normal.z, -1.0f, 1e-3f);
  Markup type2 = MakeMarkup(0x20000000, plane, 3);
  manager_->GetMarkupNormal(&normal, type2, 0);
  EXPECT_NEAR(normal.z, 1.0f, 1e-3f);

  // A ledge along +X faces -Y after the quarter turn about Z.
  const Vector3 ledgePoints[2] = {P(0, 0, 1), P(2, 0, 1)};
  Markup ledge = MakeMarkup(0x10, ledgePoints, 2);
  manager_->GetMarkupNormal(&normal, ledge, 0);
  EXPECT_NEAR(normal.x, 0.0f, 1e-6f);
  EXPECT_NEAR(normal.y, -2.0f, 1e-6f);
  // Its last point has no next point: the direction is empty.
  manager_->GetMarkupNormal(&normal, ledge, 1);
  EXPECT_TRUE(normal.IsNearZero());

  // Its own transform turns the result (a half turn about Z).
  Matrix halfTurn;
  halfTurn.SetRows({-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
  ledge.transform = &halfTurn;
  manager_->GetMarkupNormal(&normal, ledge, 0);
  EXPECT_NEAR(normal.y, 2.0f, 1e-6f);
}

// Rope renderables that record their destruction.
std::vector<RopeRenderable*> g_created;
int g_destroyed = 0;
class CountedRope : public RopeRenderable {
 public:
  void Destroy() override {
    ++g_destroyed;
    RopeRenderable::Destroy();
  }
};
RopeRenderable* MakeCountedRope(Instance*) {
  g_created.push_back(new CountedRope);
  return g_created.back();
}

class RopeTableTest : public VNMarkupManagerTest {
 protected:
  void SetUp() override {
    VNMarkupManagerTest::SetUp();
    g_created.clear();
    g_destroyed = 0;
    SetRopeRenderableFactory(MakeCountedRope);
  }
  void TearDown() override {
    SetRopeRenderableFactory(nullptr);
    VNMarkupManagerTest::TearDown();
  }
  Vector3 ends_[2] = {P(0, 0, 5), P(4, 0, 2)};
  RopeData atStart_ = {1, 0.5f, 0.02f};
  RopeData later_ = {0, 0.5f, 0.02f};
};

TEST_F(RopeTableTest, RopeAddedOnceMovedAndRemoved) {
  Markup rope = MakeMarkup(VNMarkupManager::kRopeBit, ends_, 2);
  rope.ropeData = &later_;
  AddMarkup(&rope);
  AddMarkup(&rope);
  ASSERT_EQ(g_created.size(), 1u);
  RopeRenderable* renderable = manager_->FindRope(&rope);
  ASSERT_EQ(renderable, g_created[0]);
  EXPECT_EQ(renderable->visible, 1);
  EXPECT_EQ(renderable->commits, 1);
  EXPECT_EQ(renderable->ends[1].x, 4.0f);
  EXPECT_EQ(renderable->ropeData, &later_);
  EXPECT_EQ(manager_->GetLevelStartCount(), 0u);

  manager_->HideRope(&rope);
  EXPECT_EQ(renderable->visible, 0);
  manager_->ShowRope(&rope);
  EXPECT_EQ(renderable->visible, 1);

  ends_[1] = P(6, 1, 2);
  MoveMarkup(&rope);
  EXPECT_EQ(renderable->ends[1].x, 6.0f);
  EXPECT_EQ(renderable->commits, 4);

  RemoveMarkup(&rope);
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(manager_->FindRope(&rope), nullptr);
  EXPECT_EQ(manager_->GetRopeCount(), 0u);
}

TEST_F(RopeTableTest, OtherMarkupsLeaveTheTableAlone) {
  Markup ledge = MakeMarkup(0x10, ends_, 2);
  ledge.ropeData = &later_;
  Markup ropeWithoutData = MakeMarkup(VNMarkupManager::kRopeBit, ends_, 2);
  for (Markup* markup : {&ledge, &ropeWithoutData}) {
    AddMarkup(markup);
    MoveMarkup(markup);
    RemoveMarkup(markup);
  }
  EXPECT_TRUE(g_created.empty());
  EXPECT_EQ(g_destroyed, 0);
  EXPECT_EQ(manager_->GetRopeCount(), 0u);
}

TEST_F(RopeTableTest, TableStaysSortedAndLevelStartLinksOnlyLiveRopes) {
  Markup ropes[4];
  for (Markup& rope : ropes) {
    rope = MakeMarkup(VNMarkupManager::kRopeBit, ends_, 2);
    rope.ropeData = &atStart_;
  }
  for (int i : {2, 0, 3, 1}) AddMarkup(&ropes[i]);
  ASSERT_EQ(manager_->GetRopeCount(), 4u);
  const int createdAs[4] = {1, 3, 0, 2};  // the order of AddMarkup above
  for (int i = 0; i < 4; ++i) EXPECT_EQ(manager_->FindRope(&ropes[i]), g_created[createdAs[i]]);
  EXPECT_EQ(manager_->GetLevelStartCount(), 4u);

  RemoveMarkup(&ropes[3]);  // gone before level start
  manager_->OnLevelStart();
  EXPECT_EQ(manager_->GetLevelStartCount(), 0u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetMarkupLevelLinkFlags(&ropes[i]), 1);
  EXPECT_EQ(GetMarkupLevelLinkFlags(&ropes[3]), -1);

  RemoveMarkup(&ropes[1]);
  EXPECT_EQ(GetMarkupLevelLinkFlags(&ropes[1]), -1);
  for (int i : {0, 2}) RemoveMarkup(&ropes[i]);
  EXPECT_EQ(g_destroyed, 4);
}

}  // namespace
}  // namespace zyn
