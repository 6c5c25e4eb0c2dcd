// The effect and portable components: the fade state's wire order, their calls' argument
// bytes, requests that do nothing while the component's owner instance does not resolve, fades
// that reach the owner's game instance's effect component and do nothing without one, and the
// throw and the zipline slide replayed on the owner's game instance's portable component.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/fx/FXComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/core/statics/Service.h"
#include "engine/fx/EffectsNetwork.h"
#include "game/net/components/NetEffectsNetwork.h"
#include "game/net/components/NetFXComponent.h"
#include "game/net/components/NetPortableComponent.h"
#include "game/net/instances/NetInstance.h"
#include "net/kit/errors/ResultCodes.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "net/objects/DOOperations.h"
#include "net/objects/protocol/RMCContext.h"
#include "tests/game/net/NetInstanceWorld.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using Corvane::DOClass;

// Drives the network twins of an instance's effect and portable components from both ends: a test
// calls a stub and reads the argument bytes it sent, or hands such bytes to Dispatch as if
// received and looks at the game component. A received call goes from the twin through its
// m_ComponentOwner handle to a NetInstance, then to the game instance set on that, and last to the
// instance's component; several tests complete this chain one link at a time. State takes another
// way: a master publishes its NetFadeState dataset, and a duplica applies it in PreUpdate.
constexpr uint32_t kFXComponentId = 55;
constexpr uint32_t kPortableComponentId = 31;

class FXAndPortableComponentTest : public ::testing::Test, public test::NetInstanceWorld {
 protected:
  FXAndPortableComponentTest() {
    // The number passed is the id at which the file's declarations begin. The component stands at
    // offset 5, so 50 puts the effect component at 55 and, below, 26 puts the portable one at 31.
    InitFileAt(Corvane::GetNetFXComponent_DDLDeclarations(), kFXComponentId - 5);
    InitFileAt(Corvane::GetNetPortableComponent_DDLDeclarations(), kPortableComponentId - 5);
    zyn::FXComponentTable().Construct("FXComponentArray");
    // The torch belongs to no instance world, so its handle and unique id are set by hand.
    torch.handle = {1, 101};
    torch.uniqueId = 101;
  }
  // This runs after every test, also those that gave the torch no effect component, so the call
  // has to accept an instance without one. The component must go before the torch, which is a
  // member, is destroyed.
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
  // Index 1 is the owner dataset, so a class's own datasets begin at 2. An index past the last one
  // yields a text, not null.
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
  // The integer goes low byte first, then 1.0f (0x3F800000) and 2.0f (0x40000000) in the same byte
  // order.
  EXPECT_EQ(updates[0].bytes, (std::vector<unsigned char>{0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F,  //
                                                           0x00, 0x00, 0x00, 0x40}));
  EXPECT_TRUE(IsReliable(updates[0]));
}

TEST_F(FXAndPortableComponentTest, TheStubsWriteThirtySixAndTwentyEightBytesAndTheFadesTheirs) {
  auto* portable = Master<zyn::NetPortableComponent>(kPortableComponentId, 2);
  // Each stub call gets a context of its own, which is released once the call has been made and
  // before its arguments are read.
  Corvane::RMCContext* call = OneWay();
  EXPECT_TRUE(portable->RMC_Throw(*call, Vector(1, 2, 3), Vector(4, 5, 6), Vector(7, 8, 9)));
  call->Release();
  const std::vector<unsigned char> thrown = SentArguments(36);
  ASSERT_EQ(thrown.size(), 36u);
  // Three vectors of 12 bytes make 36, and the last four are the third vector's z: 9.0f is
  // 0x41100000.
  EXPECT_EQ(std::vector<unsigned char>(thrown.end() - 4, thrown.end()), (std::vector<unsigned char>{0, 0, 0x10, 0x41}));
  call = OneWay();
  EXPECT_TRUE(portable->RMC_HangToZipline(*call, Vector(1, 2, 3), Vector(4, 5, 6), 0x0A0B0C0D));
  call->Release();
  const std::vector<unsigned char> hung = SentArguments(28);
  ASSERT_EQ(hung.size(), 28u);
  // Two vectors and a four-byte time make 28. The time comes last, low byte first.
  EXPECT_EQ(std::vector<unsigned char>(hung.end() - 4, hung.end()), (std::vector<unsigned char>{0x0D, 0x0C, 0x0B, 0x0A}));

  auto* fx = Master<zyn::NetFXComponent>(kFXComponentId, 3);
  call = OneWay();
  EXPECT_TRUE(fx->RMC_FadeOut(*call, 2, 0.5f, true));
  call->Release();
  // The nine bytes are the type in four, 0.5f (0x3F000000) in four and the flag in one.
  EXPECT_EQ(SentArguments(9), (std::vector<unsigned char>{2, 0, 0, 0, 0x00, 0x00, 0x00, 0x3F, 0x01}));
}

