#pragma once
// A world for the tests of the generated classes: the definition files' class objects built
// at the ids the game's link order gives them, station 2 beside the local station, published
// masters that station 2 duplicates, calls received from station 2, and the bytes the stubs
// and the dataset updates sent.
//
//   class NetThingTest : public ::testing::Test, public test::GeneratedClassWorld {
//     NetThingTest() { InitFileAt(Corvane::GetNetThing_DDLDeclarations(), kThingId - 1); }
//   };
//   auto* thing = Master<zyn::NetThing>(kThingId, 1);
//   EXPECT_EQ(Dispatch(*thing, u"RMC_Poke", {0x01}), Corvane::kOutcomeCallSuccess);
//   auto* copy = StoredDuplica<zyn::NetThing>(kThingId, 2);   // station 2 masters it
//   copy->Ask();  AnswerSent(0, {1});                         // the master's yes

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/time/Time.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DataSet.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/calls/CallRegister.h"
#include "net/objects/calls/DOCallContext.h"
#include "net/objects/protocol/RMCContext.h"
#include "tests/game/net/WireTestBytes.h"
#include "tests/support/DeclaredClasses.h"
#include "tests/net/objects/ObjectWorld.h"

namespace test {

class GeneratedClassWorld {
 public:
  GeneratedClassWorld() { world.AddStation(2); }
  GeneratedClassWorld(const GeneratedClassWorld&) = delete;
  GeneratedClassWorld& operator=(const GeneratedClassWorld&) = delete;

  /// Builds the file's classes with the class counter at `counter`, deleted with the world.
  void InitFileAt(Corvane::DDLDeclarations& declarations, uint32_t counter) {
    classes_.InitFileAt(declarations, counter);
  }

  /// A published master of the local station whose duplica station 2 holds, with nothing
  /// left in the outbox.
  template <class T>
  T* Master(uint32_t classId, uint32_t objectId) {
    auto* object = static_cast<T*>(Corvane::DuplicatedObject::CreateWithID(world.local, classId, objectId));
    EXPECT_TRUE(object->Publish(0));
    objects_test::ObjectWorld::Duplicate(*object, objects_test::StationHandle(2));
    world.outbox.sent.clear();
    return object;
  }

  /// A duplica, outside the store, of an object that station 2 masters at version 2.
  template <class T>
  static T* Duplica(uint32_t classId, uint32_t objectId) {
    return static_cast<T*>(Corvane::DuplicatedObject::MakeDuplica(
        Corvane::DOHandle::Make(classId, objectId), Corvane::MasterStationRef(objects_test::StationHandle(2), 2)));
  }

  /// A duplica of station 2's object, in the store as a creation from station 2 leaves it,
  /// with nothing left in the outbox.
  template <class T>
  T* StoredDuplica(uint32_t classId, uint32_t objectId) {
    T* object = Duplica<T>(classId, objectId);
    Corvane::AddToStoreOperation add(object, objects_test::StationHandle(2), false);
    Corvane::ExecuteOperation(*object, add);
    world.outbox.sent.clear();
    return object;
  }

  /// Answers the call of the `message`-th message sent with the result's bytes, as the
  /// master's response would.
  void AnswerSent(size_t message, const std::vector<uint8_t>& result) {
    const std::vector<objects_test::SentMessage> messages = world.outbox.Sent("MESSAGE");
    ASSERT_LT(message, messages.size());
    const std::vector<unsigned char>& bytes = messages[message].bytes;
    ASSERT_GE(bytes.size(), 7u);
    // After the message's length word and kind byte.
    const uint16_t callId = static_cast<uint16_t>(bytes[5] | bytes[6] << 8);
    Corvane::DOCallContext* call = world.calls->Find(callId);
    ASSERT_NE(call, nullptr);
    Corvane::Buffer buffer;
    Corvane::ByteStream response(&buffer);
    response.AppendValue(Corvane::kOutcomeCallSuccess);
    for (uint8_t byte : result) response.AppendValue(byte);
    response.Seek(0);
    call->ProcessResponse(response);
    call->Release();
  }

  /// Dispatches the method, received from station 2 with the argument bytes, through the
  /// object's class; the call's result.
  static uint32_t Dispatch(Corvane::DuplicatedObject& object, uint16_t methodId,
                           const std::vector<uint8_t>& arguments) {
    Corvane::CallMethodOperation call(&object, methodId, objects_test::StationHandle(2), 1);
    FillStream(call.GetArguments(), arguments);
    Corvane::DOClass::FromClassID(object.PeekHandle().GetClassId())->DispatchRMCCall(call);
    return call.GetResult();
  }
  static uint32_t Dispatch(Corvane::DuplicatedObject& object, const char16_t* method,
                           const std::vector<uint8_t>& arguments) {
    return Dispatch(object, Corvane::MethodIDGenerator::GetID(method), arguments);
  }

  /// A one-way call to station 2, for a stub to send; the caller releases it.
  static Corvane::RMCContext* OneWay() {
    auto* call = new Corvane::RMCContext(objects_test::StationHandle(2), false);
    call->AddFlags(Corvane::CallContext::kOneWay | Corvane::CallContext::kToStation);
    return call;
  }
  /// The last `count` bytes of the last message sent, the arguments a stub wrote after the
  /// call's own header; empty when no message holds that many.
  std::vector<unsigned char> SentArguments(size_t count) const {
    const std::vector<objects_test::SentMessage> messages = world.outbox.Sent("MESSAGE");
    if (messages.empty() || messages.back().bytes.size() < count) return {};
    const std::vector<unsigned char>& sent = messages.back().bytes;
    return {sent.end() - static_cast<std::ptrdiff_t>(count), sent.end()};
  }

  /// The bytes of the dataset's one update; empty unless exactly one went out.
  std::vector<unsigned char> UpdateBytes(Corvane::DuplicatedObject& object, Corvane::DataSet& dataset) {
    world.outbox.sent.clear();
    object.UpdateDataSet(&dataset, Corvane::Time{1});
    const std::vector<objects_test::SentMessage> updates = world.outbox.Sent("UPDATE");
    return updates.size() == 1 ? updates[0].bytes : std::vector<unsigned char>{};
  }

  objects_test::DispatchedCore kit;
  objects_test::ObjectWorld world;

 private:
  // Goes before the world: the classes are deleted, then whatever objects the test left.
  DeclaredClasses classes_;
};

}  // namespace test
