// Protocol requests and responses through the broker: keys without a protocol (dropped,
// answered 0x80010002, traced), registration by key, responses completing the caller's
// context, slow requests counted, and the duplicated-object protocol server's calls
// written by its client side and run by its handlers (a master changed before the
// datasets are applied, migrations answered with CALL_OUTCOME, counts the bytes cannot
// hold refused).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/OperationRegistry.h"
#include "net/objects/protocol/CallProtocolMethodOperation.h"
#include "net/objects/protocol/DOProtocolServer.h"
#include "net/objects/protocol/ObjDupMessages.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/protocol/ProtocolCallContext.h"
#include "net/objects/protocol/ProtocolRequestBroker.h"
#include "net/transport/prudp/EndPoint.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/objects/ObjectWorld.h"
#include "tests/support/DatasetObject.h"

namespace objects_test {
namespace {

using Corvane::ByteStream;
using Corvane::ProtocolRequestBroker;
using objects_support::DatasetObject;

constexpr uint32_t kBrokerClass = 24;
constexpr uint64_t kSlowMethodMs = 600;

std::vector<unsigned char> BytesOf(ByteStream& stream) {
  Corvane::Buffer& b = *stream.GetBuffer();
  return std::vector<unsigned char>(b.GetData(), b.GetData() + b.GetLength());
}

/// A server protocol whose one method answers a word, after as long as the test says.
class SlowServer : public Corvane::ServerProtocol {
 public:
  explicit SlowServer(kit_test::ManualTimeSource& clock) : ServerProtocol(0), clock_(clock) {}
  uint64_t methodMs = 0;

 protected:
  void DispatchMethod(ByteStream&, ByteStream& response, bool& send, Corvane::EndPoint*) override {
    clock_.now += methodMs;
    response.AppendValue<uint32_t>(0xBEEF);
    send = true;
  }

 private:
  kit_test::ManualTimeSource& clock_;
};

/// A client protocol that reads one word into its context's slot.
class WordClient : public Corvane::Protocol {
 public:
  WordClient() : Protocol(0) {}
  bool ReadResponse(ByteStream& stream, Corvane::CallContext&) override { return stream.ExtractValue(word); }
  uint32_t word = 0;
};

class ProtocolBrokerTest : public ::testing::Test {
 protected:
  ProtocolBrokerTest() {
    world.AddStation(2);
    world.AddStation(3);
    protocol.SetProtocolServer(&broker, &server);
    server.SetProtocolId(3);
  }
  /// A request: its key, call id, method id.
  static std::unique_ptr<ByteStream> Request(uint8_t key, uint32_t callId, uint32_t methodId) {
    auto request = std::make_unique<ByteStream>();
    request->AppendValue<uint8_t>(key);
    request->AppendValue<uint32_t>(callId);
    request->AppendValue<uint32_t>(methodId);
    request->Seek(1);
    return request;
  }
  /// Receives a DOPROTOCOL message from the station and runs it.
  void ReceiveAndRun(ByteStream& message, DOHandle from) {
    Corvane::Buffer* frame = Corvane::FrameMessage(message);
    protocol.OnReceive(from, frame);
    frame->Release();
    ASSERT_TRUE(kit.RunUntilIdle());
  }
  /// The datasets of a DatasetObject as its class writes them: each present, the plain
  /// one holding `a`, the others zero.
  static Corvane::Buffer* Datasets(int32_t a) {
    auto* bytes = new Corvane::Buffer;
    ByteStream out(bytes);
    out.AppendValue<uint8_t>(1);
    out.AppendValue<int32_t>(a);
    out.AppendValue<float>(0.0f);
    out.AppendValue<uint8_t>(1);
    out.AppendValue<uint32_t>(0);
    out.AppendValue<uint8_t>(1);
    out.AppendValue<uint16_t>(0);
    return bytes;
  }

