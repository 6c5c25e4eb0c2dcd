#pragma once
// Her layered player over one idle row (a four-frame clip on two bones), for the tests that
// need her real layer 0: its channels, its program and its script parameters.
//
//   test_traversal::LayeredIdleHero layered(*rig.hero);
//   zyn::AnimLayer& layer = *layered.layer;   // null when no player could be made

#include <gtest/gtest.h>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/instance/Instance.h"
#include "tests/engine/anim/PoseTestSupport.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"

namespace test_traversal {

inline packer::AnimSetSource IdleRow(uint16_t idle) {
  packer::AnimSetSource source;
  source.defaultAnimationId = idle;
  source.animations = {{idle, -1}};
  source.requests = {packer::AnimRequestSource::Row({idle}, zyn::kAnimPlayOnce)};
  return source;
}

struct LayeredIdleHero {
  static constexpr uint32_t kBones = 2;
  static constexpr uint16_t kIdle = 7200;

  explicit LayeredIdleHero(zyn::Instance& hero)
      : idle(test::RampClip(kIdle, kBones, 4, 1.0f)), set(IdleRow(kIdle)), chain(kBones) {
    zyn::AnimComponent* animation = zyn::CreateLayeredInstance(hero, *set.Set(), chain.segments.data(), kBones);
    EXPECT_NE(animation, nullptr);
    layer = animation != nullptr ? animation->GetLayer(0) : nullptr;
  }
  ~LayeredIdleHero() { zyn::ClearLayeredInstances(); }
  LayeredIdleHero(const LayeredIdleHero&) = delete;
  LayeredIdleHero& operator=(const LayeredIdleHero&) = delete;

  test::LoadedClip idle;
  test::PlacedSet set;
  test::ChainSkeleton chain;
  zyn::AnimLayer* layer = nullptr;
};

}  // namespace test_traversal
