#include "net/transport/streams/StreamSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "net/kit/errors/ResultCodes.h"
#include "net/kit/instances/PseudoGlobalVariable.h"
#include "net/kit/log/Log.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/streams/Stream.h"
#include "net/transport/streams/StreamTable.h"
#include "net/transport/urls/StationURL.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/kit/RecordingLogDevice.h"

namespace {

using Corvane::StreamSettings;

void ExpectDefaults(const StreamSettings& s) {
  EXPECT_EQ(s.checksumBase, Corvane::kStreamChecksumBase);
  EXPECT_EQ(s.compression, nullptr);
  EXPECT_EQ(s.encryption, nullptr);
  EXPECT_FALSE(s.bundling.IsEnabled());
  EXPECT_EQ(s.bundling.GetDelay(), 0u);
  EXPECT_EQ(s.bundling.PeekLastFlushTime().value, 0u);
  EXPECT_EQ(s.maxTransmissions, 20u);
  EXPECT_EQ(s.pingPeriod, 1000u);
  EXPECT_EQ(s.maxSilence, 5000u);
  EXPECT_EQ(s.windowSize, 8u);
  EXPECT_EQ(s.earlyBackOffFactor, 1.25f);
  EXPECT_EQ(s.lateBackOffFactor, 1.0f);
  EXPECT_EQ(s.backOffThreshold, 50u);
  EXPECT_EQ(s.initialRoundTripTime, 250u);
  EXPECT_EQ(s.roundTripSampleLimit, 50u);
  EXPECT_EQ(s.pingsEnabled, 1);
  EXPECT_EQ(s.tracePackets, 0);
  EXPECT_EQ(std::u16string(s.keyText), u"");
}

class TestStream : public Corvane::Stream {
 public:
  explicit TestStream(uint32_t type) : Stream(type) {}
  bool ReceivePacket(uint16_t, uint8_t, Corvane::PacketIn*) override { return false; }
  void Service() override {}
};

TEST(KitStreamSettings, EveryTypeStartsFromTheDefaultsAndInvalidTypesAreReportedNotRefused) {
  for (uint32_t type = 0; type < Corvane::kStreamTypeSlots; ++type) {
    SCOPED_TRACE(type);
    ExpectDefaults(StreamSettings::ForInstance(type, 0));
  }
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  StreamSettings& twelve = StreamSettings::ForType(12);
  ExpectDefaults(twelve);
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_NE(recording.Lines()[0].find(u"Invalid stream type."), std::u16string::npos);
  EXPECT_EQ(&StreamSettings::ForType(Corvane::kStreamTypeDO), &StreamSettings::ForInstance(1, 0));
  EXPECT_EQ(&StreamSettings::ForType(28), &twelve);  // the nibble picks the record
  EXPECT_EQ(recording.Lines().size(), 2u);
  StreamSettings::ForType(Corvane::kMaxValidStreamType);
  EXPECT_EQ(recording.Lines().size(), 2u);
}

TEST(KitStreamSettings, TypeNames) {
  const struct {
    uint32_t type;
    const char* name;
  } cases[] = {{0, "Unknown!"},   {1, "DO"},      {2, "RV"},     {3, "RVSec"},       {4, "SBMGMT"},
               {5, "NAT"},        {6, "SessionDiscovery"},       {7, "NATEcho"},     {8, "Routing"},
               {9, "Game"},       {10, "Unknown!"}, {0xFFFFFFFFu, "Unknown!"}};
  for (const auto& c : cases) EXPECT_STREQ(Corvane::GetStreamTypeName(c.type), c.name) << c.type;
}

TEST(KitStreamSettings, TheSetUpSettersStoreAndSucceedAndCopiesKeepTheirOwnBundlingClock) {
  StreamSettings& game = StreamSettings::ForType(Corvane::kStreamTypeGame);
  EXPECT_EQ(game.SetMaxTransmissions(7).GetCode(), Corvane::kOutcomeSuccess);
  EXPECT_EQ(game.SetPingPeriod(300).GetCode(), Corvane::kOutcomeSuccess);
  EXPECT_EQ(game.SetMaxSilence(900).GetCode(), Corvane::kOutcomeSuccess);
  EXPECT_EQ(game.maxTransmissions, 7u);
  EXPECT_EQ(game.pingPeriod, 300u);
  EXPECT_EQ(game.maxSilence, 900u);
  kit_test::ManualTimeSource source;
  Corvane::ScopedKitTimeSource use(&source);
  game.bundling.Enable(10);
  const Corvane::Time enabled = game.bundling.PeekLastFlushTime();
  StreamSettings copy = game;
  EXPECT_TRUE(copy.bundling.IsEnabled());
  EXPECT_EQ(copy.bundling.GetDelay(), 10u);
  source.now += 5;
  copy.bundling.ResetTimer();
  EXPECT_EQ(game.bundling.PeekLastFlushTime(), enabled);
  EXPECT_EQ(copy.bundling.PeekLastFlushTime().value, enabled.value + 5);
  EXPECT_EQ(copy.maxSilence, 900u);

  const std::u16string longText(130, u'k');
  game.SetKeyText(longText.c_str());
  EXPECT_EQ(std::u16string(game.keyText), longText.substr(0, StreamSettings::kMaxKeyText));
  game.SetKeyText(nullptr);
  EXPECT_EQ(std::u16string(game.keyText), u"");
  game = StreamSettings();
}

TEST(KitStreamSettings, EachKitInstanceHasItsOwnRecordsFromTheDefaults) {
  StreamSettings::ForType(Corvane::kStreamTypeDO).windowSize = 4;
  Corvane::SetKitInstanceCount(2);
  for (auto* v = Corvane::PseudoGlobalVariableList::GetHead(); v != nullptr; v = v->GetNext()) {
    ASSERT_TRUE(v->AllocateInstances());
  }
  EXPECT_EQ(StreamSettings::ForInstance(Corvane::kStreamTypeDO, 0).windowSize, 4u);
  ExpectDefaults(StreamSettings::ForInstance(Corvane::kStreamTypeDO, 1));
  StreamSettings::ForInstance(Corvane::kStreamTypeDO, 1).windowSize = 2;
  EXPECT_EQ(StreamSettings::ForInstance(Corvane::kStreamTypeDO, 0).windowSize, 4u);
  for (auto* v = Corvane::PseudoGlobalVariableList::GetHead(); v != nullptr; v = v->GetNext()) v->FreeInstances();
  Corvane::SetKitInstanceCount(1);
  StreamSettings::ForType(Corvane::kStreamTypeDO) = StreamSettings();
}

TEST(KitStream, AStreamReadsItsOwnTypesRecordAndReportsAnInvalidType) {
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  TestStream routing(Corvane::kStreamTypeRouting);
  EXPECT_EQ(&routing.GetSettings(), &StreamSettings::ForType(Corvane::kStreamTypeRouting));
  EXPECT_TRUE(recording.Lines().empty());
  TestStream odd(14);
  EXPECT_EQ(odd.GetType(), 14u);
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_NE(recording.Lines()[0].find(u"Invalid stream type provided to Stream::Stream, oStreamType=14"),
            std::u16string::npos);
  EXPECT_EQ(&odd.GetSettings(), &StreamSettings::ForInstance(14, 0));
  EXPECT_EQ(recording.Lines().size(), 1u);  // the lookup itself reports nothing
}

TEST(KitStreamSettings, AWindowChangeReachesOnlyEndPointsMadeAfterIt) {
  StreamSettings& settings = StreamSettings::ForType(Corvane::kStreamTypeDO);
  const StreamSettings saved = settings;
  const Corvane::EndPointSettings earlier = settings.CopyForEndPoint();
  EXPECT_EQ(earlier.windowSize, 8u);
  EXPECT_EQ(earlier.pingPeriod, 1000u);
  EXPECT_EQ(earlier.maxSilence, 5000u);
  EXPECT_EQ(earlier.initialRoundTripTime, 250u);
  settings.windowSize = 32;
  settings.SetPingPeriod(400);
  EXPECT_EQ(earlier.windowSize, 8u);  // the existing end point keeps its copy
  const Corvane::EndPointSettings later = settings.CopyForEndPoint();
  EXPECT_EQ(later.windowSize, 32u);
  EXPECT_EQ(later.pingPeriod, 400u);
  settings = saved;
}

class SchemeStream : public Corvane::URLAcceptingStream {
 public:
  explicit SchemeStream(Corvane::StationURL::Scheme scheme) : URLAcceptingStream(Corvane::kStreamTypeDO), scheme_(scheme) {}
  bool ReceivePacket(uint16_t, uint8_t, Corvane::PacketIn*) override { return false; }
  void Service() override {}
  bool AcceptsURL(const Corvane::StationURL& url) const override { return url.GetType() == scheme_; }
  const char16_t* GetSchemeName() const override { return u"test"; }

