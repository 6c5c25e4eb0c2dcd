#pragma once
// One NPC of the sample definition with extra definition lines, a scripted navigation
// installed for the test, and a recording mover on demand.
//
//   class MyTest : public test::NpcMoverFixture {};
//   TEST_F(MyTest, ...) { test::FakeMover& mover = GiveMover(); npc->SetSpeedFactor1(2); }

#include <memory>
#include <string>

#include "game/npc/NpcComponent.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace test {

class NpcMoverFixture : public MiddlewareSystemFixture {
 protected:
  explicit NpcMoverFixture(std::string lines = "") : extraLines_(std::move(lines)) {}
  void SetUp() override {
    MiddlewareSystemFixture::SetUp();
    world = std::make_unique<NpcWorld>(std::string(kSentryLines) + extraLines_);
    use = std::make_unique<UseFakeNavigation>(nav);
    npc = world->Spawn(10, {0, 0, 0, 0});
    ASSERT_NE(npc, nullptr);
  }
  void TearDown() override {
    world.reset();
    use.reset();
    MiddlewareSystemFixture::TearDown();
  }
  /// Gives the NPC a recording mover and a settings record; the mover stays the NPC's.
  FakeMover& GiveMover() {
    auto mover = std::make_unique<FakeMover>();
    FakeMover& kept = *mover;
    npc->locomotion.mover = std::move(mover);
    npc->locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
    return kept;
  }

  FakeNavigation nav;
  std::unique_ptr<UseFakeNavigation> use;
  std::unique_ptr<NpcWorld> world;
  NpcComponent* npc = nullptr;

 private:
  std::string extraLines_;
};

}  // namespace test
