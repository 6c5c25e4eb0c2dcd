// The effect and portable components: the fade state's wire order, their calls' argument
// bytes, requests that do nothing while the component's owner instance does not resolve, and
// fades that reach the owner's game instance's effect component and do nothing without one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/FXComponent.h"
#include "engine/instance/Instance.h"
#include "game/net/components/NetFXComponent.h"
#include "game/net/components/NetPortableComponent.h"
#include "game/net/instances/NetInstance.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/objects/protocol/RMCContext.h"
#include "tests/game/net/NetInstanceWorld.h"

namespace {

using Corvane::DOClass;

constexpr uint32_t kFXComponentId = 55;
constexpr uint32_t kPortableComponentId = 31;

class FXAndPortableComponentTest : public ::testing::Test, public test::NetInstanceWorld {
 protected:
  FXAndPortableComponentTest() {
    InitFileAt(Corvane::GetNetFXComponent_DDLDeclarations(), kFXComponentId - 5);
    InitFileAt(Corvane::GetNetPortableComponent_DDLDeclarations(), kPortableComponentId - 5);
    zyn::FXComponentTable().Construct("FXComponentArray");
    torch.handle = {1, 101};
    torch.uniqueId = 101;
  }
  ~FXAndPortableComponentTest() override { zyn::DestroyFXComponent(torch); }
  static zyn::NetVector3 Vector(float x, float y, float z) {
    zyn::NetVector3 vector;
    vector.m_x = x;
    vector.m_y = y;
    vector.m_z = z;
    return vector;
  }

  /// The game instance an owner mirrors, for its effect component.
  zyn::Instance torch;
};

TEST_F(FXAndPortableComponentTest, TheFadeStateIsTwelveBytesFlagsFirstAndThePortableHasNoDatasetOfItsOwn) {
  EXPECT_EQ(std::u16string(DOClass::FromClassID(kFXComponentId)->GetDataSetName(2)), u"NetFadeState");
  EXPECT_EQ(std::u16string(DOClass::FromClassID(kPortableComponentId)->GetDataSetName(2)), u"Invalid dataset index");
  EXPECT_EQ(std::u16string(DOClass::FromClassID(kPortableComponentId)->GetDataSetName(1)), u"NetComponentOwner");
  auto* fx = Master<zyn::NetFXComponent>(kFXComponentId, 1);
  fx->m_FadeState.m_DrawGroupFlags = 0x01020304;
  fx->m_FadeState.m_fDrawGroupFadeValue = 1.0f;
  fx->m_FadeState.m_fFadeValue = 2.0f;
  fx->UpdateDataSet(&fx->m_FadeState, Corvane::Time{1});
  const std::vector<objects_test::SentMessage> updates = TakeUpdates();
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].bytes, (std::vector<unsigned char>{0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F,  //
                                                           0x00, 0x00, 0x00, 0x40}));
  EXPECT_TRUE(IsReliable(updates[0]));
}

TEST_F(FXAndPortableComponentTest, TheStubsWriteThirtySixAndTwentyEightBytesAndTheFadesTheirs) {
  auto* portable = Master<zyn::NetPortableComponent>(kPortableComponentId, 2);
  Corvane::RMCContext* call = OneWay();
  EXPECT_TRUE(portable->RMC_Throw(*call, Vector(1, 2, 3), Vector(4, 5, 6), Vector(7, 8, 9)));
  call->Release();
  const std::vector<unsigned char> thrown = SentArguments(36);
  ASSERT_EQ(thrown.size(), 36u);
  EXPECT_EQ(std::vector<unsigned char>(thrown.end() - 4, thrown.end()), (std::vector<unsigned char>{0, 0, 0x10, 0x41}));
  call = OneWay();
  EXPECT_TRUE(portable->RMC_HangToZipline(*call, Vector(1, 2, 3), Vector(4, 5, 6), 0x0A0B0C0D));
  call->Release();
  const std::vector<unsigned char> hung = SentArguments(28);
  ASSERT_EQ(hung.size(), 28u);
  EXPECT_EQ(std::vector<unsigned char>(hung.end() - 4, hung.end()), (std::vector<unsigned char>{0x0D, 0x0C, 0x0B, 0x0A}));

  auto* fx = Master<zyn::NetFXComponent>(kFXComponentId, 3);
  call = OneWay();
  EXPECT_TRUE(fx->RMC_FadeOut(*call, 2, 0.5f, true));
  call->Release();
  EXPECT_EQ(SentArguments(9), (std::vector<unsigned char>{2, 0, 0, 0, 0x00, 0x00, 0x00, 0x3F, 0x01}));
}