  kit_test::ManualTimeSource clock;
  objects_support::DatasetObjectClass datasets{kBrokerClass};
  DispatchedCore kit;
  ObjectWorld world;
  Corvane::ObjDupProtocol protocol{kit.GetScheduler()};
  ProtocolRequestBroker broker{nullptr};
  Corvane::DOProtocolServer server;
  Corvane::EndPoint endPoint{nullptr, Corvane::StationURL()};
};

TEST_F(ProtocolBrokerTest, KeysWithoutAProtocolAreDroppedAnsweredOrOnlyTraced) {
  kit_test::ScopedLogRecording log(Corvane::EventLog::GetInstance(), Corvane::kLogWarning);
  struct Case {
    uint8_t key;
    bool sent;
    std::vector<unsigned char> response;
    const char16_t* trace;
  };
  const Case cases[] = {
      {0x81, false, {}, nullptr},
      {0x82, true, {0x02, 0x00, 0x02, 0x00, 0x01, 0x80, 0x07, 0x00, 0x00, 0x00},
       u"Received a message sent to an unknown protocol (ID 2, Type server)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const size_t before = log.Lines().size();
    auto request = Request(c.key, 7, 1);
    ByteStream response;
    Corvane::CallProtocolMethodOperation attempt;
    EXPECT_EQ(broker.ServeRequest(c.key, *request, response, &endPoint, attempt), c.sent);
    EXPECT_EQ(BytesOf(response), c.response);
    if (c.trace == nullptr) {
      EXPECT_EQ(log.Lines().size(), before);
    } else {
      ASSERT_EQ(log.Lines().size(), before + 1);
      EXPECT_NE(log.Lines().back().find(c.trace), std::u16string::npos);
      EXPECT_EQ(attempt.GetOutcome(), ProtocolRequestBroker::kOutcomeUnknownProtocol);
    }
  }
  // A response for a client protocol nobody registered is traced, nothing else.
  Corvane::Buffer response;
  const unsigned char bytes[] = {0x02, 0x01, 0x05, 0x00, 0x00, 0x00};
  response.Write(bytes, sizeof bytes);
  Corvane::ProtocolMethodOperation operation;
  const size_t before = log.Lines().size();
  broker.ProcessMessage(response, endPoint, operation);
  ASSERT_EQ(log.Lines().size(), before + 1);
  EXPECT_NE(log.Lines().back().find(u"Received a message sent to an unknown client protocol (ID 2)"), std::u16string::npos);
}

TEST_F(ProtocolBrokerTest, OneKeyTakesOneProtocolAndClientAndServerOfAnIdCoexist) {
  SlowServer first(clock), second(clock);
  WordClient client;
  for (Corvane::Protocol* p : {static_cast<Corvane::Protocol*>(&first), static_cast<Corvane::Protocol*>(&second),
                               static_cast<Corvane::Protocol*>(&client)}) {
    p->SetProtocolId(5);
  }
  EXPECT_TRUE(broker.RegisterProtocol(first));
  EXPECT_FALSE(broker.RegisterProtocol(second));
  EXPECT_TRUE(broker.RegisterProtocol(client));
  EXPECT_EQ(broker.FindProtocol(0x85), &first);
  EXPECT_EQ(broker.FindProtocol(0x05), &client);
  broker.UnregisterProtocol(second);  // not the one under the key: nothing changes
  EXPECT_EQ(broker.FindProtocol(0x85), &first);
  broker.UnregisterProtocol(first);
  EXPECT_EQ(broker.FindProtocol(0x85), nullptr);
  broker.UnregisterProtocol(client);

  // A child broker asks its parent; a protocol that gives no copy is not found there.
  ProtocolRequestBroker child(&broker);
  broker.RegisterProtocol(first);
  EXPECT_EQ(child.FindProtocol(0x85), nullptr);
  broker.UnregisterProtocol(first);
}

TEST_F(ProtocolBrokerTest, AResponseCompletesTheCallWaitingForItsKey) {
  WordClient client;
  client.SetProtocolId(6);
  broker.RegisterProtocol(client);
  Corvane::ProtocolCallContext succeeding, failing;
  ASSERT_TRUE(succeeding.StartAndRegister());
  ASSERT_TRUE(failing.StartAndRegister());
  auto respond = [&](std::initializer_list<unsigned char> head, uint32_t key, std::initializer_list<uint32_t> body) {
    Corvane::Buffer message;
    ByteStream out(&message);
    for (unsigned char b : head) out.AppendValue<uint8_t>(b);
    out.AppendValue<uint32_t>(key);
    for (uint32_t w : body) out.AppendValue<uint32_t>(w);
    Corvane::ProtocolMethodOperation operation;
    broker.ProcessMessage(message, endPoint, operation);
  };
  respond({0x06, 1}, succeeding.GetRegisterKey(), {0x8001});
  respond({0x06, 0, 0x0B, 0x00, 0x01, 0x80}, failing.GetRegisterKey(), {});
  respond({0x06, 1}, 0xFFFF, {});  // nobody waits for it
  EXPECT_EQ(succeeding.GetState(), Corvane::CallContext::kSucceeded);
  EXPECT_EQ(client.word, 0x8001u);
  EXPECT_EQ(failing.GetState(), Corvane::CallContext::kFailed);
  EXPECT_EQ(failing.GetOutcome().GetCode(), 0x8001000Bu);
  broker.UnregisterProtocol(client);
}

TEST_F(ProtocolBrokerTest, ARequestWhoseMethodTakes600MsCountsAsSlowOnceInEachCounter) {
  // The kit clock moves only by the method's time here.
  Corvane::ScopedKitTimeSource useClock{&clock};
  SlowServer slow(clock);
  slow.SetProtocolId(4);
  broker.RegisterProtocol(slow);
  auto& total = Corvane::ServerProtocol::GetSlowRequestsTotal();
  auto& execution = Corvane::ServerProtocol::GetSlowRequestsExecution();
  const uint32_t totalBefore = total.GetValue(Corvane::RateCounter::kTotal);
  const uint32_t executionBefore = execution.GetValue(Corvane::RateCounter::kTotal);

  slow.methodMs = 10;
  ByteStream fast;
  Corvane::CallProtocolMethodOperation attempt;
  EXPECT_TRUE(broker.ServeRequest(0x84, *Request(0x84, 1, 1), fast, &endPoint, attempt));
  slow.methodMs = kSlowMethodMs;
  ByteStream response;
  EXPECT_TRUE(broker.ServeRequest(0x84, *Request(0x84, 2, 1), response, &endPoint, attempt));

  EXPECT_EQ(total.GetValue(Corvane::RateCounter::kTotal), totalBefore + 1);
  EXPECT_EQ(execution.GetValue(Corvane::RateCounter::kTotal), executionBefore + 1);
  EXPECT_EQ(BytesOf(response), (std::vector<unsigned char>{0x04, 0x01, 0x02, 0x00, 0x00, 0x00, 0xEF, 0xBE, 0x00, 0x00}));
  EXPECT_EQ(std::u16string(slow.GetCalls().GetName().GetText()), u"Protocol 4/Calls");
  EXPECT_EQ(slow.GetCalls().GetValue(Corvane::RateCounter::kTotal), 2u);
  broker.UnregisterProtocol(slow);
}

TEST_F(ProtocolBrokerTest, DuplicateCreatesADuplicaAndRefreshesOneWhoseMasterItChangesFirst) {
  const DOHandle handle = DOHandle::Make(kBrokerClass, 4);
  Corvane::Buffer* first = Datasets(11);
  Corvane::ProtocolCallContext call;
  auto message = Corvane::NewDoProtocolMessage();
  ASSERT_TRUE(server.CallDuplicate(call, *message, handle, StationHandle(2), 2, *first));
  ReceiveAndRun(*message, StationHandle(2));
  auto* copy = static_cast<DatasetObject*>(world.store.Find(handle));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->plain.a, 11);
  EXPECT_EQ(copy->GetMasterStation().GetHandle(), StationHandle(2));

  // Again from station 3 with the next version: the master moves, then the values.
  Corvane::Buffer* second = Datasets(22);
  Corvane::ProtocolCallContext again;
  auto refresh = Corvane::NewDoProtocolMessage();
  ASSERT_TRUE(server.CallDuplicate(again, *refresh, handle, StationHandle(3), 3, *second));
  ReceiveAndRun(*refresh, StationHandle(3));
  EXPECT_EQ(copy->GetMasterStation().GetHandle(), StationHandle(3));
  EXPECT_EQ(copy->GetMasterStation().GetVersion(), 3);
  EXPECT_EQ(copy->plain.a, 22);
  first->Release();
  second->Release();
}

TEST_F(ProtocolBrokerTest, DuplicateChangesTheMasterBeforeItAppliesTheDatasets) {
  DuplicatedObject* thing = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, 8),
                                                          Corvane::MasterStationRef(StationHandle(2), 1));
  Corvane::AddToStoreOperation arrive(thing, StationHandle(2), false);
  Corvane::ExecuteOperation(*thing, arrive);
  world.journal.clear();
  ByteStream none;
  EXPECT_TRUE(server.Duplicate(thing->PeekHandle(), StationHandle(3), 2, none));
  std::vector<std::string> order;
  for (const std::string& line : world.journal) {
    if (line.rfind("begin ", 0) == 0) order.push_back(line);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"begin ChangeMasterStation", "begin UpdateDataSet"}));
}

