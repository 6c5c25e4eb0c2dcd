#pragma once
// What every back end's render light does with shadows: they start enabled, they are active
// only while its resource casts them, and switching them off takes them away.

#include <gtest/gtest.h>

#include "engine/render/device/RenderDevice.h"
#include "engine/render/resources/IRenderLight.h"
#include "engine/render/resources/RenderResources.h"

namespace zyn_test {

inline void ExpectRenderLightShadowsFollowTheirResource(zyn::RenderDevice& device) {
  struct Resource final : public zyn::LightResource {
    void Release() override {}
    const zyn::LightResourceParameters& GetParameters() const override { return parameters; }
    zyn::LightResourceParameters parameters;
  } casting, plain;
  casting.parameters.castsShadows = true;
  zyn::IRenderLight* shadowed = device.CreateRenderLight(&casting);
  zyn::IRenderLight* unshadowed = device.CreateRenderLight(&plain);
  ASSERT_NE(shadowed, nullptr);
  ASSERT_NE(unshadowed, nullptr);
  EXPECT_EQ(shadowed->GetResource(), &casting);
  EXPECT_TRUE(shadowed->AreShadowsActive()) << "shadows start enabled";
  EXPECT_FALSE(unshadowed->AreShadowsActive()) << "its resource casts none";
  shadowed->SetShadowsEnabled(false);
  EXPECT_FALSE(shadowed->AreShadowsActive());
  EXPECT_FALSE(shadowed->HasShadowMapThisFrame()) << "no shadow tile was drawn";
  shadowed->Release();
  unshadowed->Release();
}

}  // namespace zyn_test
