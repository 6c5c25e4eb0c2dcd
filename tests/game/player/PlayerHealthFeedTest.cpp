// The health feed: her health's percentage goes to the sound mix's health variable; a health
// without a maximum feeds 0.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/Player.h"
#include "game/player/services/presentation/PlayerSoundService.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace player_health_feed_test {

// Keeps each fed percentage in order, so back() is the latest one; sound list entries are ignored
// because only the health feed is checked.
class RecordingSounds final : public zyn::PlayerSoundService {
 public:
  void PlaySoundListEntry(zyn::Instance&, int32_t) override {}
  void SetHealthPercent(float percent) override { fed.push_back(percent); }
  std::vector<float> fed;
};

TEST(PlayerHealthFeed, FullHealthFeedsAHundredAndNoMaximumFeedsZero) {
  RecordingSounds sounds;
  // Declared after the recorder, so this scope ends while the recorder still exists.
  zyn::ScopedService<zyn::PlayerSoundService> useSounds(zyn::PlayerSoundServiceSlot(), sounds);
  ::test::InstanceWorld world;
  zyn::Instance& hero = world.Add(95);
  zyn::HealthComponentArray().Construct("HealthComponentArray");
  packer::ByteLayout layout;
  packer::AppendHealthData(layout, {});
  const ::test::PlacedLayout placed(layout);
  zyn::HealthComponent* health = zyn::CreateHealthComponent(hero, placed.As<zyn::HealthData>(0));
  struct Case {
    int32_t current, maximum;
    float percent;
  };
  // The fields are written directly and the callback is called by hand, so each feed comes from
  // the pair just set: 25 of 100 gives 25, and 50 of 0 gives 0, where a plain division would have
  // no usable result.
  for (const Case c : {Case{100, 100, 100.0f}, Case{25, 100, 25.0f}, Case{0, 100, 0.0f}, Case{50, 0, 0.0f}}) {
    health->currentHealth = c.current;
    health->maximumHealth = c.maximum;
    zyn::Player::OnHealthChanged(&hero);
    // Calling back() on an empty vector is undefined, so a callback that fed nothing has to stop
    // the test here.
    ASSERT_FALSE(sounds.fed.empty());
    EXPECT_EQ(sounds.fed.back(), c.percent) << c.current << "/" << c.maximum;
  }
  zyn::Player::OnHealthChanged(nullptr);
  EXPECT_EQ(sounds.fed.back(), 0.0f) << "no instance, no health";
  // The array is reached through a global accessor, so it is emptied by hand while the instance
  // and the placed data still exist.
  zyn::HealthComponentArray().RemoveAll();
}

}  // namespace player_health_feed_test