TEST_F(ProtocolBrokerTest, AMigrationToThisStationIsAnsweredToTheOldMasterWithItsOutcome) {
  DuplicatedObject* thing = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, 8),
                                                          Corvane::MasterStationRef(StationHandle(2), 1));
  Corvane::AddToStoreOperation arrive(thing, StationHandle(2), false);
  Corvane::ExecuteOperation(*thing, arrive);
  struct Case {
    DOHandle object;
    uint32_t outcome;
  };
  const Case cases[] = {
      {thing->PeekHandle(), Corvane::kOutcomeCallSuccess},
      {DOHandle::Make(kThingClass, 70), Corvane::kOutcomeErrorObjectNotFound},
  };
  uint16_t callId = 40;
  for (const Case& c : cases) {
    world.outbox.sent.clear();
    Corvane::ProtocolCallContext call;
    auto message = Corvane::NewDoProtocolMessage();
    ASSERT_TRUE(server.CallMigrate(call, *message, ++callId, StationHandle(2), c.object, world.local, 2,
                                   {StationHandle(3)}));
    ReceiveAndRun(*message, StationHandle(2));
    const auto sent = world.outbox.Sent("MESSAGE");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].station, StationHandle(2));
    ByteStream in;
    in.Append(sent[0].bytes.data(), static_cast<uint32_t>(sent[0].bytes.size()));
    in.Seek(Corvane::kMessageTypeOffset + 1);
    Corvane::CallOutcomeFields told;
    ASSERT_TRUE(Corvane::ReadCallOutcome(in, told));
    EXPECT_EQ(told.callId, callId);
    EXPECT_EQ(told.outcome, c.outcome);
  }
  EXPECT_EQ(thing->GetMasterStation().GetHandle(), world.local);
}

