// Object family 24: sticks that start and end their events once each way (0.2 counts as
// released), the heading turned toward the stick within a step, buttons in their order, the
// queries, the anim target and the graph pairing, birth and removal.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/objects/InputObjectFamily.h"
#include "engine/instance/objects/InputObjectParts.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

using Log = std::vector<std::string>;

// Takes the place of the controller, animation and transform services. Calls whose order matters
// go into one log, so a test can compare a whole frame at once; the anim target is kept in fields
// instead.
class FakeController final : public InputObjectParts {
 public:
  // An axis no test has set is created as 0 by the map, which reads as a released stick.
  float Axis(uint32_t axis) override { return axes[axis]; }
  // The key's presence counts, not its value: a button is up only when it is left out of the map.
  bool ButtonPressed(uint32_t button) override { return pressed.count(button) != 0; }
  float CameraHeading() override { return cameraHeading; }
  void SendAnimEvent(Instance&, uint32_t eventId) override { log.push_back("event " + std::to_string(eventId)); }
  void AdvanceAnimation(Instance&, float scale) override { log.push_back("advance " + std::to_string(scale)); }
  void InstallAnimRequest(Instance&) override { log.push_back("request callback"); }
  void NotifyRequestObjects(const void*) override { log.push_back("notified"); }
  void SetAnimTarget(Instance&, const Vector3& position, const Quaternion& rotation, float time, bool wait) override {
    targetPosition = position;
    targetRotation = rotation;
    targetTime = time;
    targetWait = wait;
  }
  void* HostedGraph(void* component, uint32_t index) override {
    return static_cast<char*>(component) + index;  // a distinct word per component and index
  }
  bool TransformMatrix(Instance&, Matrix& out) override {
    out.SetIdentity();
    out.m[3][0] = 9.0f;
    return true;
  }
  std::map<uint32_t, float> axes;
  std::map<uint32_t, bool> pressed;
  float cameraHeading = 0.0f;
  Vector3 targetPosition = {};
  Quaternion targetRotation = {};
  float targetTime = 0.0f;
  bool targetWait = true;
  Log log;
};

// The record sits below 2 GiB: static storage. Event ids are their offsets.
InputObjectRecord& Record(bool steers) {
  // There is one record for all instances, rewritten on each call. Making a second instance
  // therefore changes the steering of the first one too.
  static InputObjectRecord record;
  record = {};
  record.head = {0, kInputObjectFamily, ObjectFamilyTag::kTag};
  record.steers = steers ? 1 : 0;
  // Event slot i gets id 12 + 4 * i, so a logged number leads back to its slot: event 60 is slot
  // 12, event 64 slot 13.
  for (uint32_t i = 0; i < 18; ++i) record.events[i] = 12 + 4 * i;
  return record;
}

class InputObjectFamilyTest : public testing::Test {
 protected:
  // Stick state is kept outside the instances, so one test's held stick would otherwise swallow
  // the next test's start event.
  void SetUp() override { InputObject::ResetShared(); }
  void TearDown() override { InputObject::ResetShared(); }
  Instance& Steered(bool steers = true) {
    Instance& instance = world_.Add(80);
    instance.objectRecord = &Record(steers);
    return instance;
  }
  // Runs one update. The log is cleared first and so holds this frame alone, while other axes and
  // pressed buttons stay as the test set them.
  void Frame(Instance& instance, float x, float y) {
    controller_.axes[0] = x;
    controller_.axes[1] = y;
    controller_.log.clear();
    InputObject::Update(&instance, nullptr);
  }

  ::test::InstanceWorld world_;
  FakeController controller_;
  // Declared after controller_ and therefore destroyed before it, so the service does not outlive
  // the object it refers to.
  ScopedService<InputObjectParts> useController_{InputObjectPartsSlot(), controller_};
};

TEST_F(InputObjectFamilyTest, TheLeftStickStartsOnceAndEndsOnceWithTwoTenthsReleased) {
  Instance& instance = Steered();
  // The rows are consecutive frames, not separate cases: 0.9 is silent only because 0.5 already
  // started the event, and the last row only because the end was already sent.
  const std::pair<float, Log> frames[] = {
      {0.2f, {"advance 1.000000"}},                // exactly 0.2 is released
      {0.5f, {"event 60", "advance 1.000000"}},   // start
      {0.9f, {"advance 1.000000"}},               // held: nothing again
      {0.2f, {"event 64", "advance 1.000000"}},   // released: end
      {0.1f, {"advance 1.000000"}},
  };
  for (const auto& [x, expected] : frames) {
    Frame(instance, x, 0.0f);
    EXPECT_EQ(controller_.log, expected) << x;
  }
}

