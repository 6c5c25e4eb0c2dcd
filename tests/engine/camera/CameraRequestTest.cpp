/*
 * Puts camera requests into the global request table, lets the owner's camera component process
 * them frame by frame, and checks which camera ends up on layer 2. A request is keyed by the
 * owner's handle and a requester address, and stays in the table until it is removed or the
 * component is destroyed. The component picks one, waits until it has been the same for two frames
 * and for any delay, then pushes its camera. Shakes and searches among named cameras travel in the
 * same request.
 */
#include "engine/camera/CameraRequest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/camera/controllers/AnchoredCameraData.h"
#include "engine/camera/controllers/CameraControllerFactory.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/core/math/Scalar.h"
#include "tests/engine/camera/CameraFixture.h"
#include "tools/packer/CameraShakeWriter.h"

namespace zyn::camera_test {

class CameraRequestTest : public CameraFixture {
 protected:
  static constexpr uint32_t kOtherId = 0xCA0010;

  CameraRequestTest() {
    Place(kFreeId, Source(kCameraKindFree));
    Place(kOtherId, Source(kCameraKindFree));
    component = Component(owner);
  }
  // Returns the entry for this owner and requester, made on first use, so a test can call it again
  // to change the same request.
  CameraRequest& Request(const void* requester) { return GetCameraRequestTable().FindOrInsert(owner.handle, requester); }
  void Frame() { component->UpdateCameraRequests(1.0f / 30.0f); }
  // The camera data id on layer 2, or 0 while no request has put a camera there.
  int32_t Shown() const { return component->Layer(2).groupId; }

  Instance& owner = Owner(41);
  CameraComponent* component = nullptr;
  // Only the addresses of these two serve, as request keys. They are separate members, so the keys
  // differ although the values are equal.
  const int requesterA = 0;
  const int requesterB = 0;
};

TEST_F(CameraRequestTest, TheCameraSwitchesOnlyAfterTheSameRequestOnTwoFrames) {
  Request(&requesterA).cameraDataId = kFreeId;
  Frame();
  EXPECT_EQ(Shown(), 0);
  GetCameraRequestTable().Remove(owner.handle, &requesterA);  // a request of one frame
  Frame();
  EXPECT_EQ(Shown(), 0);
  Request(&requesterA).cameraDataId = kFreeId;
  Frame();
  Frame();
  EXPECT_EQ(Shown(), static_cast<int32_t>(kFreeId));
  EXPECT_EQ(CameraComponentArray::Get().statistics.requestsApplied, 1u);
}

TEST_F(CameraRequestTest, RequestsThatAlternateEveryFrameNeverSwitch) {
  CameraRequest& request = Request(&requesterA);
  for (int frame = 0; frame < 8; ++frame) {
    // Each frame names a different camera than the one before, so the wait for two equal frames
    // starts over every time.
    request.cameraDataId = frame % 2 == 0 ? kFreeId : kOtherId;
    Frame();
  }
  EXPECT_EQ(Shown(), 0);
}

TEST_F(CameraRequestTest, ADelayHoldsTheSwitchAndTheLeftRequestsExitValuesShapeTheNext) {
  CameraRequest& request = Request(&requesterA);
  request.cameraDataId = kFreeId;
  // The delay starts to run on the second frame, once the request has been seen twice. Two frames
  // of 1/30 s make 0.067 s, which passes 0.05 s, so the switch comes on the third.
  request.delay = 0.05f;
  request.exitBlendTime = 0.0f;
  Frame();
  Frame();
  EXPECT_EQ(Shown(), 0);  // pending: 1/30 s of 0.05 s gone
  Frame();
  EXPECT_EQ(Shown(), static_cast<int32_t>(kFreeId));
  // The next request asks for 2 s, but the one being left says 0.
  request.cameraDataId = kOtherId;
  request.delay = 0.0f;
  request.blendTime = 2.0f;
  Frame();
  Frame();
  ASSERT_EQ(Shown(), static_cast<int32_t>(kOtherId));
  // The newest entry has its full weight at once, which is a cut. With the 2 s blend it would
  // still be below 1 this soon after the push.
  EXPECT_EQ(component->Layer(2)[component->Layer(2).Count() - 1].weight.GetValue(), 1.0f);
}

TEST_F(CameraRequestTest, ADominantSecondaryRequestWinsOverAPrimary) {
  Request(&requesterA).cameraDataId = kFreeId;
  CameraRequest& secondary = Request(&requesterB);
  secondary.cameraDataId = kOtherId;
  secondary.state = CameraRequest::kSecondary | CameraRequest::kDominant;
  Frame();
  Frame();
  EXPECT_EQ(Shown(), static_cast<int32_t>(kOtherId));
  // The camera already shown on layer 2 is kept; nothing is pushed again.
  const uint32_t pushes = CameraComponentArray::Get().statistics.pushes;
  Frame();
  Frame();
  EXPECT_EQ(CameraComponentArray::Get().statistics.pushes, pushes);
}

TEST_F(CameraRequestTest, ARequestsShakeRunsWhileItIsChosenEvenWithoutACamera) {
  packer::CameraShakeSource source;
  source.positionZ = {1.0f, false};
  source.positionSpring = {20.0f, 0.5f, 1.0f, 0.05f, 0.0f};  // held until stopped, no fade-out
  const std::vector<uint8_t> bytes = packer::WriteCameraShakeRecord(source);
  constexpr uint32_t kShakeId = 0xCA0020;
  bool existed = false;
  // The block is allocated first, then filled with the packed bytes, and only then constructed, so
  // construction finds a complete record.
  designData.AllocateTyped(kShakeId, 42, 0, static_cast<uint32_t>(bytes.size()), &existed);
  std::memcpy(designData.GetData(static_cast<ResolveHandle>(kShakeId)), bytes.data(), bytes.size());
  designData.Construct(static_cast<ResolveHandle>(kShakeId), ResolveSectionRecord{});
  CameraRequest& request = Request(&requesterA);
  request.shakeId = kShakeId;
  request.shakeKind = CameraRequest::kShakeFixed;
  request.shakeValueA = 0.5f;
  Frame();
  ASSERT_GE(component->requestShakeSlot, 0);
  EXPECT_EQ(component->requestShakeId, static_cast<int32_t>(kShakeId));
  // The reference is kept over the next frames because requestShakeSlot is -1 once the shake has
  // stopped, and the slot could not be looked up through it any more.
  const CameraShakeSlot& slot = component->shakePlayer->GetSlot(component->requestShakeSlot);
  EXPECT_TRUE(slot.IsActive());
  EXPECT_NE(slot.flags & CameraShakeSlot::kFromCameraRequest, 0);
  EXPECT_EQ(slot.scale, 0.5f);
  Frame();  // the same shake goes on
  EXPECT_EQ(CameraComponentArray::Get().statistics.shakesStarted, 1u);
  GetCameraRequestTable().Remove(owner.handle, &requesterA);
  Frame();  // no request: the shake it started stops
  EXPECT_FALSE(slot.IsActive());
  EXPECT_EQ(component->requestShakeSlot, -1);
  EXPECT_EQ(Shown(), 0);
}

TEST_F(CameraRequestTest, DestroyingTheComponentDropsItsRequests) {
  Request(&requesterA).cameraDataId = kFreeId;
  CameraComponentArray::Get().DestroyComponent(owner.handle);
  EXPECT_EQ(GetCameraRequestTable().Find(owner.handle), nullptr);
}

// Anchored cameras behind the owner (at the origin, facing +Y) at the distances given.
class MarkupSearchTest : public CameraRequestTest {
 protected:
  static constexpr uint32_t kNearId = 0xCA0020;
  static constexpr uint32_t kFarId = 0xCA0021;