TEST_F(ProtocolBrokerTest, CountsTheBytesCannotHoldAndUnknownMethodsApplyNothing) {
  const DOHandle handle = DOHandle::Make(kBrokerClass, 5);
  struct Case {
    const char* name;
    std::function<void(ByteStream&)> write;
  };
  const Case cases[] = {
      {"dataset block of four billion bytes",
       [&](ByteStream& m) {
         m.AppendValue<uint32_t>(1);
         m.AppendValue<uint32_t>(Corvane::DOProtocolServer::kMethodDuplicate);
         m.AppendValue<uint32_t>(handle.GetValue());
         m.AppendValue<uint32_t>(StationHandle(2).GetValue());
         m.AppendValue<uint8_t>(2);
         m.AppendValue<uint32_t>(0xFFFFFFF0u);
       }},
      {"station list of four billion stations",
       [&](ByteStream& m) {
         m.AppendValue<uint32_t>(1);
         m.AppendValue<uint32_t>(Corvane::DOProtocolServer::kMethodDuplicateAndMigrate);
         m.AppendValue<uint16_t>(3);
         m.AppendValue<uint32_t>(handle.GetValue());
         m.AppendValue<uint32_t>(StationHandle(2).GetValue());
         m.AppendValue<uint8_t>(2);
         m.AppendValue<uint32_t>(0);
         m.AppendValue<uint32_t>(0xFFFFFFFFu);
       }},
      {"unknown method",
       [&](ByteStream& m) {
         m.AppendValue<uint32_t>(1);
         m.AppendValue<uint32_t>(9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto message = Corvane::NewDoProtocolMessage();
    c.write(*message);
    ReceiveAndRun(*message, StationHandle(2));
    EXPECT_EQ(world.store.Find(handle), nullptr);
    EXPECT_TRUE(world.outbox.sent.empty());
  }
  // The unknown method's outcome, seen through the request path.
  auto request = Request(0x83, 7, 9);
  broker.RegisterProtocol(server);
  ByteStream response;
  Corvane::CallProtocolMethodOperation attempt;
  EXPECT_FALSE(broker.ServeRequest(0x83, *request, response, &endPoint, attempt));
  EXPECT_EQ(attempt.GetOutcome(), ProtocolRequestBroker::kOutcomeUnknownProtocol);
  broker.UnregisterProtocol(server);
}

/// Postpones the first protocol-method attempts it sees, as a method that cannot run yet
/// does, and counts every attempt.
class PostponingCallback final : public Corvane::OperationCallback {
 public:
  static constexpr int kPriority = -100;
  static constexpr uint32_t kDelayMs = 10;
  explicit PostponingCallback(uint32_t postponements) : OperationCallback(kPriority), left_(postponements) {}
  void OnOperation(Corvane::Operation& operation) override {
    if (operation.GetID() != Corvane::CallProtocolMethodOperation::kId) return;
    ++attempts;
    if (left_ == 0) return;
    --left_;
    static_cast<Corvane::CallProtocolMethodOperation&>(operation).Postpone(kDelayMs);
  }
  uint32_t attempts = 0;

 private:
  uint32_t left_;
};

TEST_F(ProtocolBrokerTest, APostponedDOProtocolRequestRunsWholeAgainAfterItsDelay) {
  constexpr uint32_t kPostponements = 2;
  PostponingCallback postpone(kPostponements);
  Corvane::OperationRegistry& registry = world.core.GetOperationRegistry();
  registry.RegisterOperationCallback(&postpone);
  const DOHandle handle = DOHandle::Make(kBrokerClass, 6);
  Corvane::Buffer* bytes = Datasets(33);
  Corvane::ProtocolCallContext call;
  auto message = Corvane::NewDoProtocolMessage();
  ASSERT_TRUE(server.CallDuplicate(call, *message, handle, StationHandle(2), 2, *bytes));
  ReceiveAndRun(*message, StationHandle(2));
  EXPECT_EQ(postpone.attempts, kPostponements + 1);
  auto* copy = static_cast<DatasetObject*>(world.store.Find(handle));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->plain.a, 33);  // the last run read the whole request again
  registry.UnregisterOperationCallback(&postpone);
  bytes->Release();
}

}  // namespace
}  // namespace objects_test
