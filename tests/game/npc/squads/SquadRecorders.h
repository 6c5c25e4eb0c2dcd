#pragma once
// Fakes for the squad's movement tests: a squad script that writes down what it hears, and
// squad tactics whose protected answer the test sets that write down their barks.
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
#include "game/npc/squads/SquadTactics.h"

namespace test {

class RecordingSquadScript final : public SquadScript {
 public:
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
};

class RecordingSquadTactics final : public SquadTactics {
 public:
  void PlayBark(Squad&, uint32_t kind) override { barks.push_back(kind); }

  std::vector<uint32_t> barks;
};

/// Both fakes in force for a scope.
struct SquadRecorders {
  RecordingSquadScript script;
  RecordingSquadTactics tactics;
  zyn::ScopedService<SquadScript> useScript{SquadScriptSlot(), script};
  zyn::ScopedService<SquadTactics> useTactics{SquadTacticsSlot(), tactics};
};

}  // namespace test
