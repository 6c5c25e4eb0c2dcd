/*
 * Plays hits through the player and checks the sound owner each leaves in the sound manager: none
 * for an unknown sound, otherwise one carrying the material and object as variables until its
 * sound ends.
 */
#include "engine/sound/ImpactSoundPlayer.h"

#include "engine/sound/SoundOwner.h"
#include "tests/engine/sound/SoundPlayFixture.h"

namespace zyn::test {
namespace {

using packer::SoundResourceWriter;

class ImpactSoundPlayerTest : public SoundPlayTest {};

TEST_F(ImpactSoundPlayerTest, AHitStartsItsSoundUnfrozenWithTheMaterialAndOwnerAndLetsItRunOut) {
  ImpactSoundPlayer player;
  player.Play(4242, {}, 3, 41);
  EXPECT_EQ(SoundOwnerCount(), 0u) << "an unknown sound";
  EXPECT_EQ(player.Started(), 0u);

  SoundResourceWriter sound(120);
  Place(120, sound.Finish(sound.Silence(1.0f)));
  player.Play(120, {10.0f, 20.0f, 30.0f, 0.0f}, 7, 41);
  ASSERT_EQ(SoundOwnerCount(), 1u);
  SoundOwner* owner = GetSoundManager().owners.back();
  EXPECT_EQ(owner->params.flags & kSoundOwnerFrozen, 0u);
  EXPECT_EQ(owner->FloatVariable(kImpactMaterialVariable), 7.0f);
  EXPECT_EQ(owner->FloatVariable(kImpactObjectVariable), 41.0f);
  EXPECT_EQ(player.Started(), 1u);
  // A step of 1.5 outlasts the 1.0 of silence, so the sound has ended by the next count.
  Frame(1.5f);
  EXPECT_EQ(SoundOwnerCount(), 0u) << "no handle keeps it once it ends";
}

}  // namespace
}  // namespace zyn::test
