#pragma once
// Fakes for the squad's movement tests: a squad script that writes down what it hears, and NPC
// sounds that write down the squad barks the squad fixture's members speak.
//
//   test::RecordingSquadScript script;
//   zyn::ScopedService<SquadScript> use(SquadScriptSlot(), script);
//   squad.NextWaypointPoint(&point);
//   EXPECT_EQ(script.events, (std::vector<std::string>{"reached 0"}));

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadScript.h"
#include "game/npc/NpcSeams.h"
#include "tests/game/npc/squads/SquadFixture.h"

namespace test {

class RecordingSquadScript final : public SquadScript {
 public:
  // Joins, the end of reinforcements and merges are kept apart from the other events.
  void MemberJoined(zyn::Instance&, zyn::Instance& member) override { joined.push_back(&member); }
  void ReinforcementsDone(zyn::Instance&) override { ++reinforcementsDone; }
  void MergedInto(zyn::Instance&, zyn::Instance& receiver) override { mergedInto.push_back(&receiver); }
  void MemberAdded(zyn::Instance&) override { events.push_back("added"); }
  void MemberLeft(zyn::Instance&, zyn::Instance& member) override {
    events.push_back("left");
    leaving.push_back(&member);
  }
  void SquadEmptied(zyn::Instance&) override { events.push_back("emptied"); }
  void WaypointReached(zyn::Instance&, int32_t previousIndex) override {
    events.push_back("reached " + std::to_string(previousIndex));
  }
  void WaypointSetFinished(zyn::Instance&) override { events.push_back("finished"); }
  void ReservationActivated(zyn::Instance&, const zyn::StreamUnit&, const zyn::SquadMarker& marker) override {
    events.push_back("activated");
    markers.push_back(&marker);
  }
  void ReservationReleased(zyn::Instance&, const zyn::StreamUnit&, const zyn::SquadMarker& marker,
                           uint8_t reason) override {
    events.push_back("released " + std::to_string(reason));
    markers.push_back(&marker);
  }
  void MemberDamaged(zyn::Instance&, zyn::Instance&) override { events.push_back("damaged"); }

  std::vector<std::string> events;
  std::vector<const zyn::SquadMarker*> markers;
  std::vector<const zyn::Instance*> leaving;
  std::vector<const zyn::Instance*> joined;
  std::vector<const zyn::Instance*> mergedInto;
  int reinforcementsDone = 0;
};

/// Writes down the kinds of the squad barks played (the squad fixture's voice entries) and
/// every other voice entry as it is.
class RecordingSquadBarks final : public NpcSounds {
 public:
  void PlayCue(zyn::Instance&, int32_t) override {}
  void SetVoice(zyn::Instance&, uint16_t) override {}
  void PlayVoiceEntry(zyn::Instance& npc, uint32_t index) override {
    speakers.push_back(&npc);
    const uint32_t base = static_cast<uint32_t>(kSquadBarkVoiceBase);
    kinds.push_back(index >= base && index - base < NpcData::kSquadBarkKinds ? index - base : index);
  }

  std::vector<uint32_t> kinds;
  std::vector<const zyn::Instance*> speakers;
};

/// Both fakes in force for a scope.
struct SquadRecorders {
  RecordingSquadScript script;
  RecordingSquadBarks barks;
  zyn::ScopedService<SquadScript> useScript{SquadScriptSlot(), script};
  zyn::ScopedService<NpcSounds> useBarks{NpcSoundsSlot(), barks};
};

}  // namespace test
