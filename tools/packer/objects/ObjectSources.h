#pragma once
// The readable sources of objects and of the unit name list, as vallorn-pack converts them.
//
// *.units.txt -> "objlist.dat": one unit name a line (at most 131 characters).
//
// *.object.txt -> the object's section file (".drm"), one statement a line:
//   id 12                          the object id (as objectlist.txt names it)
//   flags 0x0 0x8                  the description's two flag words (optional)
//   type 17                        the object type (optional)
//   portal 1.5 / scale 2 / tuning 30    header values: portal test height (0), model
//                                  scale (1), tuning value (60) (optional)
//   health STARTING MAXIMUM        Health data (alive and destroyed states) as a component
//   camera KIND [OPTIONS]          a camera definition (CameraObjectSources.h)
//   damage TYPE AMOUNT             a damage definition dealing AMOUNT of TYPE, as a component
//   trigger-shape box HX HY HZ [WORD] | sphere R [WORD]    the "TriggerShape" definition: the
//                                  shape (half-extents or radius) its trigger instances start with
//   dependency NAME                a section file loaded before this one ("scripts\bench")
//   graph                          starts the next regular animation graph (slot 0 first)
//   state NAME TYPE OUTPUT-ID [WORD...]    a state of the current graph: one node of the
//                                  registered TYPE whose output 0 is the state's output (pin
//                                  symbol id), with a parameter record of 32-bit words: floats
//                                  (with a point), "@N" (a pointer to byte N of the same
//                                  record) or whole numbers
//   feed TYPE PIN [WORD...]        a node feeding input PIN of the state's node, its words alike
//   feed-into NODE TYPE PIN [WORD...]    the same into the state's NODE (0 the state's node,
//                                  then the fed nodes in order)
//   bone PARENT X Y Z              the skeleton's next bone: parent index (-1: root), pivot
//   model                          model 0, skinned by the skeleton of the bone lines
//   ik-leg FIRST-BONE              the "IKComponent" definition: an IK set-up of one leg chain
//                                  (id 1) over bones FIRST-BONE .. FIRST-BONE + 2
//   anim-set / clip / key / request / alarm / program    the layered player's set, clips,
//                                  their alarms and its programs (LayeredAnimSources.h)
//   record general-bank | game-flow | progression | mp-items | player | part-object | vehicle |
//          rigid-body | prop       the data record the lines below fill (part-object:
//                                  PartObjectSources.h, vehicle: VehicleSources.h, rigid-body:
//                                  RigidBodyRecordWriter.h, prop: PropRecordWriter.h)
// general-bank:
//   attach OFFSET X Y Z            a markup attach offset at a byte offset of the bank
//   action-map                     starts the bank's next action map
//   source button|axis INDEX MIN MAX    an input source of the current map
//   action SLOT TYPE SOURCE|none TRIGGER    an action of the current map
// game-flow:
//   mode NUMBER NAME-ID SECONDS    starts a game mode (display text id, round time limit)
//   map UNIT-ID RESOURCE-ID TYPE NAME-ID SECOND-NAME-ID [CONTENT-NAME]    a map of the mode
//   rules MAIN-ID [RESOURCE-ID ...]                                      the mode's rules
//   camps COUNT                    zeroed camp records
//   camp ID NUMBER NAME-KEY LATITUDE LONGITUDE MAP-X MAP-Y STATE CRYPT    a camp (texts "-": none)
// progression: the statements of ProgressionObjectSources.h
// mp-items: the statements of MultiplayerItemObjectSources.h
// outfits: the statements of OutfitTableWriter.h
// player (the player object's tagged record, family 130):
//   control LINE                   a line of its controllers' definitions, in the state-control
//                                  source form (StateControlSource.cpp), one definition per
//                                  controller in controller order, at most four
// The birth animation statements (anim-flags, default-anim, skin-overlay) are
// AnimSetupObjectSources.h's; the effect statements (effect-set, emitter*, effect-wind,
// wind-node, effect-value, instinct-hold) EffectObjectSources.h's; the bounds statements (skeleton-bounds, box-margin, transform-box, model-bounds,
// bone-bounds) are BoundsObjectSources.h's; the probe statements (probe, probe-group,
// probe-ref) ProbeObjectSources.h's; the network statement (net) NetObjectSources.h's.
// The collision and physics statements (collision-model, collision-segment, box, sphere,
// capsule, collide-filter, physical, sleep) are PhysicsObjectSources.h's; the cloth statements
// (cloth-sheet, cloth-params, cloth-configuration, cloth-distances) ClothObjectSources.h's;
// the weapon, item and inventory statements (weapon*, item*, inventory*) GameplayObjectSources.h's;
// the interact and loot statements (interact-profile, carry-interaction, carry-pickup-animations,
// carry-throw-animations, carry-pickup-point, carry-value, carry-assign, carry-attach-segment,
// loot-entry, loot-fallback) InteractObjectSources.h's,
// and the use statements it passes on (use-interaction, use-manner, use-limits, use-point,
// use-animations, use-condition, use-assign, use-turret, interaction-character-types,
// interaction-start) UseInteractionSources.h's;
// the carried-object statements (gear, portable) CarryObjectSources.h's.
// "#" starts a comment. A first statement "based-on FILE.object.txt" starts the source from
// another's statements (ObjectSourceBase.h); only the manifest's packing, which knows the
// source folder, reads it.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/archives/ObjectFileWriter.h"
#include "tools/packer/objects/ObjectSourceBase.h"

namespace packer {

/// Reads an object source into its contents; false with "name:line: what" in `error`.
/// The key of the region named in a source (a game-flow region line, a unit's region line).
uint32_t RegionKeyOf(const std::string& name);

bool ParseObjectSource(const std::string& text, const std::string& name, ObjectContents* object, std::string* error);
/// Reads the statements of an object source (ReadObjectStatements) into its contents; false
/// with "origin:line: what" in `error` (`name` for what the whole object lacks).
bool ParseObjectStatements(const std::vector<ObjectStatement>& statements, const std::string& name,
                           ObjectContents* object, std::string* error);
/// Reads a unit name source; false with "name:line: what" in `error`.
bool ParseUnitNamesSource(const std::string& text, const std::string& name, std::vector<std::string>* names,
                          std::string* error);
/// The bytes of "objlist.dat" for the names.
std::vector<uint8_t> WriteUnitNameList(const std::vector<std::string>& names);

/// Converters for ConvertSource.
bool ConvertObjectSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                         std::string* error);
/// Reads an object source of `sourceFolder` (`name` its path there, "objects/x.object.txt"),
/// its base read from the same folder; false with "origin:line: what" in `error`.
bool ParseObjectSourceInFolder(const std::string& text, const std::string& name, const std::string& sourceFolder,
                               ObjectContents* object, std::string* error);
/// An object source of the manifest, its base read from `sourceFolder`.
bool ConvertObjectSourceInFolder(const std::string& text, const std::string& name, const std::string& sourceFolder,
                                 std::vector<uint8_t>* bytes, std::string* error);
bool ConvertUnitNamesSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                            std::string* error);

}  // namespace packer