 private:
  Corvane::StationURL::Scheme scheme_;
};

TEST(KitStreamTable, TheFirstRegisteredStreamThatAcceptsTheURLIsFound) {
  SchemeStream udp(Corvane::StationURL::kSchemeUDP), firstPrudp(Corvane::StationURL::kSchemePRUDP),
      secondPrudp(Corvane::StationURL::kSchemePRUDP);
  Corvane::StreamTable table;
  const Corvane::StationURL prudp(u"prudp:/address=10.0.0.5;port=3074");
  EXPECT_EQ(table.FindStreamForURL(prudp), nullptr);
  table.Register(&udp);
  table.Register(&firstPrudp);
  table.Register(&secondPrudp);
  table.Register(&firstPrudp);  // listed once
  EXPECT_EQ(table.GetCount(), 3u);
  EXPECT_EQ(table.FindStreamForURL(prudp), &firstPrudp);
  EXPECT_EQ(table.FindStreamForURL(Corvane::StationURL(u"udp:/address=10.0.0.5;port=1")), &udp);
  EXPECT_EQ(table.FindStreamForURL(Corvane::StationURL(u"prudps:/address=10.0.0.5;port=1")), nullptr);
  EXPECT_TRUE(table.Unregister(&firstPrudp));
  EXPECT_FALSE(table.Unregister(&firstPrudp));
  EXPECT_EQ(table.FindStreamForURL(prudp), &secondPrudp);
}

}  // namespace
