/*
 * Fakes the services that combat code asks about time, other characters and the camera, and builds
 * one player on top of them. CombatRig owns the fakes and installs each in its service slot, so a
 * test changes a plain member and the next combat call reads it. Outgoing calls such as camera
 * requests, shading switches and forgotten instances are kept in vectors in call order, and
 * EventLog does the same for events.
 */
#pragma once
// A player with her combat object for the combat tests, a clock the test moves, a character
// registry the test fills, a camera that sees whom the test says, and a log of named events.
//
//   test_combat::CombatRig rig;
//   zyn::Instance& enemy = rig.AddEnemy(30, {100, 0, 0, 0});
//   rig.npcs.aware.insert(&enemy);

#include <set>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/combat/CombatNpcs.h"
#include "game/player/combat/CombatPresentation.h"
#include "game/player/combat/PlayerCombat.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test_combat {

class Clock final : public zyn::ShellNeighbour {
 public:
  // The three clocks share one reading, so stamps taken from different clocks can be compared
  // without drift.
  uint32_t GameClockMs() override { return now; }
  uint32_t PlayClockMs() override { return now; }
  uint32_t RealClockMs() override { return now; }
  uint32_t FrameCounter() override { return 0; }
  uint32_t FrameMs() override { return 33; }
  float TimeScale() override { return 1.0f; }
  uint32_t FrameDurationMs() override { return 33; }
  float FrameTime() override { return 1.0f; }
  void RequestGameSave() override {}
  // Milliseconds, moved only by the test. Starting above zero leaves room for stamps in the past,
  // such as now - 100 giving 900.
  uint32_t now = 1000;
};

/// Alliance 1 is the player's; alliance 2 is hostile to it; others are not.
class Npcs final : public zyn::CombatNpcs {
 public:
  static constexpr int32_t kHostile = 2;
  uint32_t CharacterCount() override { return static_cast<uint32_t>(rows.size()); }
  zyn::InstanceHandle CharacterAt(uint32_t row) override { return rows[row]->handle; }
  // Finds the row by address and reads the alliance at the same index. An instance that was never
  // added gives false and leaves the output as it was.
  bool NpcAlliance(zyn::Instance& character, int32_t* alliance) override {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i] == &character) {
        *alliance = alliances[i];
        return true;
      }
    }
    return false;
  }
  bool IsAwareOf(zyn::Instance& npc, zyn::Instance&) override { return aware.count(&npc) != 0; }
  bool IsAmbushing(zyn::Instance& npc) override { return ambushing.count(&npc) != 0; }
  // One-way: (1, 2) is hostile but (2, 1) is not, so the player's alliance has to be passed first.
  bool AreAlliancesHostile(int32_t a, int32_t b) override { return a == 1 && b == kHostile; }
  bool StateTruth(zyn::Instance& npc, int16_t entry, bool* truth) override {
    *truth = truths.count({&npc, entry}) != 0;
    return true;
  }
  void ForgetInstance(zyn::Instance& instance) override { forgotten.push_back(&instance); }
  std::vector<zyn::Instance*> forgotten;
  std::set<std::pair<zyn::Instance*, int16_t>> truths;
  // rows and alliances run in parallel: entry i of one belongs to entry i of the other, so both
  // must grow and shrink together.
  std::vector<zyn::Instance*> rows;
  std::vector<int32_t> alliances;
  std::set<zyn::Instance*> aware;
  std::set<zyn::Instance*> ambushing;
};

class Presentation final : public zyn::CombatPresentation {
 public:
  bool CameraSees(zyn::Instance&, zyn::Instance& character) override { return seen.count(&character) != 0; }
  // The mode is written even when hasCamera is false, so only the return value tells whether there
  // is a camera.
  bool CameraMode(zyn::Instance&, int32_t* out) override {
    *out = mode;
    return hasCamera;
  }
  void RequestCameraState(zyn::Instance&, int32_t id, const zyn::CombatCameraRequest& request) override {
    requests.push_back({id, request.value});
  }
  void SetCombatShading(bool combat) override { shading.push_back(combat); }
  void ReportPlayerHit(zyn::Instance&, zyn::Instance&) override {}
  struct Request {
    int32_t id;
    float value;
  };
  std::set<zyn::Instance*> seen;
  bool hasCamera = true;
  int32_t mode = 1;
  std::vector<Request> requests;
  std::vector<bool> shading;
};

