/*
 * Checks how events reach listeners and an instance's message handler when sent by instance, by
 * handle or as a message, and how a mirrored bone is looked up through the instance's model. The
 * fixture starts the event system, then gives a door whose object data allows any-instance
 * listeners and a crate whose data does not. Listeners write to a shared call log, which is
 * compared right after each send, so they must be immediate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/skinning/BoneSwap.h"
#include "engine/instance/Instance.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using zyn::EventId;
using zyn::EventListener;
using zyn::Msg;

// Filled in call order as "name@instanceId", so one comparison checks who heard an event, in which
// order and for which instance.
std::vector<std::string> gCalls;

class NamedListener : public EventListener {
 public:
  // kImmediate is added to whatever the test passes because the tests read gCalls straight after
  // sending, with no event system update in between.
  NamedListener(const char* name, const char* event, uint32_t instanceId, uint8_t flags)
      : EventListener(event, instanceId, nullptr, 0, 0, flags | kRegistered | kImmediate), name_(name) {}
  NamedListener(const char* name, const char* event, const zyn::Instance* instance, uint8_t flags)
      : EventListener(event, instance, nullptr, 0, 0, flags | kRegistered | kImmediate), name_(name) {}
  void HandleEvent(EventId, Msg* msg) override { gCalls.push_back(name_ + "@" + std::to_string(msg->instanceId)); }

 private:
  std::string name_;
};

class InstanceEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    zyn::InitEventSystem();
    gCalls.clear();
    open_.flags = zyn::ObjectData::kAnyInstanceListeners;
    door_.objectData = &open_;
    crate_.objectData = &closed_;
  }
  void TearDown() override { zyn::UpdateEventSystem(0.0f, 0.0f); }
  // The handler is a plain function pointer, so the lambdas passed in cannot capture; what they
  // record goes to static variables.
  static void SetMessageHandler(zyn::Instance& instance, zyn::ObjectFamilyHandlers::MessageHandler handler) {
    zyn::GetObjectComponent(&instance)->handlers.message = handler;
  }
  static zyn::EventManager& Events() { return *zyn::GetEventManager(); }

  // Declared before world_ and therefore destroyed after it, so the instances never outlive the
  // object data they point at.
  zyn::ObjectData open_;
  zyn::ObjectData closed_;
  ::test::InstanceWorld world_;
  // These references are bound by calls on world_, so they must stay below it in declaration
  // order.
  zyn::Instance& door_ = world_.Add(100);
  zyn::Instance& crate_ = world_.Add(200);
};

TEST_F(InstanceEventsTest, ListenersHearTheirInstanceAndAnyInstanceOnlyWhereAllowed) {
  // Id 0 without kAnyInstance means events sent with no instance: this listener hears neither the
  // door nor the crate, only the send to null. With the flag, the same 0 becomes kAnyInstanceId,
  // and that listener in turn does not hear the send to null.
  NamedListener none("none", "Hit", 0u, 0);
  NamedListener door("door", "Hit", &door_, 0);
  NamedListener any("any", "Hit", 0u, EventListener::kAnyInstance);
  EXPECT_EQ(door.instanceId, 100u);
  EXPECT_EQ(any.instanceId, EventListener::kAnyInstanceId);

  Events().SendWithoutPayloadByName("Hit", &door_, 0);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"door@100", "any@100"}));
  gCalls.clear();
  Events().SendWithoutPayloadByName("Hit", &crate_, 0);
  EXPECT_TRUE(gCalls.empty()) << "the crate's object data does not allow any-instance listeners";
  Events().SendWithoutPayloadByName("Hit", nullptr, 0);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"none@0"}));
}

TEST_F(InstanceEventsTest, HandlesReachOnlyTheInstanceInTheirSlot) {
  // Static so that the captureless handler can reach it; it keeps its contents between runs and is
  // cleared first.
  static std::vector<uint32_t> handled;
  handled.clear();
  SetMessageHandler(door_, [](zyn::Instance* instance, uint32_t id, const void*) {
    EXPECT_EQ(zyn::GetEventManager()->CurrentEvent(), id) << "the current event is set for the handler";
    handled.push_back(instance->uniqueId);
  });
  NamedListener door("door", "Open", &door_, 0);
  const zyn::InstanceHandle handle = door_.handle;
  struct Case {
    const char* what;
    zyn::InstanceHandle handle;
    size_t expectedCalls;
  };
  // Slot and unique id must both match. The stale handle has the right slot with the id one too
  // high, and the slot 3000 handle has the right id in the wrong place. A failed lookup stops the
  // listener as well as the handler, hence one expected count for both.
  const Case cases[] = {
      {"the door's handle", handle, 1},
      {"a stale id", {handle.slotIndex, handle.uniqueId + 1}, 0},
      {"slot 3000", {3000, handle.uniqueId}, 0},
      {"the null handle", {0, 0}, 0},
  };
  for (const Case& test : cases) {
    gCalls.clear();
    handled.clear();
    Events().SendToInstanceHandleByName("Open", test.handle, 0, nullptr, 0);
    EXPECT_EQ(gCalls.size(), test.expectedCalls) << test.what;
    EXPECT_EQ(handled.size(), test.expectedCalls) << test.what;
  }
  // The handle itself is still good here, as the first case showed, so the flag alone keeps the
  // handler from being called.
  door_.flags |= zyn::Instance::kQueuedForRemoval;
  handled.clear();
  Events().SendToInstanceHandleByName("Open", handle, 0, nullptr, 0);
  EXPECT_TRUE(handled.empty()) << "an instance queued for removal takes no messages";
}

TEST_F(InstanceEventsTest, SendMessageDispatchesTheKindAndDataThenCallsTheHandler) {
  static uintptr_t handledData = 0;
  SetMessageHandler(door_, [](zyn::Instance*, uint32_t, const void* data) {
    handledData = reinterpret_cast<uintptr_t>(data);
  });
  struct PayloadReader : EventListener {
    PayloadReader(const zyn::Instance* door) : EventListener(0x1234u, door, nullptr, 0, 0, kRegistered | kImmediate) {}
    void HandleEvent(EventId, Msg* msg) override {
      // The kind is read from the first 32-bit word of the payload and copied out during the call.
      kind = *static_cast<const uint32_t*>(msg->GetPayload());
    }
    uint32_t kind = 0;
  } reader(&door_);
  // Its address serves as a recognisable value; the handler stores the pointer without reading
  // through it.
  int target = 0;
  Events().SendMessage(&door_, 0x1234u, reinterpret_cast<uintptr_t>(&target));
  EXPECT_EQ(reader.kind, 5u);
  EXPECT_EQ(handledData, reinterpret_cast<uintptr_t>(&target));
}

TEST_F(InstanceEventsTest, MirroredBonesComeFromTheInstancesModel) {
  const uint8_t table[] = {2, 10, 3, 0, 0, 0};
  zyn::InstanceModel model;
  model.boneSwapTable = table;
  EXPECT_EQ(zyn::GetMirroredBone(door_, 3), 3u) << "no model";
  door_.model = &model;
  // Mirroring works from either side, 3 giving 11 and 12 giving 4, and a bone with no partner,
  // such as 7, comes back unchanged.
  EXPECT_EQ(zyn::GetMirroredBone(door_, 3), 11u);
  EXPECT_EQ(zyn::GetMirroredBone(door_, 12), 4u);
  EXPECT_EQ(zyn::GetMirroredBone(door_, 7), 7u);
}

}  // namespace
