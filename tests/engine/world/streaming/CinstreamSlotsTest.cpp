/*
 * Exercises the fixed set of cinstream slots: creating by name, looking up by id, playing,
 * updating and closing. Fake services build recording streams that write what happens to them into
 * one shared log, so a test can check the order of calls across streams. The tests steer a stream
 * through its finished and ready switches and through the state of the unit it was created for.
 * Slots and units are global state, so the fixture resets them around a test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/streaming/CinstreamSlots.h"

namespace {

class RecordingCinstream final : public zyn::Cinstream {
 public:
  RecordingCinstream(std::string name, std::vector<std::string>& log, bool positional)
      : name_(std::move(name)), log_(log), positional_(positional) {}
  // The destructor writes to the log as well, so the services that own the log must outlive their
  // streams.
  ~RecordingCinstream() override { log_.push_back(name_ + " destroyed"); }
  void Start() override { log_.push_back(name_ + " started"); }
  bool IsFinished() const override { return finished; }
  bool IsReady() const override { return ready; }
  bool HasPositionalSounds() const override { return positional_; }
  void RegisterSounds(uintptr_t listener) override {
    log_.push_back(name_ + " sounds to " + std::to_string(listener));
  }

  bool finished = false;
  bool ready = false;

 private:
  std::string name_;
  std::vector<std::string>& log_;
  bool positional_;
};

class RecordingCinstreamServices final : public zyn::CinstreamServices {
 public:
  zyn::Cinstream* Open(const char* name) override {
    if (std::string(name) == "missing") return nullptr;
    // The stream named "voiced" is the one with positional sounds. The bare pointer kept in opened
    // is for steering the stream from a test; the services do not delete it.
    auto* stream = new RecordingCinstream(name, log, std::string(name) == "voiced");
    opened.push_back(stream);
    return stream;
  }
  uintptr_t CurrentListener() override { return 77; }
  bool IsLoading() override { return loading; }
  void WaitForStreamWhileLoading() override { log.push_back("loading waits"); }

  bool loading = false;
  std::vector<std::string> log;
  std::vector<RecordingCinstream*> opened;
};

class CinstreamSlotsTest : public ::testing::Test {
 protected:
  CinstreamSlotsTest() { zyn::ResetCinstreams(); }
  ~CinstreamSlotsTest() override {
    // Reset here, in the destructor body, while services is still alive; streams destroyed by it
    // still have a log to write to.
    zyn::ResetCinstreams();
    zyn::ResetStreamUnits();
  }

  RecordingCinstreamServices services;
  zyn::ScopedService<zyn::CinstreamServices> use{zyn::CinstreamServicesSlot(), services};
};

// With eight slots the ids run 9043, 9045 up to 9057. The refused ninth returns 0 and uses up no
// id, so after 9047 is closed the next stream gets 9059 rather than the freed number.
TEST_F(CinstreamSlotsTest, IdsStepByTwoAreNeverReusedAndANinthStreamIsRefused) {
  std::vector<uint32_t> ids;
  for (int i = 0; i < zyn::kCinstreamSlots; ++i) ids.push_back(zyn::CreateCinstream("cut", 0));
  EXPECT_EQ(ids.front(), 9043u);
  EXPECT_EQ(ids[1], 9045u);
  EXPECT_EQ(ids.back(), 9043u + 2 * 7);
  EXPECT_EQ(zyn::CreateCinstream("cut", 0), 0u);
  zyn::CloseCinstream(ids[2]);
  EXPECT_EQ(zyn::FindCinstream(ids[2]), nullptr);
  EXPECT_EQ(zyn::CreateCinstream("cut", 0), 9043u + 2 * 8);
}

TEST_F(CinstreamSlotsTest, PlayingMakesItCurrentAndWaitsWhileLoading) {
  const uint32_t id = zyn::CreateCinstream("cut", 0);
  EXPECT_FALSE(zyn::IsCurrentCinstreamReady());
  // The log order matters here: the stream starts first, and the wait follows because loading is
  // on. Playing does not make it ready; that answer comes from the stream itself.
  services.loading = true;
  zyn::PlayCinstream(id);
  EXPECT_EQ(zyn::CurrentCinstreamId(), id);
  EXPECT_EQ(services.log, (std::vector<std::string>{"cut started", "loading waits"}));
  EXPECT_FALSE(zyn::IsCurrentCinstreamReady());
  services.opened[0]->ready = true;
  EXPECT_TRUE(zyn::IsCurrentCinstreamReady());
  zyn::CloseCinstream(id);
  EXPECT_EQ(zyn::CurrentCinstreamId(), 0u);
}

TEST_F(CinstreamSlotsTest, UpdatesRegisterPositionalSoundsOnceAndCloseFinishedOrUnitlessStreams) {
  zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
  unit.unitId = 12;
  unit.state = zyn::StreamUnit::kLoaded;
  const uint32_t voiced = zyn::CreateCinstream("voiced", 12);
  const uint32_t plain = zyn::CreateCinstream("plain", 0);
  // Two updates, one log entry: the voiced stream registers with listener 77 the first time and is
  // not registered again. The plain one logs nothing.
  zyn::UpdateCinstreams();
  zyn::UpdateCinstreams();
  EXPECT_EQ(services.log, std::vector<std::string>{"voiced sounds to 77"});

  zyn::PlayCinstream(voiced);
  // A stream tied to unit 12 closes once that unit is no longer loaded, and the current id drops
  // to 0 with it. The plain stream was created with unit 0 and survives this update.
  unit.state = zyn::StreamUnit::kFree;  // the unit is gone
  zyn::UpdateCinstreams();
  EXPECT_EQ(zyn::FindCinstream(voiced), nullptr);
  EXPECT_EQ(zyn::CurrentCinstreamId(), 0u);
  EXPECT_NE(zyn::FindCinstream(plain), nullptr);
  // Index 1 is the plain stream, since opened follows the order of creation.
  services.opened[1]->finished = true;
  zyn::UpdateCinstreams();
  EXPECT_EQ(zyn::FindCinstream(plain), nullptr);
}

TEST_F(CinstreamSlotsTest, AStreamThatCannotBeOpenedIsFatal) {
  EXPECT_DEATH(zyn::CreateCinstream("missing", 0), "Unable to create cinstream: missing");
}

}  // namespace