TEST_F(InputObjectFamilyTest, TheHeadingTurnsTowardTheStickByAStepOrSnapsWithinIt) {
  Instance& instance = Steered();
  // Straight up the stick (atan2 = pi/2) with the camera at 0: the target heading is 0.
  instance.rotation.z = 0.1f;
  // The heading is 0.1 away from the target, less than the 0.2 step, so it lands exactly on 0
  // instead of swinging past it.
  Frame(instance, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(instance.rotation.z, 0.0f) << "within the step: snapped";
  instance.rotation.z = 1.0f;
  Frame(instance, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(instance.rotation.z, 0.8f) << "one step of 0.2";
  instance.rotation.z = 0.1f;
  // From 0.1 to -1 is 1.1, more than a step, so the heading moves to -0.1 and is then brought back
  // into the positive turn, about 6.183.
  controller_.cameraHeading = -1.0f;  // the target is now -1: past zero the heading wraps
  Frame(instance, 0.0f, 1.0f);
  EXPECT_NEAR(instance.rotation.z, 0.1f - 0.2f + 6.2831855f, 1e-5f);

  Instance& fixed = Steered(false);
  fixed.rotation.z = 1.0f;
  // The stick counts as held after the frames above. Without this reset the start event would not
  // be sent again and the last check would fail.
  InputObject::ResetShared();
  Frame(fixed, 0.0f, 1.0f);
  EXPECT_EQ(fixed.rotation.z, 1.0f) << "the steer switch off";
  EXPECT_EQ(controller_.log.front(), "event 60") << "but the stick's events still go";
}

TEST_F(InputObjectFamilyTest, TheRightStickAndButtonsSendTheirEventsInOrder) {
  Instance& instance = Steered();
  // Set before Frame, which writes only axes 0 and 1, so the right stick stays pushed through the
  // update.
  controller_.axes[3] = 0.6f;
  controller_.pressed = {{16, true}, {12, true}, {24, true}};
  Frame(instance, 0.0f, 0.0f);
  // The stick's event comes first, then the buttons', and the animation advances last. Event 80
  // stands between 32 and 56, so the order is that of the button handling, not of the event slots.
  EXPECT_EQ(controller_.log, (Log{"event 68", "event 12", "event 32", "event 80", "event 56", "advance 1.000000"}))
      << "button 16 sends two events";
}

TEST_F(InputObjectFamilyTest, QueriesAnswerFlagsTheMatrixAndSwitchTheDisabledFlags) {
  Instance& instance = Steered();
  // One entry point serves both birth and removal. The kBeingRemoved flag, set further down, is
  // what turns the second call into a removal.
  InputObject::OnBirthOrRemove(&instance, nullptr);
  EXPECT_EQ(controller_.log, (Log{"request callback"}));
  EXPECT_EQ(InputObject::Query(&instance, 1), 32u);
  // The answer to query 11 is an address carried in an integer. The 9 in the translation row is
  // the fake's own mark, which shows that the matrix came from the service.
  const auto* matrix = reinterpret_cast<const Matrix*>(InputObject::Query(&instance, 11));
  ASSERT_NE(matrix, nullptr);
  EXPECT_EQ(matrix->m[3][0], 9.0f);
  ObjectComponent* object = GetObjectComponent(&instance);
  EXPECT_EQ(InputObject::Query(&instance, MakeEventId("evObjectDisable")), 0u);
  EXPECT_NE(object->stateFlags & 0x80u, 0u);
  // Pins the number this name turns into, so a change in how ids are made from names shows up
  // here.
  EXPECT_EQ(MakeEventId("evObjectDisable"), 0x1243E3A8u);
  InputObject::Query(&instance, MakeEventId("evObjectEnable"));
  EXPECT_EQ(object->stateFlags & 0x80u, 0u);
  EXPECT_EQ(InputObject::Query(&instance, 2), 0u);
  object->stateFlags |= ObjectComponent::kBeingRemoved;
  InputObject::OnBirthOrRemove(&instance, nullptr);
  EXPECT_EQ(instance.userData, nullptr) << "removal frees the user data";
}

TEST_F(InputObjectFamilyTest, TheAnimTargetLiesAHundredAheadAndGraphsPairUp) {
  Instance& instance = Steered();
  // With a heading of a quarter turn, forward is +y: 100 units ahead takes y from 2 to 102 and
  // leaves x at 1.
  instance.position = {1, 2, 3, 0};
  instance.rotation = {0.0f, 0.0f, 1.5707964f, 0};
  int first = 0;
  int second = 0;
  EXPECT_EQ(InputObject::AnimRequest(instance, &first, 6, nullptr), nullptr);
  EXPECT_NEAR(controller_.targetPosition.x, 1.0f, 1e-3f);
  EXPECT_NEAR(controller_.targetPosition.y, 102.0f, 1e-3f);
  EXPECT_EQ(controller_.targetTime, 60.0f);
  // The fake starts with true, so false can only come from the request itself.
  EXPECT_FALSE(controller_.targetWait);
  // The instance supplies one quarter turn and the request adds another. The sign is dropped
  // because a quaternion and its negative are the same rotation.
  EXPECT_NEAR(std::fabs(controller_.targetRotation.z), 1.0f, 1e-3f) << "a half turn about z in all";
  EXPECT_EQ(controller_.log, (Log{"notified"}));

  // Graphs are handed out in pairs. The first component gets its own graph 1 and is remembered;
  // the next asker gets the remembered one's graph 0, which ends the pair. The third call
  // therefore starts a new pair, with second's own graph 1.
  EXPECT_EQ(InputObject::AnimRequest(instance, &first, 1001, nullptr), reinterpret_cast<char*>(&first) + 1);
  EXPECT_EQ(InputObject::AnimRequest(instance, &second, 1001, nullptr), reinterpret_cast<char*>(&first) + 0)
      << "the remembered component's graph 0";
  EXPECT_EQ(InputObject::AnimRequest(instance, &second, 1001, nullptr), reinterpret_cast<char*>(&second) + 1)
      << "forgotten after the pair";
  EXPECT_EQ(InputObject::AnimRequest(instance, &first, 7, nullptr), nullptr);
}

}  // namespace
}  // namespace zyn
