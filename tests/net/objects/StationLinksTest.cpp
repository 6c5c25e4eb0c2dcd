// The stations' send path against a scripted second station: a PRUDP stream pair in one
// process, the far side reading the frames it receives. Messages gather in a station's
// bundle until flushed, a reliable message sent at once flushes the bundles first, a
// bundle past its size limit goes out at once, sends without a connection fail, messages
// to the local station are received locally, a faulty end point is not heard, and the
// duplicated objects' outbox sends through it all.

#include <gtest/gtest.h>

#include <vector>

#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/Selection.h"
#include "net/objects/protocol/MulticastInterface.h"
#include "net/objects/protocol/ObjDupMessages.h"
#include "net/transport/streams/StreamSettings.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/objects/ObjectWorld.h"
#include "tests/net/transport/PRUDPPair.h"
#include "tests/support/DatasetObject.h"

namespace objects_test {
namespace {

using Corvane::ByteStream;
using objects_support::DatasetObject;

constexpr uint32_t kLinkedClass = 25;

/// The types of the messages in one received frame: a bundle's embedded ones, or the one.
std::vector<uint8_t> TypesIn(const std::vector<uint8_t>& frame) {
  auto* buffer = new Corvane::Buffer(static_cast<uint32_t>(frame.size()));
  buffer->Write(frame.data(), static_cast<uint32_t>(frame.size()));
  ByteStream in(buffer);
  buffer->Release();
  std::vector<uint8_t> types;
  if (Corvane::OpenReceived(*buffer) != Corvane::ReceivedFrame::kValid) return types;
  in.Seek(Corvane::kMessageTypeOffset);
  uint8_t type = 0;
  in.ExtractValue(type);
  if (type != Corvane::kMessageBundle) return {type};
  Corvane::BundleReader reader(in);
  const unsigned char* body = nullptr;
  uint32_t length = 0;
  while (reader.Next(body, length)) types.push_back(body[0]);
  return types;
}

/// A multicast interface that keeps what it was asked to send.
class RecordingMulticast : public Corvane::MulticastInterface {
 public:
  void SendToSelection(const Corvane::Selection& stations, ByteStream& message, uint32_t flags) override {
    for (DuplicatedObject* station : stations) receivers.push_back(station->PeekHandle());
    types.push_back(message.GetBuffer()->GetData()[Corvane::kMessageTypeOffset]);
    lastFlags = flags;
  }
  std::vector<DOHandle> receivers;
  std::vector<uint8_t> types;
  uint32_t lastFlags = 0;
};

class StationLinksTest : public ::testing::Test {
 protected:
  StationLinksTest() {
    world.AddStation(2);
    endPoint = pair.Connect();
    links.SetEndPoint(StationHandle(2), endPoint);
    pair.streamA.ReleaseEndPoint(endPoint);  // the links hold it now
    pair.handlerB.messages.clear();
  }
  /// Runs the jobs that are ready now (the pair's clock stands still).
  void RunReady() { kit.GetScheduler().Dispatch(Corvane::Scheduler::kNoTimeout, 0); }
  std::unique_ptr<ByteStream> Delete(uint32_t id) { return Corvane::NewDelete(DOHandle::Make(kThingClass, id)); }