TEST_F(FXAndPortableComponentTest, RequestsActOnlyWhenTheOwnerResolvesAndFadesOnlyOnItsGameInstancesEffectComponent) {
  auto* fx = Master<zyn::NetFXComponent>(kFXComponentId, 4);
  // Type 3 as a four-byte integer, then 1.0f.
  const std::vector<uint8_t> fadeIn = {0x03, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F};
  // A call that finds no target is still answered with success, because its arguments were well
  // formed. Only the fade count shows that nothing was done.
  EXPECT_EQ(Dispatch(*fx, u"RMC_FadeIn", fadeIn), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(fx->GetFadeCount(), 0u);

  zyn::NetInstance* owner = MasterInstance();
  fx->m_ComponentOwner.m_Handle = owner->PeekHandle();
  // Type 4, then 2.0f, then the flag that ends the effect with the fade.
  const std::vector<uint8_t> fadeOut = {0x04, 0, 0, 0, 0x00, 0x00, 0x00, 0x40, 0x01};
  // An owner that mirrors no game instance, then one whose instance has no effect component.
  EXPECT_EQ(Dispatch(*fx, u"RMC_FadeIn", fadeIn), Corvane::kOutcomeCallSuccess);
  owner->SetGameInstance(&torch);
  EXPECT_EQ(Dispatch(*fx, u"RMC_FadeOut", fadeOut), Corvane::kOutcomeCallSuccess);
  // Three requests have been dispatched by now and none is counted: the count covers fades that
  // reached an effect component.
  EXPECT_EQ(fx->GetFadeCount(), 0u);

  zyn::FXComponent* effects = zyn::CreateFXComponent(torch, nullptr, nullptr);
  ASSERT_NE(effects, nullptr);
  effects->fadeValue = 0.0f;
  EXPECT_EQ(Dispatch(*fx, u"RMC_FadeIn", fadeIn), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(effects->fadeTarget, 1.0f);
  // The mode is the type from the argument bytes, 3 here and 4 after the fade-out.
  EXPECT_EQ(effects->fadeMode, 3u);
  EXPECT_EQ(effects->flags & zyn::FXComponent::kRemoveAfterFade, 0u);
  EXPECT_EQ(Dispatch(*fx, u"RMC_FadeOut", fadeOut), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(effects->fadeTarget, 0.0f);
  EXPECT_EQ(effects->fadeMode, 4u);
  EXPECT_NE(effects->flags & zyn::FXComponent::kRemoveAfterFade, 0u);  // dies when the fade ends
  // Two of the five dispatched requests found the component.
  EXPECT_EQ(fx->GetFadeCount(), 2u);
  EXPECT_FALSE(fx->GetLastFade().fadeIn);
  EXPECT_EQ(fx->GetLastFade().type, 4);
  EXPECT_TRUE(fx->GetLastFade().dieOnEnd);
}

TEST_F(FXAndPortableComponentTest, ATwinBindsOnceItsComponentExistsAndAReceivedFadeStateWaitsForALocalFade) {
  auto* fx = Duplica<zyn::NetFXComponent>(kFXComponentId, 20);
  zyn::NetInstance* owner = MasterInstance();
  fx->m_ComponentOwner.m_Handle = owner->PeekHandle();
  // Initialize may be called again and again. While a link is missing it leaves the twin
  // uninitialised, and a later call tries the whole chain anew.
  fx->Initialize();
  EXPECT_FALSE(fx->IsInitialized()) << "no game instance yet: the twin stays pending";
  owner->SetGameInstance(&torch);
  fx->Initialize();
  EXPECT_FALSE(fx->IsInitialized()) << "no effects component yet";
  zyn::FXComponent* effects = zyn::CreateFXComponent(torch, nullptr, nullptr);
  ASSERT_NE(effects, nullptr);
  fx->Initialize();
  EXPECT_TRUE(fx->IsInitialized());
  // Binding writes the twin's handle into the game component, which is how a fade started in the
  // game finds its twin.
  EXPECT_EQ(effects->netHandle, fx->PeekHandle().GetValue());
  // The state the twin was created with counts as received, so the first PreUpdate that finds no
  // local fade applies it.
  EXPECT_TRUE(fx->IsReceived());

  fx->m_FadeState.m_fFadeValue = 0.25f;
  effects->flags |= zyn::FXComponent::kFading;  // a fade of its own runs
  fx->PreUpdate();
  // Writing the received value now would make the running fade jump, so the value stays in the
  // dataset.
  EXPECT_NE(effects->fadeValue, 0.25f);
  EXPECT_TRUE(fx->IsReceived()) << "applied after the fade";
  effects->flags &= ~zyn::FXComponent::kFading;
  // With the local fade over, the state held back is applied in this frame, and the mark is
  // cleared so that it is applied once.
  fx->PreUpdate();
  EXPECT_EQ(effects->fadeValue, 0.25f);
  EXPECT_FALSE(fx->IsReceived());
  // An update that arrives marks the state received again.
  Corvane::UpdateDataSetOperation update(fx, world.local, false, 2, nullptr);
  fx->m_FadeState.AfterOperation(update);
  EXPECT_TRUE(fx->IsReceived());
}

TEST_F(FXAndPortableComponentTest, TheMastersFadeStateGoesOutAndAnOrphanedNewMasterDeletesItself) {
  auto* fx = Master<zyn::NetFXComponent>(kFXComponentId, 21);
  zyn::NetInstance* owner = MasterInstance();
  owner->SetGameInstance(&torch);
  fx->m_ComponentOwner.m_Handle = owner->PeekHandle();
  zyn::FXComponent* effects = zyn::CreateFXComponent(torch, nullptr, nullptr);
  ASSERT_NE(effects, nullptr);
  effects->fadeValue = 0.75f;
  // Empties the list of updates sent so far, so that the count below covers the publish alone.
  TakeUpdates();
  // The value is taken from the game component into the dataset and sent in the same call, with no
  // separate UpdateDataSet.
  fx->PublishFadeState();
  EXPECT_EQ(fx->m_FadeState.m_fFadeValue, 0.75f);
  EXPECT_EQ(TakeUpdates().size(), 1u);

  // A twin whose component is here survives a change of master; one without it goes.
  Corvane::ChangeMasterStationOperation change(fx, world.local, objects_test::StationHandle(2),
                                               Corvane::MasterStationRef(world.local, 2), {},
                                               Corvane::ChangeMasterStationOperation::kReasonMigration);
  world.outbox.sent.clear();
  // The end of the operation is reported directly, without executing the change. The twin is
  // already a master, which is the situation the check looks at.
  fx->OnOperationEnd(change);
  EXPECT_TRUE(world.outbox.Sent("DELETE").empty());
  // This twin gets no owner handle, so the search for its effect component fails at the first
  // link.
  auto* orphan = Master<zyn::NetFXComponent>(kFXComponentId, 22);
  Corvane::ChangeMasterStationOperation moved(orphan, world.local, objects_test::StationHandle(2),
                                              Corvane::MasterStationRef(world.local, 2), {},
                                              Corvane::ChangeMasterStationOperation::kReasonMigration);
  orphan->OnOperationEnd(moved);
  EXPECT_FALSE(world.outbox.Sent("DELETE").empty()) << "no owner, no effects component: deleted";
}

TEST_F(FXAndPortableComponentTest, AReplicatedComponentFadesOnlyOnItsTwinsMasterWhichSharesTheFade) {
  // The network is built around the service now in the slot and then takes its place. Locals are
  // destroyed in reverse order, so the slot is released before the network it refers to is gone.
  zyn::NetEffectsNetwork network(zyn::EffectsNetworkSlot().Get());
  zyn::ScopedService<zyn::EffectsNetwork> use(zyn::EffectsNetworkSlot(), network);
  zyn::FXComponent* effects = zyn::CreateFXComponent(torch, nullptr, nullptr);
  ASSERT_NE(effects, nullptr);
  effects->fadeValue = 0.0f;
  auto* copy = Duplica<zyn::NetFXComponent>(kFXComponentId, 23);
  // The game component knows its twin by handle alone, so the duplica has to be in the store for
  // that handle to resolve.
  Corvane::AddToStoreOperation add(copy, objects_test::StationHandle(2), false);
  Corvane::ExecuteOperation(*copy, add);
  effects->netHandle = copy->GetHandle().GetValue();
  world.outbox.sent.clear();
  // The last argument tells where the fade comes from. With false it is the game's own request,
  // which a duplica neither runs nor sends on; with true it came from the host and runs.
  effects->FadeIn(0, 0.0f, false, false);
  EXPECT_EQ(effects->flags & zyn::FXComponent::kFading, 0u) << "a client leaves the fade to the host";
  EXPECT_TRUE(world.outbox.Sent("MESSAGE").empty());
  effects->FadeIn(0, 0.0f, false, true);
  EXPECT_NE(effects->flags & zyn::FXComponent::kFading, 0u) << "the host's fade arrived and runs";

  auto* master = Master<zyn::NetFXComponent>(kFXComponentId, 24);
  effects->netHandle = master->GetHandle().GetValue();
  // Clears the fade started above, so that the next one begins from rest.
  effects->flags &= ~zyn::FXComponent::kFading;
  effects->FadeOut(0, 1.0f, false);
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 1u) << "the master sends it to its duplicas";
  EXPECT_EQ(effects->fadeTarget, 0.0f) << "and fades itself";
  // The component outlives this test body and is destroyed by the fixture, so it is not left bound
  // to the twin.
  effects->netHandle = 0;
}

/// Three floats, as a call's argument bytes carry a NetVector3.
void AppendVector(std::vector<uint8_t>& bytes, float x, float y, float z) {
  // The bytes are copied in the machine's own order, which is low byte first, as on the wire, on a
  // little-endian platform.
  for (float value : {x, y, z}) {
    uint8_t raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.insert(bytes.end(), raw, raw + sizeof value);
  }
}

// A crate in its holder's hands, with a portable component and a body.
struct HeldCrate {
  // The body array is constructed empty first, so the crate's record is the one in it. The crate
  // then starts out held, which is the state a throw has to undo.
  HeldCrate() {
    zyn::ConstructRigidbodyComponentArray();
    portable = zyn::CreatePortableComponent(crate, nullptr);
    portable->holder = holder.handle;
    portable->stateFlags = zyn::PortableComponent::kHeld;
    zyn::CreateRigidbodyComponent(crate, nullptr)->body = &body;
    body.mass = 1.0f;
  }
  // The array is rebuilt so that no record keeps a pointer to body, which is destroyed with this
  // object.
  ~HeldCrate() {
    zyn::RemovePortableComponent(crate);
    zyn::ConstructRigidbodyComponentArray();
  }

  ::test::InstanceWorld instances;
  // The world must be declared before these references, because members are initialised in the
  // order of declaration and both are bound to what Add returns.
  zyn::Instance& holder = instances.Add(1);
  zyn::Instance& crate = instances.Add(2);
  zyn::PortableComponent* portable = nullptr;
  zyn::PhysicsBody body = {};
};

TEST_F(FXAndPortableComponentTest, TheThrowAndTheZiplineReplayOnTheOwnersPortableComponentOnly) {
  HeldCrate scene;
  auto* component = Master<zyn::NetPortableComponent>(kPortableComponentId, 5);
  std::vector<uint8_t> throwing;
  // The order of the three vectors is that of the call's arguments: position, spin, velocity.
  AppendVector(throwing, 5, 6, 7);  // from
  AppendVector(throwing, 0, 0, 0);  // no spin
  AppendVector(throwing, 1, 2, 3);  // at this velocity
  std::vector<uint8_t> hanging;
  AppendVector(hanging, 0, 0, 100);  // down a line
  AppendVector(hanging, 100, 0, 0);
  // 0x02BC is 700, low byte first.
  hanging.insert(hanging.end(), {0xBC, 0x02, 0, 0});  // begun at 700 ms

  // No owner, an owner that mirrors no game instance, one whose instance carries nothing.
  zyn::NetInstance* owner = MasterInstance();
  // The steps build on each other. In the last one the owner mirrors the holder, but the portable
  // component belongs to the crate, so being the one who carries it is not enough.
  for (int step = 0; step < 3; ++step) {
    if (step == 1) component->m_ComponentOwner.m_Handle = owner->PeekHandle();
    if (step == 2) owner->SetGameInstance(&scene.holder);
    EXPECT_EQ(Dispatch(*component, u"RMC_Throw", throwing), Corvane::kOutcomeCallSuccess) << step;
    EXPECT_EQ(Dispatch(*component, u"RMC_HangToZipline", hanging), Corvane::kOutcomeCallSuccess) << step;
    EXPECT_TRUE(scene.portable->holder.IsSet()) << step;
    EXPECT_EQ(scene.portable->stateFlags, zyn::PortableComponent::kHeld) << step;
  }

  owner->SetGameInstance(&scene.crate);
  EXPECT_EQ(Dispatch(*component, u"RMC_Throw", throwing), Corvane::kOutcomeCallSuccess);
  EXPECT_FALSE(scene.portable->holder.IsSet()) << "out of its holder's hands";
  EXPECT_EQ(scene.portable->stateFlags & zyn::PortableComponent::kHeld, 0u);
  // The crate is put where the call says it was thrown from, rather than thrown from where it
  // stands here.
  EXPECT_FLOAT_EQ(scene.crate.position.x, 5.0f);
  EXPECT_FLOAT_EQ(scene.crate.position.z, 7.0f);
  // This is the y of the third vector, handed to the body as its velocity.
  EXPECT_FLOAT_EQ(scene.body.linearVelocity.y, 2.0f);

  scene.portable->slideFactor = 1.0f;
  EXPECT_EQ(Dispatch(*component, u"RMC_HangToZipline", hanging), Corvane::kOutcomeCallSuccess);
  EXPECT_NE(scene.portable->stateFlags & zyn::PortableComponent::kSliding, 0u);
  EXPECT_FLOAT_EQ(scene.portable->slideStart.z, 100.0f);
  EXPECT_FLOAT_EQ(scene.portable->slideEnd.x, 100.0f);
  // The start time is kept as it was sent and not replaced by the time of arrival.
  EXPECT_EQ(scene.portable->slideStartTime, 700u);
  // One byte short of the 28 needed, so the arguments cannot be read and the call is answered with
  // an error, unlike a well-formed call that finds no component.
  EXPECT_EQ(Dispatch(*component, u"RMC_HangToZipline", std::vector<uint8_t>(27, 0)),
            Corvane::kOutcomeErrorInvalidParameters);
}

}  // namespace
