/*
 * Builds a player on an instance in a small test world and collects what the progression code
 * sends out. The constructor starts the event system, clears the global player list, attaches the
 * record to the instance and then creates the player on it. Service calls end up in the fields of
 * the fake, and events in a map filled by one listener per name. The level table is changed by
 * editing the fake's levels, while the award table is global data set through SetAwards. The
 * destructor resets that data and the global lists before the members are destroyed.
 */
#pragma once
// A local player with a packed progression record and faked progression services, for the
// progression tests: a level table the test fills, and logs of what the HUD, telemetry, the
// profile and the health component were told, and of the events her instance heard.
//
//   test_progression::ProgressionRig rig;
//   rig.SetLevels({{0, 100, 1}, {0, 300, 2}});
//   rig.Progression().AwardExperience(50, false, nullptr, "test", false);

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/services/network/ProgressionServices.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test_progression {

class FakeServices final : public zyn::ProgressionServices {
 public:
  // The table points straight into levels, so growing the vector ends the use of a table fetched
  // earlier. No levels gives null with count 0.
  zyn::ProgressionLevelTable GetLevelTable() override {
    return {levels.empty() ? nullptr : levels.data(), static_cast<uint32_t>(levels.size())};
  }
  bool IsRelicViewShown(zyn::Instance&) override { return relicView; }
  void ShowRelicViewXpIncrease(zyn::Instance&, float start, float end, int32_t amount, const char*, uint32_t) override {
    relicShown.push_back({start, end, amount});
  }
  void ReportExperience(zyn::Instance&, int32_t amount, bool now) override { reported.push_back({amount, now}); }
  void AddGameFlowExperience(zyn::Instance&, int32_t amount) override { gameFlow += amount; }
  void RecordAwardCompletion(zyn::Instance&, uint32_t award) override { completions.push_back(award); }
  void ApplyHealthReward(zyn::Instance&, int32_t amount) override { health += amount; }
  const char* GetLocalizedText(int32_t id) override { return id == 77 ? "Bonus" : nullptr; }
  // The category indexes the array directly, so it has to be 0 or 1.
  zyn::CollectibleTally CountCollectibles(const zyn::CollectibleFlags&, uint32_t category) override {
    return tallies[category];
  }

  std::vector<zyn::ProgressionLevelEntry> levels;
  bool relicView = false;
  struct Relic {
    float start;
    float end;
    int32_t amount;
  };
  std::vector<Relic> relicShown;
  std::vector<std::pair<int32_t, bool>> reported;
  int32_t gameFlow = 0;
  std::vector<uint32_t> completions;
  int32_t health = 0;
  zyn::CollectibleTally tallies[2] = {};
};

/// The values of the named events one instance heard, in order, by name.
class HeardEvents {
 public:
  // Each listener holds a reference to this object, so it has to stay where it was built.
  HeardEvents(const zyn::Instance& owner, std::initializer_list<const char*> names) {
    for (const char* name : names) listeners_.push_back(std::make_unique<Listener>(*this, owner, name));
  }
  // Looking up a name creates its list, so a name not heard, or misspelt, reads as empty.
  std::vector<zyn::AGValue>& Of(const std::string& name) { return heard_[name]; }
  size_t Count(const std::string& name) { return heard_[name].size(); }

 private:
  class Listener final : public zyn::EventListener {
   public:
    Listener(HeardEvents& owner, const zyn::Instance& instance, const char* name)
        : zyn::EventListener(name, &instance, &Heard, 0, 0, kRegistered | kImmediate), owner_(owner), name_(name) {}

   private:
    // The cast holds because only Listener's constructor registers this function. The payload is
    // read as one AGValue, so watched events must carry at least that many bytes.
    static void Heard(zyn::EventListener* listener, zyn::EventId, zyn::Msg* msg) {
      auto* self = static_cast<Listener*>(listener);
      zyn::AGValue value;
      std::memcpy(&value, msg->GetPayload(), sizeof value);
      self->owner_.heard_[self->name_].push_back(value);
    }
    HeardEvents& owner_;
    std::string name_;
  };
  std::map<std::string, std::vector<zyn::AGValue>> heard_;
  // Declared last, so the listeners are destroyed before the map they write to.
  std::vector<std::unique_ptr<Listener>> listeners_;
};

class ProgressionRig : public testing::Test {
 protected:
  ProgressionRig() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    hero = &world.Add(7, &zyn::PlayerMessage, &zyn::PlayerQuery);
    record.Attach(*hero);
    player = zyn::PlayerCreation(hero);
  }
  ~ProgressionRig() override {
    zyn::ProgressionData::SetCurrent(zyn::ProgressionData());
    zyn::GetPlayerInfoList().ReleaseAll();
    zyn::GetPlayerList().Clear();
  }
  /// The award table of the progression record.
  void SetAwards(const std::vector<packer::ProgressionLevelSource>& awards) {
    packer::ProgressionSource source;
    source.levels[0] = awards;
    source.traits.resize(4);
    // The member owns the record the current data is viewed from; a temporary would be gone before
    // the first award.
    packed_ = std::make_unique<::test::PackedProgressionRecord>(source);
    zyn::ProgressionData::SetCurrent(packed_->View());
  }
  zyn::PlayerProgression& Progression() { return player->progression; }

  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record;
  FakeServices services;
  zyn::ScopedService<zyn::ProgressionServices> useServices{zyn::ProgressionServicesSlot(), services};
  zyn::Instance* hero = nullptr;
  zyn::Player* player = nullptr;

 private:
  std::unique_ptr<::test::PackedProgressionRecord> packed_;
};

}  // namespace test_progression