/// Records the names of the events it listens to, in the order they arrive.
class EventLog {
 public:
  EventLog(std::initializer_list<const char*> names, const zyn::Instance* instance) {
    for (const char* name : names) listeners_.emplace_back(new Listener(name, instance, this));
  }
  ~EventLog() {
    for (Listener* listener : listeners_) delete listener;
  }
  // A copy would delete the same listeners twice, and those listeners would still write to the
  // first log.
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  std::vector<std::string> names;

 private:
  class Listener final : public zyn::EventListener {
   public:
    // Tests read names right after the call that sends an event, so delivery has to be immediate
    // rather than queued.
    Listener(const char* name, const zyn::Instance* instance, EventLog* log)
        : EventListener(name, instance, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
          name_(name),
          log_(log) {}
    void HandleEvent(zyn::EventId, zyn::Msg*) override { log_->names.push_back(name_); }

   private:
    std::string name_;
    EventLog* log_;
  };
  std::vector<Listener*> listeners_;
};

class CombatRig {
 public:
  static constexpr int32_t kPlayerAlliance = 1;
  static constexpr int32_t kAllyAlliance = 5;

  CombatRig() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    hero = &world.Add(7, &zyn::PlayerMessage, &zyn::PlayerQuery);
    // The record is filled and attached before PlayerCreation runs. kPlayerAlliance has to stay
    // the 1 that Npcs::AreAlliancesHostile compares with, or no enemy is hostile.
    record.Set<int32_t>(zyn::PlayerRecordField::kAlliance, kPlayerAlliance);
    record.Set<float>(zyn::PlayerRecordField::kThreatRange, 1000.0f);
    record.Set<float>(zyn::PlayerRecordField::kThreatCloseRange, 300.0f);
    record.Attach(*hero);
    // The instance slot is reused from test to test and keeps its variables: start them afresh.
    for (const char* name : {"force_cover_crouch", "combat_camera_use_customstate", "cover_crouch", "cover_standing",
                             "cover_standing_exploration", "cover_crouch_mp", "player_combat_status_is_in_combat",
                             "has_melee_target"}) {
      zyn::VariableRef::MakeInstanceVariable(*hero, name).SetBool(0);
    }
    player = zyn::PlayerCreation(hero);
  }
  // The body runs before the members are destroyed, so the list is emptied while the world, the
  // record and the installed services still exist.
  ~CombatRig() { zyn::GetPlayerList().Clear(); }

  zyn::PlayerCombat& Combat() { return *player->combat; }
  zyn::CombatStatus& Status() { return player->combat->status; }
  zyn::Instance& AddCharacter(uint32_t id, int32_t alliance, float x) {
    zyn::Instance& character = world.Add(id);
    character.position = {x, 0.0f, 0.0f, 0.0f};
    npcs.rows.push_back(&character);
    npcs.alliances.push_back(alliance);
    return character;
  }
  zyn::Instance& AddEnemy(uint32_t id, float x) { return AddCharacter(id, Npcs::kHostile, x); }
  /// Recounts with the rig's ranges and answers the status the counts give.
  int32_t Census() {
    // The outer range comes first, then the close range. These repeat the values the constructor
    // puts in the record, so change both together.
    const float ranges[2] = {1000.0f, 300.0f};
    Status().Recount(ranges);
    return Status().ComputeStatus();
  }
  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record;
  Clock clock;
  Npcs npcs;
  Presentation presentation;
  // The three scoped services follow the objects they refer to, so they are destroyed before them.
  // As members they are also installed before the constructor body creates the player.
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), clock};
  zyn::ScopedService<zyn::CombatNpcs> useNpcs{zyn::CombatNpcsSlot(), npcs};
  zyn::ScopedService<zyn::CombatPresentation> usePresentation{zyn::CombatPresentationSlot(), presentation};
  zyn::Instance* hero = nullptr;
  zyn::Player* player = nullptr;
};

}  // namespace test_combat