  MarkupSearchTest() {
    PlaceAnchored(kNearId, 10.0f);
    PlaceAnchored(kFarId, 100.0f);
  }
  void PlaceAnchored(uint32_t id, float distance) {
    AnchoredCameraData block;
    std::memset(&block, 0, sizeof block);
    // All other fields of the block stay zero from the memset. The field of view is in degrees
    // here and in radians in the resulting CameraState.
    block.distance = distance;
    block.fieldOfView = 60.0f;
    packer::CameraDataSource source = Source(kCameraKindAnchored);
    source.kindBlock.resize(sizeof block);
    std::memcpy(source.kindBlock.data(), &block, sizeof block);
    Place(id, source);
  }
};

TEST_F(MarkupSearchTest, TheSearchTakesTheNearestNamedCameraOrTheFirstAndClearsItsBytes) {
  struct Case {
    const char* what;
    bool first;
    int32_t parameters[4];
    int32_t chosen;
  };
  // The parameters hold camera ids, and 0 or -3 name none. The far camera comes first in the list,
  // so the two searches give different answers: "nearest" passes over it for the one at distance
  // 10, "first" takes it.
  const Case cases[] = {
      {"nearest", false, {0, static_cast<int32_t>(kFarId), static_cast<int32_t>(kNearId), 0}, kNearId},
      {"first", true, {0, static_cast<int32_t>(kFarId), static_cast<int32_t>(kNearId), 0}, kFarId},
      {"none named: its own", false, {0, -3, 0, 0}, kOtherId},
  };
  for (const Case& c : cases) {
    CameraRequest& request = Request(&requesterA);
    request.cameraDataId = static_cast<int32_t>(kOtherId);
    std::memcpy(request.markupParameters, c.parameters, sizeof c.parameters);
    (c.first ? request.markupSearchFirst : request.markupSearch) = 1;
    Frame();
    EXPECT_EQ(request.markupSearch, 0) << c.what;
    EXPECT_EQ(request.markupSearchFirst, 0) << c.what;
    // Anchored cameras have no controller to show yet: the choice is the request taken up.
    EXPECT_EQ(request.cameraDataId, c.chosen) << c.what;
    EXPECT_EQ(component->currentRequest.cameraDataId, c.chosen) << c.what;
    // Each case needs a new request, or the parameters and id of the last one would carry over.
    GetCameraRequestTable().Remove(owner.handle, &requesterA);
  }
}

TEST_F(MarkupSearchTest, AStateFromADataIdComesFromItsBlockWhenTheRecordHoldsOne) {
  CameraState state;
  CameraStateFromDataId(&state, kNearId, &owner, InstanceHandle{}, 0);
  EXPECT_NEAR(state.position.y, -10.0f, 1e-4f);
  EXPECT_NEAR(state.fieldOfView, 60.0f * kRadiansPerDegree, 1e-4f);
  const CameraState none;
  // A record too short for its block, another kind, no record, no instance: the default state.
  Place(kAnchoredId, Source(kCameraKindAnchored));
  for (const auto& [id, instance] : {std::pair{kAnchoredId, &owner}, std::pair{kFreeId, &owner},
                                     std::pair{0xBADu, &owner}, std::pair{kNearId, static_cast<Instance*>(nullptr)}}) {
    // state still holds the near camera's values from the call above, so this also shows that a
    // failed lookup writes the default state and does not leave the old one in place.
    CameraStateFromDataId(&state, id, instance, InstanceHandle{}, 0);
    EXPECT_EQ(state.position.y, none.position.y) << std::hex << id;
    EXPECT_EQ(state.fieldOfView, none.fieldOfView) << std::hex << id;
  }
}

}  // namespace zyn::camera_test
