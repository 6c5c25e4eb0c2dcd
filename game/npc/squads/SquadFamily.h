#pragma once
// Object family 44, the squad objects: birth makes the squad from the object's checked tuning
// block (an object whose block is cut short gets none, logged), the placement's squad data
// record (kind 1032) is attached by the NPC's birth data handler, each frame runs the squad's
// step, and removal deletes the squad.
//
//   RegisterSquadFamily();        // start-up, before the game families are bound
//   zyn::RunBirthDataHandler(*squadObject, record);   // kind 1032: AttachSquadData

#include <cstdint>

#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {
class Instance;
}

/// The family's birth and removal callback.
void SquadFamilyInit(zyn::Instance* instance, void* frameTiming);
/// The family's per-frame callback: the squad's step with dt = frame step x 0.033.
void SquadFamilyUpdate(zyn::Instance* instance, void* frameTiming);
/// The family's per-instance query: nothing to answer (0).
uintptr_t SquadFamilyQuery(zyn::Instance* instance, uint32_t queryId);
/// The squad object's state handler: its use record, assigned instance, spawn tag and
/// translation messages; its answer is always 0.
uintptr_t SquadMessageHandler(zyn::Instance* instance, const zyn::StateMessage& message);
/// The squad data record the squad object was born with (the words after its kind word),
/// checked against the data of its placement's unit and kept by its squad, which then reads
/// its placement afresh (Squad::ResetFromPlacement: it starts on node 0 of its waypoint set);
/// a refused record is logged and the squad keeps none.
void AttachSquadData(zyn::Instance& instance, const void* afterKind);
/// Registers family 44 with the routines above.
void RegisterSquadFamily();

/// What the squad family has done so far this run.
struct SquadFamilyCounts {
  uint32_t made = 0;     ///< squads made
  uint32_t refused = 0;  ///< squad objects whose block or record was refused
  uint32_t targets = 0;         ///< new targets squads took
  uint32_t engagements = 0;     ///< attack modes started: a squad's first granted attack on its target
  uint32_t attacksGranted = 0;  ///< members' attack requests granted
  uint32_t attacksRefused = 0;
};
SquadFamilyCounts& GetSquadFamilyCounts();
/// The main job's squad line: the squads the battle conductor lists, their members, the NPCs
/// the squad pass made join or found squads, the squad objects refused, the targets taken, the
/// engagements begun, the attack requests granted and refused, and the squad components.
void LogSquadSummary();