TEST_F(FXAndPortableComponentTest, RequestsActOnlyWhenTheOwnerResolvesAndFadesOnlyOnItsGameInstancesEffectComponent) {
  auto* fx = Master<zyn::NetFXComponent>(kFXComponentId, 4);
  auto* portable = Master<zyn::NetPortableComponent>(kPortableComponentId, 5);
  const std::vector<uint8_t> fadeIn = {0x03, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F};
  std::vector<uint8_t> throwing(36, 0);
  EXPECT_EQ(Dispatch(*fx, u"RMC_FadeIn", fadeIn), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(Dispatch(*portable, u"RMC_Throw", throwing), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(fx->GetFadeCount(), 0u);
  EXPECT_EQ(portable->GetLastMove().method, nullptr);

  zyn::NetInstance* owner = MasterInstance();
  fx->m_ComponentOwner.m_Handle = owner->PeekHandle();
  portable->m_ComponentOwner.m_Handle = owner->PeekHandle();
  const std::vector<uint8_t> fadeOut = {0x04, 0, 0, 0, 0x00, 0x00, 0x00, 0x40, 0x01};
  // An owner that mirrors no game instance, then one whose instance has no effect component.
  EXPECT_EQ(Dispatch(*fx, u"RMC_FadeIn", fadeIn), Corvane::kOutcomeCallSuccess);
  owner->SetGameInstance(&torch);
  EXPECT_EQ(Dispatch(*fx, u"RMC_FadeOut", fadeOut), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(fx->GetFadeCount(), 0u);

  zyn::FXComponent* effects = zyn::CreateFXComponent(torch, nullptr, nullptr);
  ASSERT_NE(effects, nullptr);
  effects->fadeValue = 0.0f;
  EXPECT_EQ(Dispatch(*fx, u"RMC_FadeIn", fadeIn), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(effects->fadeTarget, 1.0f);
  EXPECT_EQ(effects->fadeMode, 3u);
  EXPECT_EQ(effects->flags & zyn::FXComponent::kRemoveAfterFade, 0u);
  EXPECT_EQ(Dispatch(*fx, u"RMC_FadeOut", fadeOut), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(effects->fadeTarget, 0.0f);
  EXPECT_EQ(effects->fadeMode, 4u);
  EXPECT_NE(effects->flags & zyn::FXComponent::kRemoveAfterFade, 0u);  // dies when the fade ends
  EXPECT_EQ(fx->GetFadeCount(), 2u);
  EXPECT_FALSE(fx->GetLastFade().fadeIn);
  EXPECT_EQ(fx->GetLastFade().type, 4);
  EXPECT_TRUE(fx->GetLastFade().dieOnEnd);
  throwing[32] = 0x01;  // the throw vector's z
  EXPECT_EQ(Dispatch(*portable, u"RMC_Throw", throwing), Corvane::kOutcomeCallSuccess);
  ASSERT_NE(portable->GetLastMove().method, nullptr);
  EXPECT_EQ(std::string(portable->GetLastMove().method), "RMC_Throw");
  EXPECT_EQ(Dispatch(*portable, u"RMC_HangToZipline", std::vector<uint8_t>(27, 0)),
            Corvane::kOutcomeErrorInvalidParameters);
}

}  // namespace
