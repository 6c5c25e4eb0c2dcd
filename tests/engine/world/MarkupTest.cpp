#include "engine/world/Markup.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace zyn {
namespace {

// A manager that records what the base tells it.
class RecordingManager : public MarkupManager {
 public:
  bool IsMarkupKindA(const Markup&) override { return false; }
  bool IsMarkupKindB(const Markup&) override { return false; }
  void GetMarkupNormal(Vector3* out, const Markup&, uint32_t) override { *out = {}; }
  Markup* GetPlayerMarkup(Instance*) override { return nullptr; }
  void ValidateMarkup(Markup&) override {}
  uint32_t QueryMarkupVolume(const MarkupBounds&, const IntroPlacement&, CollisionBoxHits*, bool, bool) override {
    return 0;
  }
  uint32_t GetTypeBit(uint32_t) override { return 0; }
  uint32_t GetTypeClass(uint32_t) override { return 0; }
  int OnMarkupAdded(Markup* markup) override {
    added.push_back(markup);
    return 0;
  }
  int OnMarkupRemoved(Markup* markup) override {
    // The subclass still finds the markup kept while it hears of its removal.
    removedWhileKept.push_back(FindMarkupOf(markup->owner) == markup);
    return 0;
  }

  std::vector<Markup*> added;
  std::vector<bool> removedWhileKept;
};

class MarkupManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { SetMarkupManager(&manager_); }
  void TearDown() override { SetMarkupManager(nullptr); }
  RecordingManager manager_;
  // Stand-ins for owners: only their addresses are compared.
  Instance* Owner(int i) { return reinterpret_cast<Instance*>(&owners_[i]); }
  int owners_[4] = {};
};

TEST_F(MarkupManagerTest, KeepsEachMarkupOnceAndForgetsItOnRemoval) {
  Markup ledge, pole;
  ledge.owner = Owner(0);
  pole.owner = Owner(1);
  AddMarkup(&ledge);
  AddMarkup(&pole);
  AddMarkup(&ledge);
  EXPECT_EQ(manager_.added, (std::vector<Markup*>{&ledge, &pole}));
  EXPECT_EQ(manager_.GetMarkupCount(), 2u);
  EXPECT_EQ(manager_.FindMarkupOf(Owner(1)), &pole);
  EXPECT_EQ(manager_.FindMarkupOf(Owner(2)), nullptr);

  Markup* link = &pole;
  pole.link = &link;
  RemoveMarkup(&pole);
  RemoveMarkup(&pole);  // not kept now: nothing
  EXPECT_EQ(manager_.removedWhileKept, std::vector<bool>{true});
  EXPECT_EQ(link, nullptr);
  EXPECT_EQ(manager_.FindMarkupOf(Owner(1)), nullptr);
  EXPECT_EQ(manager_.GetMarkupCount(), 1u);
  RemoveMarkup(&ledge);  // the markups end with this test
}

TEST_F(MarkupManagerTest, PoolMarkupsAreFreshAndGoBackWhenRemoved) {
  std::set<Markup*> seen;
  std::vector<Markup*> links(MarkupManager::kPoolGrowth * 2 + 1);
  for (Markup*& link : links) {
    Markup* markup = manager_.NewMarkup();
    EXPECT_EQ(markup->typeWord, 0u);
    EXPECT_EQ(markup->owner, nullptr);
    EXPECT_TRUE(markup->IsActive());
    markup->typeWord = 0x10;
    markup->link = &link;
    link = markup;
    seen.insert(markup);
    manager_.Add(markup);
  }
  EXPECT_EQ(seen.size(), links.size());  // beyond the first chunk, all distinct
  Markup* first = links[0];
  manager_.Remove(first);
  EXPECT_EQ(links[0], nullptr);
  Markup* again = manager_.NewMarkup();
  EXPECT_EQ(again, first);  // the freed block serves the next markup ...
  EXPECT_EQ(again->typeWord, 0u);  // ... fresh
  manager_.Remove(again);
  for (Markup* link : links) manager_.Remove(link);  // the links end with this test
  EXPECT_EQ(manager_.GetMarkupCount(), 0u);
}

TEST(MarkupManagerEndTest, LinksOfMarkupsStillKeptAreCleared) {
  Markup* link = nullptr;
  {
    RecordingManager manager;
    link = manager.NewMarkup();
    link->link = &link;
    manager.Add(link);
  }
  EXPECT_EQ(link, nullptr);
}

TEST(MarkupSpatialEntryTest, BoxAroundTheCentre) {
  Markup markup;
  MarkupManager::UpdateSpatialEntry(&markup, {1, 2, 3, 0}, {0.5f, 1, 2, 0});
  EXPECT_EQ(markup.worldMin.x, 0.5f);
  EXPECT_EQ(markup.worldMin.y, 1.0f);
  EXPECT_EQ(markup.worldMin.z, 1.0f);
  EXPECT_EQ(markup.worldMax.x, 1.5f);
  EXPECT_EQ(markup.worldMax.y, 3.0f);
  EXPECT_EQ(markup.worldMax.z, 5.0f);
}

}  // namespace
}  // namespace zyn