  prudp_test::PRUDPPair pair;
  objects_support::DatasetObjectClass datasets{kLinkedClass};
  DispatchedCore kit;
  ObjectWorld world;
  Corvane::DOCoreProtocols protocols{kit.GetScheduler()};
  Corvane::StationLinks& links = protocols.GetStationLinks();
  Corvane::PRUDPEndPoint* endPoint = nullptr;
};

TEST_F(StationLinksTest, TheDOStreamIsAPRUDPStreamOfTypeOneOnTheGivenTransportWhoseBundlingHoldsNothingBack) {
  Corvane::StreamBundling& bundling = Corvane::StreamSettings::ForType(Corvane::kStreamTypeDO).bundling;
  bundling.Enable(500);  // as a running flush job leaves it
  {
    Corvane::DOCoreProtocols onA(kit.GetScheduler(), &pair.a);
    EXPECT_EQ(onA.GetDOStream().GetType(), Corvane::kStreamTypeDO);
    EXPECT_EQ(onA.GetDOStream().GetTransport(), &pair.a);
    EXPECT_TRUE(bundling.IsEnabled());
    EXPECT_EQ(bundling.GetDelay(), 0u);
  }
  EXPECT_EQ(protocols.GetDOStream().GetType(), Corvane::kStreamTypeDO);
}

TEST_F(StationLinksTest, ASelectionsMessageGoesToTheMulticastInterfaceWhenOneIsInstalledElseToEachStation) {
  world.AddStation(3);  // no end point: its send fails, the others still go
  Corvane::Selection stations(Corvane::Selection::kHoldsNoReferences);
  ASSERT_TRUE(stations.AddByHandle(StationHandle(3)));
  ASSERT_TRUE(stations.AddByHandle(StationHandle(2)));
  constexpr uint32_t kNow = Corvane::StationLinks::kSendReliable | Corvane::StationLinks::kSendNow;
  protocols.GetProtocol().SendToSelection(stations, *Delete(1), kNow);
  pair.Exchange();
  ASSERT_EQ(pair.handlerB.messages.size(), 1u);
  EXPECT_EQ(TypesIn(pair.handlerB.messages[0]), (std::vector<uint8_t>{Corvane::kMessageDelete}));

  RecordingMulticast multicast;
  Corvane::MulticastInterface*& slot = Corvane::MulticastSlot().Get();
  slot = &multicast;
  protocols.GetProtocol().SendToSelection(stations, *Delete(2), kNow);
  slot = nullptr;
  pair.Exchange();
  EXPECT_EQ(pair.handlerB.messages.size(), 1u);  // nothing through the stations' own path
  EXPECT_EQ(multicast.receivers, (std::vector<DOHandle>{StationHandle(2), StationHandle(3)}));
  EXPECT_EQ(multicast.types, (std::vector<uint8_t>{Corvane::kMessageDelete}));
  EXPECT_EQ(multicast.lastFlags, kNow);
}

TEST_F(StationLinksTest, MessagesWaitInTheBundleUntilTheStationsAreFlushed) {
  protocols.GetBundlingPolicy().StartFlushJob();
  ASSERT_TRUE(links.IsConnected(StationHandle(2)));
  for (uint32_t id : {1, 2, 3}) EXPECT_TRUE(links.SendMessage(StationHandle(2), *Delete(id), Corvane::StationLinks::kSendReliable));
  pair.Exchange();
  EXPECT_TRUE(pair.handlerB.messages.empty());
  Corvane::GetStationFlush().FlushAllStations();
  pair.Exchange();
  ASSERT_EQ(pair.handlerB.messages.size(), 1u);
  EXPECT_EQ(TypesIn(pair.handlerB.messages[0]), (std::vector<uint8_t>{4, 4, 4}));
}

TEST_F(StationLinksTest, AReliableMessageSentAtOnceFlushesTheBundlesFirst) {
  protocols.GetBundlingPolicy().StartFlushJob();
  links.SendMessage(StationHandle(2), *Delete(1), Corvane::StationLinks::kSendReliable);
  links.SendMessage(StationHandle(2), *Corvane::NewCallOutcome(3, 0x00060001u),
                    Corvane::StationLinks::kSendReliable | Corvane::StationLinks::kSendNow);
  pair.Exchange();
  ASSERT_EQ(pair.handlerB.messages.size(), 2u);
  EXPECT_EQ(TypesIn(pair.handlerB.messages[0]), (std::vector<uint8_t>{Corvane::kMessageDelete}));
  EXPECT_EQ(TypesIn(pair.handlerB.messages[1]), (std::vector<uint8_t>{Corvane::kMessageCallOutcome}));
}

TEST_F(StationLinksTest, ABundlePastItsSizeLimitGoesOutAtOnceAndWithoutBundlingEachMessageGoesAlone) {
  protocols.GetBundlingPolicy().StartFlushJob();
  // Room for two DELETE messages (5 bytes of body and 4 of length each) and the frame.
  links.SetMaxBundleSize(2 * 9 + Corvane::MessageBundle::kBundleOverhead);
  for (uint32_t id : {1, 2, 3}) links.SendMessage(StationHandle(2), *Delete(id), Corvane::StationLinks::kSendReliable);
  pair.Exchange();
  ASSERT_EQ(pair.handlerB.messages.size(), 1u);  // the third would have passed the limit
  EXPECT_EQ(TypesIn(pair.handlerB.messages[0]), (std::vector<uint8_t>{4, 4}));

  protocols.GetBundlingPolicy().StopFlushJob();  // flushes what is left
  links.SendMessage(StationHandle(2), *Delete(4), Corvane::StationLinks::kSendReliable);
  pair.Exchange();
  ASSERT_EQ(pair.handlerB.messages.size(), 3u);
  EXPECT_EQ(TypesIn(pair.handlerB.messages[2]), (std::vector<uint8_t>{4}));
}

TEST_F(StationLinksTest, StationsWithoutAConnectionOrAnObjectAreNotSentToAndTheLocalOneReceives) {
  world.AddStation(3);  // no end point
  EXPECT_EQ(links.Send(StationHandle(3), *Delete(1), 1).GetCode(), Corvane::kOutcomeUnknown);
  EXPECT_EQ(links.Deliver(StationHandle(9), *Delete(1), 1).GetCode(), Corvane::kOutcomeUnknown);
  EXPECT_EQ(links.FlushBundles(StationHandle(3)).GetCode(), Corvane::kOutcomeUnknown);

  auto* local = static_cast<DatasetObject*>(
      DuplicatedObject::MakeDuplica(DOHandle::Make(kLinkedClass, 4), Corvane::MasterStationRef(StationHandle(2), 2)));
  Corvane::AddToStoreOperation arrive(local, StationHandle(2), false);
  Corvane::ExecuteOperation(*local, arrive);
  world.AddStation(1);
  auto update = Corvane::NewUpdate(local->PeekHandle(), DatasetObject::kPlain);
  update->AppendValue<int32_t>(6);
  update->AppendValue<float>(1.0f);
  EXPECT_TRUE(links.SendMessage(world.local, *update, 1));
  RunReady();
  EXPECT_EQ(local->plain.a, 6);
}

TEST_F(StationLinksTest, WhileMessagesAreTracedAFailedSendIsTracedWithTheMessagesText) {
  world.AddStation(3);  // no end point
  kit_test::ScopedLogRecording traces(Corvane::TraceLog::GetInstance(), Corvane::ObjDupProtocol::kTraceMessages);
  auto message = Delete(7);
  EXPECT_FALSE(links.SendMessage(StationHandle(3), *message, Corvane::StationLinks::kSendReliable));
  ASSERT_EQ(traces.Lines().size(), 1u);
  EXPECT_NE(traces.Lines()[0].find(u"Failed to send to station c00003: DELETE message for object"), std::u16string::npos);
  EXPECT_TRUE(links.SendMessage(StationHandle(2), *message, Corvane::StationLinks::kSendReliable | Corvane::StationLinks::kSendNow));
  EXPECT_EQ(traces.Lines().size(), 1u);  // a send that worked is not traced
  pair.Exchange();
  ASSERT_EQ(pair.handlerB.messages.size(), 1u);  // the traced message went whole
  EXPECT_EQ(TypesIn(pair.handlerB.messages[0]), (std::vector<uint8_t>{Corvane::kMessageDelete}));
}

TEST_F(StationLinksTest, AStationWhoseEndPointFaultedIsNotHeardAndItsEndOfStreamIsMarked) {
  auto* copy = static_cast<DatasetObject*>(
      DuplicatedObject::MakeDuplica(DOHandle::Make(kLinkedClass, 4), Corvane::MasterStationRef(StationHandle(2), 2)));
  Corvane::AddToStoreOperation arrive(copy, StationHandle(2), false);
  Corvane::ExecuteOperation(*copy, arrive);
  protocols.GetProtocol().PostEndOfStream(StationHandle(2));
  RunReady();
  EXPECT_TRUE(links.HasReachedEndOfStream(StationHandle(2)));

  endPoint->SetState(Corvane::PRUDPEndPoint::kFaulty);
  auto update = Corvane::NewUpdate(copy->PeekHandle(), DatasetObject::kPlain);
  update->AppendValue<int32_t>(6);
  update->AppendValue<float>(1.0f);
  Corvane::Buffer* frame = Corvane::FrameMessage(*update);
  protocols.GetProtocol().OnReceive(StationHandle(2), frame);
  frame->Release();
  RunReady();
  EXPECT_EQ(copy->plain.a, 0);
  endPoint->SetState(Corvane::PRUDPEndPoint::kConnected);
}

TEST_F(StationLinksTest, AFailedEndPointStartsItsStationsFaultHandlingAndFaultsCanBeAskedFor) {
  protocols.GetProtocol().OnFault(endPoint, 2);
  ASSERT_EQ(world.env.faulted.size(), 1u);
  EXPECT_EQ(world.env.faulted[0], StationHandle(2));
  EXPECT_EQ(world.env.faultReasons[0], 2u);
  protocols.GetProtocol().OnFault(nullptr, 2);  // no station's
  EXPECT_EQ(world.env.faulted.size(), 1u);

  EXPECT_TRUE(links.FaultRemoteEndPoints(true));
  EXPECT_TRUE(endPoint->IsFaulty());
  world.AddStation(3);  // no end point: the request stops there
  EXPECT_FALSE(links.FaultRemoteEndPoints(true));
  EXPECT_FALSE(links.ForceEndPointFault(StationHandle(3), false));
}

TEST_F(StationLinksTest, TheObjectsOutboxSendsThroughTheStationsSendPath) {
  DuplicatedObject* master = world.AddThing(5);
  ObjectWorld::Duplicate(*master, StationHandle(2));  // the creation call, as DOPROTOCOL
  pair.Exchange();
  ASSERT_EQ(pair.handlerB.messages.size(), 1u);
  EXPECT_EQ(TypesIn(pair.handlerB.messages[0]), (std::vector<uint8_t>{Corvane::kMessageDOProtocol}));
  master->DeleteMain();  // DELETE to the duplication set
  pair.Exchange();
  ASSERT_EQ(pair.handlerB.messages.size(), 2u);
  EXPECT_EQ(TypesIn(pair.handlerB.messages[1]), (std::vector<uint8_t>{Corvane::kMessageDelete}));
}

}  // namespace
}  // namespace objects_test
