/*
 * Turns the line-based source of one game object into its contents, and these into section-file
 * bytes. ReadObject feeds the statements, from plain text or from a list merged with its bases, to
 * one ObjectSourceReader: Line picks a reader by keyword, and Finish checks the whole and writes
 * the record. Order matters, because many statements work on the last graph, state, section, mode
 * or region, or check an index against what was read so far. A failing reader returns false with a
 * problem, and the caller adds the place. Unit name lists take a short path of their own at the
 * end.
 */
#include "tools/packer/objects/ObjectSources.h"

#include <algorithm>
#include <map>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "engine/core/hash/NameHash.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "game/player/regions/RegionData.h"
#include "engine/script/natives/world/TriggerData.h"
#include "engine/sound/plex/SoundPlexData.h"
#include "tools/packer/archives/BankWriters.h"
#include "tools/packer/archives/ObjectiveRecordWriter.h"
#include "tools/packer/archives/RenderRecordLines.h"
#include "tools/packer/objects/AiControllerWriter.h"
#include "tools/packer/objects/AnimSetupObjectSources.h"
#include "tools/packer/objects/GoapDataWriter.h"
#include "tools/packer/objects/NetObjectSources.h"
#include "tools/packer/objects/SoftAccessoryObjectSources.h"
#include "tools/packer/objects/EffectObjectSources.h"
#include "tools/packer/objects/items/CarryObjectSources.h"
#include "tools/packer/objects/combat/FireWaterObjectSources.h"
#include "tools/packer/objects/BarkTableWriter.h"
#include "tools/packer/objects/physics/BoundsObjectSources.h"
#include "tools/packer/objects/CameraObjectSources.h"
#include "tools/packer/objects/physics/ClothObjectSources.h"
#include "tools/packer/objects/GameplayObjectSources.h"
#include "tools/packer/objects/items/InteractObjectSources.h"
#include "tools/packer/objects/PartObjectSources.h"
#include "tools/packer/objects/PropRecordWriter.h"
#include "tools/packer/objects/RigidBodyRecordWriter.h"
#include "tools/packer/objects/VehicleSources.h"
#include "tools/packer/objects/PlacedFamilySources.h"
#include "tools/packer/objects/GeneratorObjectSources.h"
#include "tools/packer/objects/HuntObjectSources.h"
#include "tools/packer/objects/SpawnManagerObjectSources.h"
#include "tools/packer/objects/SquadObjectSources.h"
#include "tools/packer/objects/combat/ProjectileObjectSources.h"
#include "tools/packer/objects/physics/HangingRopeRecordWriter.h"
#include "tools/packer/InputActionMapWriter.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/objects/physics/PhysicsObjectSources.h"
#include "tools/packer/objects/combat/MeleeAttackWriter.h"
#include "tools/packer/objects/PlayerRecordWriter.h"
#include "tools/packer/objects/items/DlcDataWriter.h"
#include "tools/packer/objects/items/MultiplayerItemObjectSources.h"
#include "tools/packer/objects/items/OutfitTableWriter.h"
#include "tools/packer/objects/items/ProgressionObjectSources.h"
#include "tools/packer/objects/physics/RopeSettingsSource.h"
#include "tools/packer/units/ProbeObjectSources.h"
#include "tools/packer/script/SourceLines.h"
#include "tools/packer/archives/SoundBankWriter.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"
#include "tools/packer/flash/MovieDefinitionGroupWriter.h"
#include "tools/packer/objects/SoundInfoWriter.h"
#include "tools/packer/objects/SoundResourceWriter.h"
#include "tools/packer/objects/physics/UberRecordWriter.h"

namespace packer {
namespace {

// The kind chosen by the record statement decides two things: which reader in Line gets the
// keywords that no general reader took, and which branch of Finish writes the result. kRules has
// no branch there, because its lines go straight into the object's rules.
enum class RecordKind {
  kNone, kGeneralBank, kGameFlow, kProgression, kMultiplayerItems, kOutfits, kUber, kHangingRope, kSoundInfo, kUiInfo,
  kMovieGroup, kPlayer, kPartObject, kVehicle, kRigidBody, kNpc, kProp, kDlcData, kRules
};

constexpr size_t kMaxGraphStates = 255;  // a state index is a byte, 255 meaning none
constexpr size_t kMaxGroupNodes = 255;   // a link's node index is a byte, 255 naming the group
constexpr size_t kMaxBones = 250;        // the most an animated skeleton has
constexpr int32_t kMaxHealthValue = 1000000;  // health and damage amounts a source may give
constexpr int32_t kMaxDamageType = 255;
constexpr char kPointerMark = '@';         // a feed word that points into its own record
// The offset must also be a multiple of 4, so the highest one that passes is 65532.
constexpr long long kMaxFeedPointer = 0xFFFF;
constexpr size_t kMaxLimbLocks = 0xFFFF;  // her record counts them in 16 bits

// Collects one object. Many statements write straight into the ObjectContents, while the lines of
// a record, the cloth and the bark tables gather in members until Finish. Use one reader for one
// object: call Line for the statements in order, stop at the first false, then call Finish once.
class ObjectSourceReader {
 public:
  // The object is not owned and must outlive the reader. ReadObject resets it before handing it
  // over.
  explicit ObjectSourceReader(ObjectContents* object) : object_(object) {}

  // Tries the fixed keywords first, then the family readers one after another, and last the reader
  // of the record kind. The first one that knows a keyword wins. A line that fails may have
  // written part of its values already, as flags does with its first word, so the object must be
  // dropped after a false.
  bool Line(const std::string& line, std::string* problem) {
    std::istringstream in(line);
    std::string keyword;
    in >> keyword;
    // The assignment yields true, so a good line succeeds and leaves the mark that Finish asks
    // for. Id 0 is refused.
    if (keyword == "id") return Read(in, &object_->objectId, 1, 0xFFFF) && AtEnd(in) ? (hasId_ = true) : Fail(problem, "expected id 1 to 65535");
    if (keyword == "flags")
      return Read(in, &object_->flags1, 0, 0xFFFFFFFF) && Read(in, &object_->flags2, 0, 0xFFFFFFFF) && AtEnd(in)
                 ? true
                 : Fail(problem, "expected flags WORD WORD");
    if (keyword == "type") return Read(in, &object_->objectType, 0, 0xFFFF) && AtEnd(in) ? true : Fail(problem, "expected type 0 to 65535");
    if (keyword == "instance-flags")
      return Read(in, &object_->instanceFlags, 0, 0xFF) && AtEnd(in) ? true : Fail(problem, "expected instance-flags 0 to 255");
    if (keyword == "portal" || keyword == "scale" || keyword == "tuning") return HeaderValueLine(keyword, in, problem);
    if (keyword == "health") return HealthLine(in, problem);
    if (keyword == "trigger-shape") return TriggerShapeLine(in, problem);
    if (keyword == "script")
      return Read(in, &object_->scriptSection, 1, 0xFFFFFFFF) && AtEnd(in) ? true : Fail(problem, "expected script SECTION");
    if (keyword == "damage") return DamageLine(in, problem);
    // The comma expression adds an empty graph and yields true. State, feed and timed-transition
    // lines work on the newest graph, and Finish refuses a graph left without states.
    if (keyword == "graph") return AtEnd(in) ? (object_->graphs.emplace_back(), true) : Fail(problem, "expected graph alone");
    if (keyword == "state") return StateLine(in, problem);
    if (keyword == "feed") return FeedLine(in, false, problem);
    if (keyword == "feed-into") return FeedLine(in, true, problem);
    if (keyword == "bone") return BoneLine(in, problem);
    if (keyword == "bone-set") return BoneSetLine(in, problem);
    if (keyword == "graph-clip") return GraphClipLine(in, problem);
    if (keyword == "graph-key") return ReadClipKeys(in, &object_->graphClips, problem);
    if (keyword == "timed-transition") return TimedTransitionLine(in, problem);
    if (keyword == "ik-leg") return IKLegLine(in, problem);
    // This sets a mark and nothing more. The model is built in Finish, so bone and render-model
    // lines may follow it.
    if (keyword == "model") return AtEnd(in) && !skinnedModel_ ? (skinnedModel_ = true) : Fail(problem, "expected one model alone");
    // Section 0 is refused because Finish reads 0 as an object with no render model.
    if (keyword == "render-model")
      return Read(in, &object_->skinnedRenderModelId, 1, 0xFFFFFFFF) && AtEnd(in) ? true
                                                                             : Fail(problem, "expected render-model SECTION");
    if (keyword == "record") return RecordLine(in, problem);
    if (keyword == "wave") return WaveLine(in, problem);
    if (keyword == "sound") return SoundLine(in, problem);
    if (keyword == "object-sound" || keyword == "vocal" || keyword == "bark" || keyword == "bark-group-list" ||
        keyword == "sound-material")
      return SpeechLine(keyword, in, problem);
    bool layered = false;
    // From here on a reader reports through its flag whether the keyword belongs to it, and its
    // result counts only when the flag is set. A reader that does not know the keyword has to
    // leave the stream where it is, since the next one reads on from the same place.
    const bool layeredRead = ReadLayeredAnimLine(keyword, in, &object_->layered, &layered, problem);
    if (layered) return layeredRead;
    // rfind with position 0 tests whether the keyword starts with the prefix. The controller is
    // created by the first such line, so an object without any of them keeps an empty optional.
    if (keyword == "ai-controller" || keyword.rfind(kGoapLinePrefix, 0) == 0) {
      if (!object_->aiController) object_->aiController.emplace();
      return ReadAiControllerLine(keyword, in, &*object_->aiController, problem);
    }
    if (keyword == "dependency") {
      std::string dependency;
      return (in >> dependency) && AtEnd(in) ? (object_->dependencies.push_back(dependency), true)
                                              : Fail(problem, "expected dependency NAME");
    }
    bool probe = false;
    const bool probeRead = ReadProbeObjectLine(keyword, in, object_, &probe, problem);
    if (probe) return probeRead;
    bool animSetup = false;
    const bool animSetupRead = ReadAnimSetupObjectLine(keyword, in, object_, &animSetup, problem);
    if (animSetup) return animSetupRead;
    bool net = false;
    const bool netRead = ReadNetObjectLine(keyword, in, object_, &net, problem);
    if (net) return netRead;
    bool softAccessory = false;
    const bool softAccessoryRead = ReadSoftAccessoryObjectLine(keyword, in, object_, &softAccessory, problem);
    if (softAccessory) return softAccessoryRead;
    bool effects = false;
    const bool effectsRead = ReadEffectObjectLine(keyword, in, object_, &effects, problem);
    if (effects) return effectsRead;
    bool bounds = false;
    const bool boundsRead = ReadBoundsObjectLine(keyword, in, object_, &bounds, problem);
    if (bounds) return boundsRead;
    bool physical = false;
    const bool physicalRead = ReadPhysicsObjectLine(keyword, in, object_, &physical, problem);
    if (physical) return physicalRead;
    bool carry = false;
    const bool carryRead = ReadCarryObjectLine(keyword, in, object_, &carry, problem);
    if (carry) return carryRead;
    bool fireWater = false;
    const bool fireWaterRead = ReadFireWaterObjectLine(keyword, in, object_, &fireWater, problem);
    if (fireWater) return fireWaterRead;
    bool cloth = false;
    // Cloth lines gather in cloth_ rather than in the object, because FinishClothObject can place
    // them only when the model is known.
    const bool clothRead = ReadClothObjectLine(keyword, in, &cloth_, &cloth, problem);
    if (cloth) return clothRead;
    bool camera = false;
    const bool cameraRead = ReadCameraObjectLine(keyword, in, object_, &camera, problem);
    if (camera) return cameraRead;
    bool gameplay = false;
    const bool gameplayRead = ReadGameplayObjectLine(keyword, in, object_, &gameplay, problem);
    if (gameplay) return gameplayRead;
    bool interact = false;
    const bool interactRead = ReadInteractObjectLine(keyword, in, object_, &interact, problem);
    if (interact) return interactRead;
    bool placed = false;
    const bool placedRead = ReadPlacedFamilyObjectLine(keyword, in, object_, &placed, problem);
    if (placed) return placedRead;
    bool squad = false;
    const bool squadRead = ReadSquadObjectLine(keyword, in, object_, &squad, problem);
    if (squad) return squadRead;
    bool generator = false;
    const bool generatorRead = ReadGeneratorObjectLine(keyword, in, object_, &generator, problem);
    if (generator) return generatorRead;
    bool spawnManager = false;
    const bool spawnManagerRead = ReadSpawnManagerObjectLine(keyword, in, object_, &spawnManager, problem);
    if (spawnManager) return spawnManagerRead;
    bool hunt = false;
    const bool huntRead = ReadHuntObjectLine(keyword, in, object_, &hunt, problem);
    if (hunt) return huntRead;
    bool fired = false;
    const bool firedRead = ReadProjectileObjectLine(keyword, in, object_, &fired, problem);
    if (fired) return firedRead;
    // The record's own reader comes last, so it never sees a keyword taken above, such as "health"
    // or "sound"; a new record statement needs a name that is still free. The record line must
    // stand before its statements, since kind_ is kNone until then.
    switch (kind_) {
      case RecordKind::kGeneralBank: return BankLine(keyword, in, problem);
      case RecordKind::kGameFlow: return GameFlowLine(keyword, in, problem);
      case RecordKind::kProgression: return ReadProgressionLine(keyword, in, &progression_, problem);
      case RecordKind::kMultiplayerItems: return ReadMultiplayerItemLine(keyword, in, &multiplayerItems_, problem);
      case RecordKind::kOutfits: return ReadOutfitTableLine(keyword, in, &outfits_, problem);
      case RecordKind::kUber: return UberLine(keyword, in, problem);
      case RecordKind::kHangingRope: return HangingRopeLine(keyword, in, problem);
      case RecordKind::kSoundInfo: return ReadSoundInfoLine(keyword, in, &soundInfo_, problem);
      case RecordKind::kUiInfo: return ReadGlobalUiInfoLine(keyword, in, &uiInfo_, problem);
      case RecordKind::kDlcData: return ReadDlcDataLine(keyword, in, &dlcData_, problem);
      // The dereference holds because RecordLine creates the rules in the same step that sets this
      // kind.
      case RecordKind::kRules: return ReadGameRulesLine(keyword, in, &*object_->rules, problem);
      case RecordKind::kMovieGroup: return ReadMovieDefinitionGroupLine(keyword, in, &movieGroup_, problem);
      case RecordKind::kPlayer: return PlayerLine(keyword, in, problem);
      case RecordKind::kPartObject: return ReadPartObjectLine(keyword, in, &partObject_, problem);
      case RecordKind::kVehicle: return ReadVehicleLine(keyword, in, &vehicle_, problem);
      case RecordKind::kRigidBody: return ReadRigidBodyLine(keyword, in, &rigidBody_, problem);
      case RecordKind::kProp: return ReadPropLine(keyword, in, &prop_, problem);
      // This reader reports an unknown keyword through a flag instead of failing, so the line
      // falls through to the common error below.
      case RecordKind::kNpc: {
        bool known = false;
        const bool read = ReadNpcDataLine(keyword, in, &npc_, &known, problem);
        if (known) return read;
        break;
      }
      case RecordKind::kNone: break;
    }
    return Fail(problem, "unknown statement " + keyword);
  }

  // Makes the checks that need the whole object, then builds the model, the record bytes and the
  // bark table sections. Its problems carry no line number, since they belong to no single
  // statement. A second call would add the model and the bark tables again.
  bool Finish(std::string* problem) {
    if (!hasId_) return Fail(problem, "no id line");
    if (skinnedModel_) {
      if (object_->bones.empty()) return Fail(problem, "a model without bone lines");
      ObjectModelContents model;
      model.bones = object_->bones;
      model.bounds = object_->skinnedModelBounds;
      model.boneBounds = object_->skinnedBoneBounds;
      model.renderModelId = object_->skinnedRenderModelId;
      // The cloth is finished while the model is still a local, before the move puts it in the
      // list. The call is made in all three cases, with null when there is no model, so cloth
      // lines are not passed over in an object that has none.
      if (!FinishClothObject(cloth_, &model, object_, problem)) return false;
      object_->models.push_back(std::move(model));
    } else if (object_->skinnedRenderModelId != 0) {
      // A rigid prop's model: no skeleton, only its box and the render mesh it draws.
      ObjectModelContents model;
      model.bounds = object_->skinnedModelBounds;
      model.renderModelId = object_->skinnedRenderModelId;
      if (!FinishClothObject(cloth_, &model, object_, problem)) return false;
      object_->models.push_back(std::move(model));
    } else if (!FinishClothObject(cloth_, nullptr, object_, problem)) {
      return false;
    }
    for (const AnimStateGraphSource& graph : object_->graphs)
      if (graph.states.empty()) return Fail(problem, "a graph without states");
    if (!FinishGameplayObject(*object_, problem)) return false;
    if (kind_ == RecordKind::kGeneralBank) {
      // An action map is written when the next action-map line closes it. The last one has no such
      // line, so it is written here, before the bank's record is made.
      if (map_ != nullptr) bank_.actionMaps.push_back(map_->Write());
      WriteGeneralBankRecord(bank_, object_);
    } else if (kind_ == RecordKind::kGameFlow) {
      WriteGameFlowRecord(flow_, object_);
    } else if (kind_ == RecordKind::kProgression) {
      if (!WriteProgressionRecord(progression_, object_)) return Fail(problem, "a progression record it cannot hold");
    } else if (kind_ == RecordKind::kMultiplayerItems) {
      if (!WriteMultiplayerItemRecord(multiplayerItems_, object_, problem)) return false;
    } else if (kind_ == RecordKind::kOutfits) {
      WriteOutfitTableRecord(outfits_, object_);
    } else if (kind_ == RecordKind::kDlcData) {
      WriteDlcDataRecord(dlcData_, object_);
    } else if (kind_ == RecordKind::kUber) {
      if (uber_.sections.empty()) return Fail(problem, "an uber record without sections");
      // Entry and link lines may stand before the tables they index, so their upper bound is
      // tested here. With two interaction-point lines, entry 1 passes and entry 2 is refused.
      for (const UberSectionContents& section : uber_.sections) {
        if (section.physical && !object_->physical) return Fail(problem, "a physical section without a physical line");
        if (section.entry >= static_cast<int32_t>(uber_.interactionPoints.size()))
          return Fail(problem, "a section's entry names no interaction-point line");
        if (section.link >= static_cast<int32_t>(uber_.sectionLinks.size()))
          return Fail(problem, "a section's link names no section-link line");
      }
      // The physical sections share the one body description of the object's physical line, which
      // may stand anywhere in the source; that is why it is handed over this late.
      uber_.sectionPhysical = object_->physical;
      const ByteLayout record = UberRecord(uber_);
      // Bytes and pointers come from the same layout and belong together: the pointers give
      // positions within exactly these bytes.
      object_->record = record.bytes;
      object_->recordPointers = record.pointers;
    } else if (kind_ == RecordKind::kSoundInfo) {
      if (soundInfo_.entries.empty()) return Fail(problem, "a sound-info record without entries");
      const ByteLayout record = SoundInfoRecord(soundInfo_);
      object_->record = record.bytes;
      object_->recordPointers = record.pointers;
    } else if (kind_ == RecordKind::kMovieGroup) {
      if (movieGroup_.definitions.empty()) return Fail(problem, "a movie-group record without definitions");
      ByteLayout record;
      AppendMovieDefinitionGroup(record, movieGroup_);
      object_->record = record.bytes;
      object_->recordPointers = record.pointers;
    } else if (kind_ == RecordKind::kUiInfo) {
      const ByteLayout record = GlobalUiInfoRecord(uiInfo_);
      object_->record = record.bytes;
      object_->recordPointers = record.pointers;
    } else if (kind_ == RecordKind::kPlayer) {
      std::string why;
      // A controller definition spans several control lines, so their text is parsed here in one
      // go. The parser's own reason goes into the problem.
      if (!ParseStateControlSource(controlText_, player_.controllers, why)) return Fail(problem, "control lines: " + why);
      if (player_.controllers.size() > zyn::PlayerObjectRecord::kMaxControllers)
        return Fail(problem, "more than four controllers");
      // CheckMeleeTable returns null for a good table and otherwise the text of the problem.
      if (const char* melee = CheckMeleeTable(player_.attacks)) return Fail(problem, melee);
      // This has to follow the parse above, which fills the controllers it walks through.
      if (!AttackValuesInTable()) return Fail(problem, "a control value names an attack past the attack table");
      // No hair-section line at all passes, since 0 leaves no remainder. Otherwise the lines must
      // fill whole profiles.
      if (player_.hairSections.size() % zyn::kHairProfileCount != 0)
        return Fail(problem, "hair-section lines come four to a profile");
      const ByteLayout record = PlayerRecord(player_);
      object_->record = record.bytes;
      object_->recordPointers = record.pointers;
    } else if (kind_ == RecordKind::kPartObject) {
      if (!FinishPartObject(partObject_, problem)) return false;
      ByteLayout record;
      AppendPartObjectRecord(record, partObject_);
      object_->record = record.bytes;
      object_->recordPointers = record.pointers;
    } else if (kind_ == RecordKind::kRigidBody) {
      if (!FinishRigidBody(rigidBody_, problem)) return false;
      ByteLayout record;
      AppendRigidBodyRecord(record, rigidBody_);
      object_->record = record.bytes;
      object_->recordPointers = record.pointers;
    } else if (kind_ == RecordKind::kProp) {
      ByteLayout record;
      AppendPropRecord(record, prop_);
      object_->record = record.bytes;
      object_->recordPointers = record.pointers;
    } else if (kind_ == RecordKind::kVehicle) {
      if (!FinishVehicle(vehicle_, problem)) return false;
      ByteLayout record;
      AppendVehicleRecord(record, vehicle_);
      object_->record = record.bytes;
      object_->recordPointers = record.pointers;
    } else if (kind_ == RecordKind::kNpc) {
      if (!FinishNpcData(&npc_, problem)) return false;
      // The npc record is handed on as data rather than as record bytes with pointers, unlike most
      // of the branches around it.
      object_->npc = npc_;
    } else if (kind_ == RecordKind::kHangingRope) {
      // The ten rope values start as zeros, which a source could also give, so a separate flag
      // tells whether the line was read.
      if (!ropeDefaultsRead_) return Fail(problem, "a hanging-rope record without rope-defaults");
      object_->record = HangingRopeRecord(ropeDefaults_);
    }
    // The map is ordered by id, so the sections come out in ascending table id, whatever the order
    // of the lines in the source.
    for (const auto& [id, table] : barkTables_) {
      const ByteLayout layout = WriteBarkTable(table);
      SectionFileSection section;
      section.type = 7;
      section.id = id;
      section.data = layout.bytes;
      // Each pointer of the layout becomes a relocation of this section, given as the position of
      // the pointer and the position it points to.
      for (const RecordPointer& pointer : layout.pointers)
        section.relocations.internalPointers.push_back({pointer.offset, pointer.target});
      // Despite its name, waves also takes bark tables and sound resources, both as sections of
      // type 7; the wave sections themselves have type 6.
      object_->waves.push_back(std::move(section));
    }
    return true;
  }

 private:
  // The object's sounds and speech: "sound-material SOUND PORTABLE-SOUND IMPACT SCRAPE" (its
  // contact sounds and thresholds), "object-sound SOUND ATTACHMENT RESTART" (a sound of its
  // sound component), "vocal TABLE ATTACHMENT MEASURING" (its bark component), "bark TABLE
  // SOUND PRIORITY SPEAKER-DELAY GLOBAL-DELAY NAME" (an entry of a bark table this file
  // carries) and "bark-group-list TABLE GROUP INDEX..." (a group list of that table).
  bool SpeechLine(const std::string& keyword, std::istringstream& in, std::string* problem) {
    if (keyword == "sound-material") {
      zyn::SoundMaterial material{};
      if (!Read(in, &material.sound, 0, 0xFFFFFFFF) || !Read(in, &material.portableSound, 0, 0xFFFFFFFF) ||
          !ReadFloat(in, &material.impactThreshold) || !ReadFloat(in, &material.scrapeThreshold) || !AtEnd(in))
        return Fail(problem, "expected sound-material SOUND PORTABLE-SOUND IMPACT SCRAPE");
      // A second sound-material or vocal line replaces the first, while object-sound, bark and
      // bark-group-list lines add up.
      object_->soundMaterial = material;
      return true;
    }
    if (keyword == "object-sound") {
      zyn::SoundComponentDefinition sound{};
      if (!Read(in, &sound.sound, 1, 0xFFFFFFFF) || !Read(in, &sound.defaultAttachment, -1, 0x7FFF) ||
          !Read(in, &sound.restartMode, 0, 255) || !AtEnd(in))
        return Fail(problem, "expected object-sound SOUND ATTACHMENT RESTART");
      object_->sounds.push_back(sound);
      return true;
    }
    if (keyword == "vocal") {
      VocalDataSource vocal;
      int measuring = 0;
      if (!Read(in, &vocal.barkTableId, 1, 0xFFFFFFFF) || !Read(in, &vocal.attachment, -1, 0x7FFF) ||
          !Read(in, &measuring, 0, 1) || !AtEnd(in))
        return Fail(problem, "expected vocal TABLE ATTACHMENT MEASURING");
      vocal.measuringOn = measuring != 0;
      object_->vocal = vocal;
      return true;
    }
    // What is left is bark or bark-group-list, and both start with the id of their table.
    uint32_t table = 0;
    if (!Read(in, &table, 1, 0xFFFFFFFF)) return Fail(problem, "expected a bark table id");
    if (keyword == "bark") {
      BarkEntrySource entry;
      if (!Read(in, &entry.soundId, 0, 0xFFFFFFFF) || !Read(in, &entry.priority, 0, 0xFFFFFFFF) ||
          !ReadFloat(in, &entry.speakerDelay) || !ReadFloat(in, &entry.globalDelay) || !(in >> entry.name) || !AtEnd(in))
        return Fail(problem, "expected bark TABLE SOUND PRIORITY SPEAKER-DELAY GLOBAL-DELAY NAME");
      // The index operator creates the table when its id is first named, so bark and
      // bark-group-list lines may come in either order.
      barkTables_[table].barks.push_back(entry);
      return true;
    }
    BarkGroupListSource list;
    if (!Read(in, &list.group, 0, 255)) return Fail(problem, "expected bark-group-list TABLE GROUP INDEX...");
    // The loop ends at the first word it cannot read as an index. AtEnd then tells the end of the
    // line from a bad word, and an empty list is refused too.
    uint32_t index = 0;
    while (Read(in, &index, 0, 0xFFFFFFFF)) list.indices.push_back(index);
    if (!AtEnd(in) || list.indices.empty()) return Fail(problem, "expected bark-group-list TABLE GROUP INDEX...");
    barkTables_[table].groups.push_back(list);
    return true;
  }

  // "state NAME TYPE OUTPUT-ID [WORD...]": a one-node state of the current graph.
  bool StateLine(std::istringstream& in, std::string* problem) {
    // A state always joins the newest graph, so the states of two graphs cannot be mixed in the
    // source.
    if (object_->graphs.empty()) return Fail(problem, "state before any graph");
    AnimStateGraphSource& graph = object_->graphs.back();
    AnimNodeSource node;
    AnimValueDeclSource output;
    if (!(in >> node.name >> node.typeName) || !Read(in, &output.pinName, 1, 0xFFFF))
      return Fail(problem, "expected state NAME TYPE OUTPUT-ID [WORD...]");
    // The parameter words take up the rest of the line, so no AtEnd test is needed after this.
    if (!ParameterWords(in, &node, problem)) return false;
    // With 255 states the highest index is 254, which leaves the byte value 255 free.
    if (graph.states.size() == kMaxGraphStates) return Fail(problem, "more than 255 states in a graph");
    auto group = std::make_shared<AnimGroupSource>();
    group->nodes.push_back(node);
    group->outputs.push_back(output);
    // Connects output 0 of node 0 with pin 0 of the group itself, so what the state's own node
    // yields is what the group yields. Nodes fed in later hang below node 0 and need no such link.
    group->links.push_back({0, 0, kAnimGroupPins, 0});
    AnimStateSource state;
    // The state and its first node share one name, the one given on the line.
    state.name = node.name;
    state.group = std::move(group);
    graph.states.push_back(std::move(state));
    return true;
  }

  // "feed TYPE PIN [WORD...]": a node feeding input PIN of the last state's node;
  // "feed-into NODE TYPE PIN [WORD...]": the same into the state's NODE (0 the state's node,
  // then the fed nodes in order).
  bool FeedLine(std::istringstream& in, bool into, std::string* problem) {
    if (object_->graphs.empty() || object_->graphs.back().states.empty()) return Fail(problem, "feed before any state");
    // The group is changed through the pointer that the last state holds, so feed lines must
    // directly follow the state they belong to, before the next state line.
    AnimGroupSource& group = *object_->graphs.back().states.back().group;
    AnimNodeSource node;
    uint8_t destination = 0;
    int16_t pin = 0;
    // Only nodes already in the group can be named, so a link always runs from a newer node to an
    // older one and no loop can form. A plain feed line leaves the destination at 0.
    if (into && !Read(in, &destination, 0, static_cast<long long>(group.nodes.size()) - 1))
      return Fail(problem, "expected feed-into NODE TYPE PIN [WORD...] with a node of the state");
    if (!(in >> node.typeName) || !Read(in, &pin, 0, 255)) return Fail(problem, "expected feed TYPE PIN [WORD...]");
    // The limit keeps the new node's index at 254 or below, so the cast to a byte loses nothing
    // and never yields 255.
    if (group.nodes.size() == kMaxGroupNodes) return Fail(problem, "more than 255 nodes in a state");
    if (!ParameterWords(in, &node, problem)) return false;
    node.name = node.typeName;
    // The link is made before the node is added, when size() is still the index the node will get.
    // In a state with two nodes the new one becomes node 2; swapping these two steps would link
    // from node 3, which does not exist.
    group.links.push_back({static_cast<uint8_t>(group.nodes.size()), 0, destination, pin});
    group.nodes.push_back(std::move(node));
    return true;
  }

  // The rest of the line as the node's parameter record of 32-bit words: a float when written
  // with a point, "@N" a pointer to byte N of the record itself, else a whole number.
  bool ParameterWords(std::istringstream& in, AnimNodeSource* node, std::string* problem) {
    std::string token;
    while (in >> token) {
      uint32_t word = 0;
      char* end = nullptr;
      if (token[0] == kPointerMark) {
        const long long offset = std::strtoll(token.c_str() + 1, &end, 10);
        // The sign is tested first, because the remainder is taken with an unsigned size and would
        // be misleading for a negative offset.
        if (offset < 0 || offset > kMaxFeedPointer || offset % sizeof(word) != 0)
          return Fail(problem, "a parameter pointer is not a word offset");
        word = static_cast<uint32_t>(offset);
        // The position is noted before the word is appended, so it is the byte where this pointer
        // word will start.
        node->parameterPointers.push_back(static_cast<uint32_t>(node->parameters.size()));
      } else if (token.find('.') != std::string::npos) {
        // The point alone makes the difference: 1.0 is stored as the bits 0x3F800000, while 1 is
        // stored as 0x00000001. A float parameter written without a point would end up as a tiny
        // number.
        const float value = std::strtof(token.c_str(), &end);
        std::memcpy(&word, &value, sizeof(word));
      } else {
        // Going through a 64-bit number lets both signed and unsigned values in: -1 and 4294967295
        // give the same word, 0xFFFFFFFF.
        word = static_cast<uint32_t>(std::strtoll(token.c_str(), &end, 10));
      }
      // The conversion must use up the whole word; "12x" leaves the x and is refused.
      if (end == token.c_str() || *end != '\0') return Fail(problem, "a parameter word is not a number");
      // The word is appended in the byte order of the machine that runs the tool.
      const auto* bytes = reinterpret_cast<const uint8_t*>(&word);
      node->parameters.insert(node->parameters.end(), bytes, bytes + sizeof(word));
    }
    // Pointers may lead forward to words further along the line, so they are tested once the
    // record is complete. "@4 1.0" makes 8 bytes and byte 4 lies within them; "@8 1.0" points just
    // past the end and is refused.
    for (uint32_t at : node->parameterPointers) {
      uint32_t target = 0;
      std::memcpy(&target, node->parameters.data() + at, sizeof target);
      if (target >= node->parameters.size()) return Fail(problem, "a parameter pointer points past the record");
    }
    return true;
  }

  // "ik-leg FIRST-BONE": the IK set-up, one leg chain (id 1) over three bones from FIRST-BONE,
  // which needs an earlier bone as parent.
  bool IKLegLine(std::istringstream& in, std::string* problem) {
    uint16_t first = 0;
    // The highest first bone is 247, since the leg uses it and the two after it, up to bone 249.
    if (object_->ik || !Read(in, &first, 0, kMaxBones - 3) || !AtEnd(in))
      return Fail(problem, "expected one ik-leg FIRST-BONE");
    // The size is tested before the bone is looked up, so the index holds. With 5 bones so far,
    // FIRST-BONE 2 takes bones 2, 3 and 4, while 3 is refused. The bone lines must therefore stand
    // before the ik-leg line.
    if (first + 2u >= object_->bones.size() || object_->bones[first].parent < 0)
      return Fail(problem, "ik-leg needs three bones after it from a bone that has a parent");
    object_->ik = IKSetupWriter::Leg(first);
    return true;
  }

  // "graph-clip ID FRAMES STEP [root]": a clip the graph plays, the next row of the object's
  // animation list (its Fragments name it by that row); "graph-key" lines give its curves.
  bool GraphClipLine(std::istringstream& in, std::string* problem) {
    if (!ReadClipHeader(in, &object_->graphClips, problem)) return false;
    // ReadClipHeader has just added the clip to graphClips, and its id is repeated here so that
    // the clip gets its row in the animation list.
    object_->animations.push_back(object_->graphClips.back().id);
    return true;
  }

  // "timed-transition FROM TO AFTER BLEND": from state FROM to state TO of the current graph once
  // FROM has played AFTER frames, blending over BLEND frames.
  bool TimedTransitionLine(std::istringstream& in, std::string* problem) {
    constexpr uint8_t kStateTimeCondition = 0;
    constexpr uint8_t kAtLeast = 3;
    if (object_->graphs.empty()) return Fail(problem, "timed-transition before any graph");
    AnimStateGraphSource& graph = object_->graphs.back();
    // The count is made signed first. In a graph without states this is -1, the allowed range is
    // empty and any state number is refused.
    const auto lastState = static_cast<long long>(graph.states.size()) - 1;
    AnimTransitionSource transition;
    float after = 0.0f;
    // Writing the tests as !(x >= 0) refuses NaN along with negative numbers. Both states must
    // already be in the graph, so the line goes after them.
    if (!Read(in, &transition.fromState, 0, lastState) || !Read(in, &transition.toState, 0, lastState) ||
        !ReadFloat(in, &after) || !ReadFloat(in, &transition.duration) || !AtEnd(in) ||
        transition.fromState == transition.toState || !(after >= 0.0f) || !(transition.duration >= 0.0f))
      return Fail(problem, "expected timed-transition FROM TO AFTER BLEND between two states of the graph");
    AnimConditionSource played;
    played.type = kStateTimeCondition;
    // The condition's data is the frame count as a float at byte 0 and the comparison code at byte
    // 4. "timed-transition 0 1 30 5" stores 30.0 and 3 there, with a duration of 5.
    played.Put<float>(0, after).Put<uint8_t>(4, kAtLeast);
    // One group holding one condition: nothing but the time played decides this transition.
    transition.groups.push_back({{played}});
    graph.transitions.push_back(std::move(transition));
    return true;
  }

  // "bone-set WEIGHT FIRST LAST [WEIGHT FIRST LAST ...]": the next bone set (numbered from 0)
  // the animation graph picks, its ranges over the bones given so far.
  bool BoneSetLine(std::istringstream& in, std::string* problem) {
    std::vector<BoneRangeSource> set;
    const auto lastBone = static_cast<long long>(object_->bones.size()) - 1;
    BoneRangeSource range;
    // Blanks are skipped before the test, so spaces at the end of a line do not look like the
    // start of another range.
    while (!(in >> std::ws).eof()) {
      // LAST is read with FIRST as its lower bound, which keeps the range in order. Before any
      // bone line lastBone is -1 and no range fits.
      if (!ReadFloat(in, &range.weight) || !Read(in, &range.first, 0, lastBone) ||
          !Read(in, &range.last, range.first, lastBone))
        return Fail(problem, "expected bone-set WEIGHT FIRST LAST ... with FIRST <= LAST among the bones so far");
      set.push_back(range);
    }
    if (set.empty()) return Fail(problem, "expected bone-set WEIGHT FIRST LAST ...");
    constexpr size_t kMaxBoneSets = 255;  // 255 names none
    // Set numbers run from 0, so 255 sets use 0 to 254 and the value for none stays free.
    if (object_->boneRanges.size() == kMaxBoneSets) return Fail(problem, "more than 255 bone sets");
    object_->boneRanges.push_back(std::move(set));
    return true;
  }

  // "bone PARENT X Y Z": the skeleton's next bone; a parent comes before its children.
  bool BoneLine(std::istringstream& in, std::string* problem) {
    SkeletonBoneSource bone;
    const auto index = static_cast<long long>(object_->bones.size());
    // The upper bound is the index before this bone. The first bone can have no parent but -1, and
    // the third may name -1, 0 or 1. With parents always first, the list can be walked once from
    // front to back.
    if (!Read(in, &bone.parent, -1, index - 1) || !ReadFloat(in, &bone.pivot[0]) || !ReadFloat(in, &bone.pivot[1]) ||
        !ReadFloat(in, &bone.pivot[2]) || !AtEnd(in))
      return Fail(problem, "expected bone PARENT X Y Z with an earlier bone (or -1) as parent");
    if (object_->bones.size() == kMaxBones) return Fail(problem, "more than 250 bones");
    object_->bones.push_back(bone);
    return true;
  }

  // "health STARTING MAXIMUM": Health data with two states, alive and destroyed.
  bool HealthLine(std::istringstream& in, std::string* problem) {
    HealthDataContents health;
    // Both amounts start at 1, so neither health value can be zero, and a second health line is
    // refused instead of replacing the first.
    if (object_->health || !Read(in, &health.startingHealth, 1, kMaxHealthValue) ||
        !Read(in, &health.baseMaximum, 1, kMaxHealthValue) || !AtEnd(in))
      return Fail(problem, "expected one health STARTING MAXIMUM, each 1 to 1000000");
    health.states = {HealthStateAt(1.0f), HealthStateAt(0.0f)};
    object_->health = std::move(health);
    return true;
  }

  // "trigger-shape box HX HY HZ [WORD]" or "trigger-shape sphere R [WORD]": the shape the
  // object's trigger volumes (or planes: width x, height z) start with.
  bool TriggerShapeLine(std::istringstream& in, std::string* problem) {
    // The shape starts as zeros, so the sizes that the chosen kind does not read pass the sign
    // tests below.
    zyn::TriggerShapeDefinition shape{};
    std::string kind;
    in >> kind;
    // An unknown or missing kind leaves this false and ends in the same error as a missing number.
    bool read = false;
    if (kind == "box") {
      shape.shape = zyn::TriggerShapeData::kBox;
      read = ReadFloat(in, &shape.extents[0]) && ReadFloat(in, &shape.extents[1]) && ReadFloat(in, &shape.extents[2]);
    } else if (kind == "sphere") {
      shape.shape = zyn::TriggerShapeData::kSphere;
      read = ReadFloat(in, &shape.radius);
    }
    // These comparisons are false for NaN, so such a size is refused as well.
    const bool sized = read && shape.radius >= 0.0f && shape.extents[0] >= 0.0f && shape.extents[1] >= 0.0f &&
                       shape.extents[2] >= 0.0f;
    std::string word;  // optional
    // A missing word is replaced by "0", so the optional value goes through the same range test as
    // a given one.
    std::istringstream wordIn(in >> word ? word : std::string("0"));
    if (object_->triggerShape || !sized || !Read(wordIn, &shape.triggerWord, 0, 0xFFFF) || !AtEnd(wordIn) || !AtEnd(in))
      return Fail(problem, "expected one trigger-shape box HX HY HZ [WORD] or sphere R [WORD], sizes not negative");
    object_->triggerShape = shape;
    return true;
  }

  // "damage TYPE AMOUNT": a damage definition dealing a constant amount of one damage type.
  bool DamageLine(std::istringstream& in, std::string* problem) {
    DamageDefinitionContents damage;
    // An object holds one damage definition; a second line is an error, not a replacement.
    if (object_->damage || !Read(in, &damage.defaultDamageType, 0, kMaxDamageType) ||
        !Read(in, &damage.defaultRule.baseAmount, 0, kMaxHealthValue) || !AtEnd(in))
      return Fail(problem, "expected one damage TYPE AMOUNT, type 0 to 255, amount 0 to 1000000");
    damage.defaultRule.kind = static_cast<uint32_t>(zyn::DamageRuleKind::kConstant);
    object_->damage = std::move(damage);
    return true;
  }

  // "portal H", "scale S", "tuning T": a float of the object header.
  bool HeaderValueLine(const std::string& keyword, std::istringstream& in, std::string* problem) {
    // Tuning is what remains after the other two, so another keyword sent here from Line needs its
    // own case, or its value would land in tuning.
    float* value = keyword == "portal" ? &object_->portalHeight
                   : keyword == "scale" ? &object_->scale
                                        : &object_->tuning;
    return ReadFloat(in, value) && AtEnd(in) ? true : Fail(problem, "expected " + keyword + " VALUE");
  }

  // "wave ID tone|sine|bell|noise PERIOD FRAMES PRIORITY": a wave section of a one-sample bank at
  // 22050 Hz: a square tone, a sine or a struck bell of the period (in frames), or noise.
  // "sound ID NODE ; NODE ...": a sound resource (design data of type 13) whose nodes are
  // ReadSoundResource's lines, separated by ";", the last one the root.
  bool SoundLine(std::istringstream& in, std::string* problem) {
    uint32_t id = 0;
    if (!(in >> id) || id == 0) return Fail(problem, "expected sound ID NODE ; NODE ...");
    std::string rest;
    std::getline(in, rest);
    // ReadSoundResource works on separate lines while a statement is a single line, so the
    // semicolons become line breaks. A semicolon can therefore not be part of a node's text.
    std::replace(rest.begin(), rest.end(), ';', '\n');
    ByteLayout layout;
    std::string why;
    // The id goes into the message, because one source may hold many sound lines.
    if (!ReadSoundResource(rest, id, &layout, &why)) return Fail(problem, "sound " + std::to_string(id) + ": " + why);
    SectionFileSection section;
    section.type = 7;
    section.subType = zyn::kSoundResourceType;
    section.id = id;
    section.data = layout.bytes;
    for (const RecordPointer& pointer : layout.pointers) section.relocations.internalPointers.push_back({pointer.offset, pointer.target});
    object_->waves.push_back(std::move(section));
    return true;
  }

  // Makes the samples by calculation rather than from an audio file: the kind selects the
  // generator, the result becomes a bank with one sample, and the bank is wrapped in a section
  // together with its priority.
  bool WaveLine(std::istringstream& in, std::string* problem) {
    uint32_t id = 0;
    std::string kind;
    uint32_t period = 0;
    uint32_t frames = 0;
    uint32_t priority = 0;
    const bool read = static_cast<bool>(in >> id >> kind >> period >> frames >> priority) && AtEnd(in);
    const bool knownKind = kind == "tone" || kind == "sine" || kind == "bell" || kind == "noise";
    // Noise may have period 0, the other kinds need a real one. Ids run from 0 to 5119, and
    // 1000000 frames at 22050 Hz last about 45 seconds.
    if (!read || !knownKind ||
        (kind != "noise" && period == 0) || id >= 5120 || frames == 0 || frames > 1000000 || priority > 100) {
      return Fail(problem, "expected wave ID tone|sine|bell|noise PERIOD FRAMES PRIORITY");
    }
    SoundBankSample sample;
    sample.name = kind;
    sample.frequency = 22050;
    // ToneSamples makes both the square tone and the noise. Noise is asked for with period 0, so
    // the period written on a noise line is not used.
    constexpr int16_t kWaveAmplitude = 4000;
    if (kind == "sine") sample.pcm = SineSamples(frames, period, kWaveAmplitude);
    else if (kind == "bell") sample.pcm = BellSamples(frames, period, kWaveAmplitude);
    else sample.pcm = ToneSamples(frames, kind == "tone" ? period : 0, kWaveAmplitude, id);
    SectionFileSection section;
    section.type = 6;
    section.id = id;
    section.data = WaveSectionBytes(sample.frequency, -1, 0, static_cast<uint8_t>(priority), WriteSoundBank({sample}, {}));
    object_->waves.push_back(std::move(section));
    return true;
  }

  bool RecordLine(std::istringstream& in, std::string* problem) {
    std::string what;
    in >> what;
    // A second record line fails even when it names the same kind. This also stops a derived
    // source from changing its base's kind: "record npc" and "record prop" have different merge
    // keys, so both stay in the merged list and the second arrives here.
    if (kind_ != RecordKind::kNone || !AtEnd(in)) return Fail(problem, "one record line with one kind");
    if (what == "general-bank") kind_ = RecordKind::kGeneralBank;
    else if (what == "game-flow") kind_ = RecordKind::kGameFlow;
    else if (what == "progression") kind_ = RecordKind::kProgression;
    else if (what == "mp-items") kind_ = RecordKind::kMultiplayerItems;
    else if (what == "outfits") kind_ = RecordKind::kOutfits;
    else if (what == "uber") kind_ = RecordKind::kUber;
    else if (what == "hanging-rope") kind_ = RecordKind::kHangingRope;
    else if (what == "sound-info") kind_ = RecordKind::kSoundInfo;
    else if (what == "ui-info") kind_ = RecordKind::kUiInfo;
    else if (what == "dlc-data") kind_ = RecordKind::kDlcData;
    else if (what == "rules") {
      kind_ = RecordKind::kRules;
      // Line hands the rules to their reader without a test, so they must exist from the moment
      // the kind is set.
      object_->rules.emplace();
    }
    else if (what == "movie-group") kind_ = RecordKind::kMovieGroup;
    else if (what == "player") kind_ = RecordKind::kPlayer;
    else if (what == "part-object") kind_ = RecordKind::kPartObject;
    else if (what == "vehicle") kind_ = RecordKind::kVehicle;
    else if (what == "rigid-body") kind_ = RecordKind::kRigidBody;
    else if (what == "prop") kind_ = RecordKind::kProp;
    else if (what == "npc") kind_ = RecordKind::kNpc;
    else return Fail(problem, "unknown record kind " + what);
    return true;
  }

  // "sense N FLAGS SECOND": sense N (0-2) has a definition with these flag words (hexadecimal
  // with 0x); "sense-band N EYE": a band of it (EYE 1: measured from the eyes); "sense-condition
  // N KIND DIRECTION LIMIT [A B C]": a condition of its last band.
  bool SenseLine(const std::string& keyword, std::istringstream& in, std::string* problem) {
    uint32_t index = 0;
    // The number picks an element of a fixed array, so it is tested before the reference is taken.
    if (!(in >> index) || index >= zyn::kSenseCount) return Fail(problem, "expected a sense number 0 to 2");
    SenseDefinitionSource& sense = player_.senses[index];
    if (keyword == "sense") {
      std::string flags, second;
      if (!(in >> flags >> second) || !AtEnd(in)) return Fail(problem, "expected sense N FLAGS SECOND");
      char* flagsEnd = nullptr;
      char* secondEnd = nullptr;
      // Base 0 lets the prefix decide: 0x10 is 16, 10 is ten, and 010 is octal and gives 8.
      sense.flags = static_cast<uint32_t>(std::strtoul(flags.c_str(), &flagsEnd, 0));
      sense.secondFlags = static_cast<uint32_t>(std::strtoul(second.c_str(), &secondEnd, 0));
      if (*flagsEnd != '\0' || *secondEnd != '\0') return Fail(problem, "a sense's flag words are numbers");
      // A repeated sense line replaces the two flag words but keeps the bands read so far.
      sense.present = true;
      return true;
    }
    if (!sense.present) return Fail(problem, "a sense band or condition before its sense line");
    if (keyword == "sense-band") {
      int eye = 0;
      if (!(in >> eye) || !AtEnd(in)) return Fail(problem, "expected sense-band N EYE");
      if (sense.bands.size() >= zyn::kMaxSenseBands) return Fail(problem, "too many sense bands");
      // Any EYE value other than 0 counts as measured from the eyes. The new band starts without
      // conditions, and the sense-condition lines that follow fill it.
      sense.bands.push_back({eye != 0, {}});
      return true;
    }
    // The condition starts as zeros, so values A, B and C left off the line stay 0.
    zyn::SenseCondition condition = {};
    int kind = 0, direction = 0;
    if (!(in >> kind >> direction >> condition.limit)) return Fail(problem, "expected sense-condition N KIND DIRECTION LIMIT");
    std::string token;
    for (uint32_t n = 0; in >> token; ++n) {
      char* end = nullptr;
      // The count is tested before the word is stored, because the array has room for three values
      // and a fourth would be written past its end.
      if (n >= 3) return Fail(problem, "a sense condition has at most three values");
      condition.values[n] = std::strtof(token.c_str(), &end);
      if (end == token.c_str() || *end != '\0') return Fail(problem, "a sense condition's values are numbers");
    }
    // Conditions belong to the newest band of this sense, so one must exist before back() is used.
    if (sense.bands.empty()) return Fail(problem, "a sense condition before its band");
    if (sense.bands.back().conditions.size() >= zyn::kMaxSenseConditions)
      return Fail(problem, "too many conditions in a sense band");
    condition.kind = static_cast<int16_t>(kind);
    condition.direction = static_cast<int16_t>(direction);
    sense.bands.back().conditions.push_back(condition);
    return true;
  }

  // "jump-profile LENGTH RADIUS APEX KIND ID...": the jump profile of every markup kind: its
  // reach capsule's length and radius, the apex allowance, the intersection kind and its
  // grab-offset ids (at least one).
  bool JumpProfileLine(std::istringstream& in, std::string* problem) {
    JumpProfileSource& profile = player_.jumpProfile;
    // present is set at the end of the method, so a second line stops here before it can touch the
    // values or add ids to the first one's list.
    if (profile.present) return Fail(problem, "one jump-profile line");
    if (!(in >> profile.capsuleLength >> profile.capsuleRadius >> profile.apexAllowance >> profile.intersectionKind))
      return Fail(problem, "expected jump-profile LENGTH RADIUS APEX KIND ID...");
    std::string token;
    // The rest of the line is ids, and a word that is not fully a number fails the line, so a
    // typing error cannot silently shorten the list.
    while (in >> token) {
      char* end = nullptr;
      const long id = std::strtol(token.c_str(), &end, 10);
      if (end == token.c_str() || *end != '\0') return Fail(problem, "a jump profile's grab-offset ids are numbers");
      profile.grabOffsetIds.push_back(static_cast<int32_t>(id));
    }
    // The apex allowance has no sign test, so a negative one is accepted.
    if (profile.grabOffsetIds.empty() || profile.capsuleLength < 0.0f || profile.capsuleRadius < 0.0f)
      return Fail(problem, "expected jump-profile LENGTH RADIUS APEX KIND ID... with lengths of 0 or more");
    profile.present = true;
    return true;
  }

  // "prediction-request ID KIND FLAGS CLEARANCE HEADING DIVISOR LANDING": one of her
  // prediction requests (FLAGS hexadecimal with 0x): its id, kind, flag word, clearance mode,
  // heading kind, the default score's time divisor and the landing float; ids are unique.
  bool PredictionRequestLine(std::istringstream& in, std::string* problem) {
    zyn::PredictionRequest request{};
    std::string flags;
    // The flags are read as text. Read directly in decimal, 0x10 would stop at the x and give 0.
    if (!(in >> request.id >> request.kind >> flags >> request.clearanceMode >> request.headingKind >>
          request.timeDivisor >> request.landing) ||
        !AtEnd(in))
      return Fail(problem, "expected prediction-request ID KIND FLAGS CLEARANCE HEADING DIVISOR LANDING");
    char* flagsEnd = nullptr;
    request.flags = static_cast<uint32_t>(std::strtoul(flags.c_str(), &flagsEnd, 0));
    if (flagsEnd == flags.c_str() || *flagsEnd != '\0') return Fail(problem, "a prediction request's flags are a number");
    // The first request with an id would hide a later one with the same id from any search, so a
    // duplicate is an error here.
    for (const zyn::PredictionRequest& other : player_.predictionRequests)
      if (other.id == request.id) return Fail(problem, "a prediction request id is given twice");
    player_.predictionRequests.push_back(request);
    return true;
  }

  // "limb-lock KIND CALLBACK CHAIN ENGAGE DISENGAGE END-BONE RAY-UP RAY-DOWN": one of her
  // limb-lock definitions, usable: its kind and callback kind words, its IK chain (-1 none),
  // the lock ids that engage and release it, its end bone (0 the chain's) and its probe's
  // reach above and below; the set-up checks the chain and bone against her.
  bool LimbLockLine(std::istringstream& in, std::string* problem) {
    zyn::PlayerLimbLockDefinition definition{};
    zyn::LimbLockSettings& settings = definition.settings;
    if (!(in >> definition.kind >> definition.callbackKind >> settings.chain >> settings.engageId >>
          settings.disengageId >> settings.endBone) ||
        !ReadFloat(in, &settings.rayUp) || !ReadFloat(in, &settings.rayDown) || !AtEnd(in))
      return Fail(problem, "expected limb-lock KIND CALLBACK CHAIN ENGAGE DISENGAGE END-BONE RAY-UP RAY-DOWN");
    // The limit keeps the number of definitions within the 16-bit count, whose largest value is
    // 65535.
    if (player_.limbLocks.size() >= kMaxLimbLocks) return Fail(problem, "too many limb-lock lines");
    // The line has no word for flags, so each definition read from a source is marked usable.
    settings.flags = zyn::kLimbLockUsable;
    player_.limbLocks.push_back(definition);
    return true;
  }

  // "adrenaline-meter THRESHOLD DRAIN ACTIVE-DRAIN MAXIMUM COOLDOWN ACTIVATION-EVENT
  // COOLDOWN-EVENT": her adrenaline meter: the value that fills it, its drain per second
  // outside and while active, its maximum, its cooldown in seconds, and the names of the
  // events it sends her when it activates and when its cooldown starts ("-": none).
  bool AdrenalineMeterLine(std::istringstream& in, std::string* problem) {
    AdrenalineMeterSource& meter = player_.adrenalineMeter;
    zyn::StoredAdrenalineMeter& v = meter.values;
    std::string activation, cooldown;
    // This is tested before anything is read, so a second line cannot overwrite the first meter's
    // values.
    if (meter.present) return Fail(problem, "a second adrenaline-meter line");
    if (!ReadFloat(in, &v.fullThreshold) || !ReadFloat(in, &v.drainRate) || !ReadFloat(in, &v.activeDrainRate) ||
        !ReadFloat(in, &v.maximum) || !ReadFloat(in, &v.cooldownSeconds) || !(in >> activation >> cooldown) || !AtEnd(in))
      return Fail(problem,
                  "expected adrenaline-meter THRESHOLD DRAIN ACTIVE-DRAIN MAXIMUM COOLDOWN ACTIVATION-EVENT COOLDOWN-EVENT");
    // Words are split at blanks, so an event name cannot simply be left out; the dash holds its
    // place and keeps the second name second.
    meter.activationEvent = activation == "-" ? std::string() : activation;
    meter.cooldownEvent = cooldown == "-" ? std::string() : cooldown;
    meter.present = true;
    return true;
  }

  // "stick-frame MODE DEAD-ZONE": a stick frame of hers, the first her default: its mode (0 the
  // world, 1 framed directions seen from the camera, 2 screen axes, 3 no classification) and
  // the magnitude below which the stick is no input; its two directions point ahead (0, 1, 0)
  // from the stick's own pivot, as the frame she has without one does.
  bool StickFrameLine(std::istringstream& in, std::string* problem) {
    zyn::StickFrameDesc frame{};
    uint32_t mode = 0;
    // The dead zone test is written so that NaN fails it too, and 1 itself is refused, since a
    // stick at full reach would then never count as input.
    if (!Read(in, &mode, zyn::StickFrameDesc::kModeWorld, zyn::StickFrameDesc::kModeOff) ||
        !ReadFloat(in, &frame.deadZone) || !(frame.deadZone >= 0.0f && frame.deadZone < 1.0f) || !AtEnd(in))
      return Fail(problem, "expected stick-frame MODE DEAD-ZONE with a mode of 0 to 3 and a dead zone of 0 to below 1");
    if (player_.stickFrames.size() >= zyn::PlayerRecordField::kMaxStickFrames) return Fail(problem, "too many stick-frame lines");
    frame.mode = static_cast<uint8_t>(mode);
    // Both directions and both pivots get the same values on every line; the source can choose
    // just the mode and the dead zone.
    frame.axis1 = frame.axis2 = {0.0f, 1.0f, 0.0f, 0.0f};
    frame.pivot1FromFrame = frame.pivot2FromFrame = 1;
    player_.stickFrames.push_back(frame);
    return true;
  }

  // "hair-section FIRST SECOND TEMPLATE SWITCH VALUE VALUE F0 F1 F2 F3 F4 F5": the next section
  // of her hair profiles, four to a profile: its two shading floats, its template flag (0 the
  // first template, 1 the second) and switch (collision) byte, its two iteration counts and its
  // six floats; the time-step and wind scales after them are left 0.
  bool HairSectionLine(std::istringstream& in, std::string* problem) {
    zyn::HairProfileRecord section{};
    // The reads are chained in the order of the words and stop at the first failure. The first of
    // the six floats goes to blendOnly and the rest fill constants.
    bool read = ReadFloat(in, &section.shadingA) && ReadFloat(in, &section.shadingB) &&
                Read(in, &section.templateFlag, 0, 1) && Read(in, &section.collision, 0, 255) &&
                Read(in, &section.simulationIterations, 0, 0x7FFFFFFFll) &&
                Read(in, &section.localIterations, 0, 0x7FFFFFFFll) && ReadFloat(in, &section.blendOnly);
    for (float& value : section.constants) read = read && ReadFloat(in, &value);
    if (!read || !AtEnd(in))
      return Fail(problem, "expected hair-section FIRST SECOND TEMPLATE SWITCH VALUE VALUE and six floats, the template 0 or 1");
    player_.hairSections.push_back(section);
    return true;
  }

  // "hair-template INDEX V0 ... V7": section template 0 or 1 of hers.
  bool HairTemplateLine(std::istringstream& in, std::string* problem) {
    uint32_t index = 0;
    // The range test protects the array access at the end, and that write happens after the whole
    // line has been read. A second line with the same index replaces the template.
    bool read = Read(in, &index, 0, zyn::kHairTemplateChoices - 1);
    zyn::HairTemplate values{};
    for (float& value : values.values) read = read && ReadFloat(in, &value);
    if (!read || !AtEnd(in)) return Fail(problem, "expected hair-template INDEX and eight floats, the index 0 or 1");
    player_.hairTemplates[index] = values;
    return true;
  }

  // True when every attack value of the controllers names a record of the attack table.
  bool AttackValuesInTable() const {
    // A negative index means that the value names no attack, so it is skipped; testing the sign
    // first also keeps the cast to an unsigned size from producing a huge number. Call this after
    // the controllers are parsed, or there is nothing to walk through.
    for (const StateControlDefinitionSource& d : player_.controllers)
      for (const StateSource& state : d.states)
        for (const StateControlValueSource& v : state.values)
          if (v.attackIndex >= 0 && static_cast<size_t>(v.attackIndex) >= player_.attacks.size()) return false;
    return true;
  }

  // "control LINE": a line of the player's controller definitions in their own source form;
  // "melee LINE": a line of her attack table (MeleeAttackWriter.h).
  bool PlayerLine(const std::string& keyword, std::istringstream& in, std::string* problem) {
    if (keyword == "player") {
      // "player FIELD VALUE": a named field of the record.
      std::string name;
      PlayerFieldValue field{nullptr, 0.0};
      // The field is looked up between reading the name and reading the value, so an unknown name
      // fails before its value is looked at.
      if (!(in >> name) || (field.field = FindPlayerRecordField(name)) == nullptr || !(in >> field.value) || !AtEnd(in))
        return Fail(problem, "expected player FIELD VALUE with a known field");
      player_.fields.push_back(field);
      return true;
    }
    if (keyword == "sense" || keyword == "sense-band" || keyword == "sense-condition") return SenseLine(keyword, in, problem);
    if (keyword == "jump-profile") return JumpProfileLine(in, problem);
    if (keyword == "prediction-request") return PredictionRequestLine(in, problem);
    if (keyword == "limb-lock") return LimbLockLine(in, problem);
    if (keyword == "stick-frame") return StickFrameLine(in, problem);
    if (keyword == "adrenaline-meter") return AdrenalineMeterLine(in, problem);
    if (keyword == "hair-section") return HairSectionLine(in, problem);
    if (keyword == "hair-template") return HairTemplateLine(in, problem);
    if (keyword == "melee") return ParseMeleeLine(in, player_.attacks, problem);
    if (keyword != "control") return Fail(problem, "unknown player statement " + keyword);
    // The rest of the line is kept as written, with its leading blank, and the line break is put
    // back because the split into statements removed it. The collected text is parsed in Finish,
    // so a mistake in a control line shows up there.
    std::string rest;
    std::getline(in, rest);
    controlText_ += rest + "\n";
    return true;
  }

  // Fills the general bank. Most statements set a value or a list of the bank itself, while source
  // and action lines belong to the action map that is open at the time.
  bool BankLine(const std::string& keyword, std::istringstream& in, std::string* problem) {
    if (keyword == "attach") {
      AttachOffset attach{};
      // The offset must be a multiple of 4: 36 and 40 pass, 38 does not.
      if (!Read(in, &attach.offset, 36, 180) || attach.offset % 4 != 0 || !ReadFloat(in, &attach.value[0]) ||
          !ReadFloat(in, &attach.value[1]) || !ReadFloat(in, &attach.value[2]) || !AtEnd(in))
        return Fail(problem, "expected attach OFFSET X Y Z with a word offset of 36 to 180");
      bank_.attachOffsets.push_back(attach);
      return true;
    }
    if (keyword == "script-globals")
      return Read(in, &bank_.globalsSection, 1, 0xFFFFFFFF) && AtEnd(in) ? true : Fail(problem, "expected script-globals SECTION");
    if (keyword == "script-instances")
      return Read(in, &bank_.defaultScriptSection, 1, 0xFFFFFFFF) && Read(in, &bank_.defaultInstanceClass, 1, 0xFFFF) &&
                     AtEnd(in)
                 ? true
                 : Fail(problem, "expected script-instances SECTION CLASS");
    if (keyword == "script-symbols") {
      // The three symbols are stored in the order of the words, so the order on the line decides
      // which is which.
      for (uint32_t& symbol : bank_.scriptSymbols)
        if (!Read(in, &symbol, 0, 0xFFFF)) return Fail(problem, "expected script-symbols PACKAGE INSTANCE GAMEBASE");
      return AtEnd(in) ? true : Fail(problem, "expected script-symbols PACKAGE INSTANCE GAMEBASE");
    }
    if (keyword == "occlusion-query-models") {
      // SHARED FIRST SECOND: the shared query model and its two materials; OTHER OWN: the
      // second model and its material (resource ids).
      const bool read = Read(in, &bank_.queryModelId, 1, 0xFFFFFFFF) &&
                        Read(in, &bank_.queryMaterialIds[0], 1, 0xFFFFFFFF) &&
                        Read(in, &bank_.queryMaterialIds[1], 1, 0xFFFFFFFF) &&
                        Read(in, &bank_.secondQueryModelId, 1, 0xFFFFFFFF) &&
                        Read(in, &bank_.secondQueryMaterialId, 1, 0xFFFFFFFF) && AtEnd(in);
      return read ? true : Fail(problem, "expected occlusion-query-models SHARED FIRST SECOND OTHER OWN");
    }
    if (keyword == "subsurface-materials") {
      // FLAGGED OTHER: the skin materials of flagged and of other materials (resource ids).
      const bool read = Read(in, &bank_.subsurfaceMaterialIds[0], 1, 0xFFFFFFFF) &&
                        Read(in, &bank_.subsurfaceMaterialIds[1], 1, 0xFFFFFFFF) && AtEnd(in);
      return read ? true : Fail(problem, "expected subsurface-materials FLAGGED OTHER");
    }
    if (keyword == "light-volume-models") {
      // POINT SPOT BOX: the light shader set's volume models (resource ids).
      bool read = true;
      for (uint32_t& id : bank_.lightVolumeModelIds) read = read && Read(in, &id, 1, 0xFFFFFFFF);
      return read && AtEnd(in) ? true : Fail(problem, "expected light-volume-models POINT SPOT BOX");
    }
    if (keyword == "light-material" || keyword == "light-materials") {
      // INDEX MATERIAL, or FIRST LAST MATERIAL for a run of indices that share one material:
      // the light shader set's materials by index (LightShaderRecord.h), each index once.
      const bool run = keyword == "light-materials";
      constexpr uint32_t kLastIndex = zyn::kRenderRecordLightMaterialCount - 1;
      uint32_t first = 0;
      uint32_t last = 0;
      uint32_t id = 0;
      // LAST is read with FIRST as its lower bound, so a run cannot go backwards. For a single
      // index it is not read, and the next line makes the run one long.
      bool read = Read(in, &first, 0, kLastIndex) && (!run || Read(in, &last, first, kLastIndex)) &&
                  Read(in, &id, 1, 0xFFFFFFFF) && AtEnd(in);
      if (!run) last = first;
      // Material ids start at 1, so a stored 0 means that the index is still free. The whole run
      // is tested before anything is written: after "light-materials 2 4 77" the line
      // "light-material 3 9" is refused, because 3 already has its material.
      for (uint32_t index = first; read && index <= last; ++index) read = bank_.lightMaterialIds[index] == 0;
      if (!read)
        return Fail(problem, std::string("expected ") +
                                 (run ? "light-materials FIRST LAST MATERIAL" : "light-material INDEX MATERIAL") +
                                 " with indices of 0 to " + std::to_string(kLastIndex) + ", once each");
      for (uint32_t index = first; index <= last; ++index) bank_.lightMaterialIds[index] = id;
      return true;
    }
    if (IsRenderRecordLine(keyword)) {
      // This reader takes its own string for the reason, which Fail then passes on as the problem.
      std::string why;
      return ReadRenderRecordLine(keyword, in, &bank_, &why) ? true : Fail(problem, why);
    }
    if (keyword == "conductor-settings")
      return Read(in, &bank_.conductorSettingsId, 1, 0xFFFFFFFF) && AtEnd(in) ? true
                                                                           : Fail(problem, "expected conductor-settings ID");
    if (keyword == "conductor" || keyword == "conductor-channel" || keyword == "conductor-group") {
      // The settings id is at least 1, so 0 shows that no conductor-settings line has been read
      // yet.
      if (bank_.conductorSettingsId == 0) return Fail(problem, keyword + " before conductor-settings");
      std::string why;
      return ReadConductorLine(keyword, in, &bank_.conductor, &why) ? true : Fail(problem, why);
    }
    if (keyword == "action-map") {
      // A new map closes the one before it, which is written out at this point. Finish does the
      // same for the last map.
      if (map_ != nullptr) bank_.actionMaps.push_back(map_->Write());
      map_ = std::make_unique<InputActionMapWriter>();
      return AtEnd(in) ? true : Fail(problem, "action-map takes nothing");
    }
    // All statements below need an open map, and an unknown keyword met before the first
    // action-map is reported here as well. A new statement that does not need a map must be tested
    // above this line.
    if (map_ == nullptr) return Fail(problem, keyword + " outside an action-map");
    if (keyword == "source") {
      std::string kind;
      uint16_t index = 0;
      float minimum = 0.0f;
      float maximum = 0.0f;
      in >> kind;
      if ((kind != "button" && kind != "axis") || !Read(in, &index, 0, 0xFFFF) || !ReadFloat(in, &minimum) ||
          !ReadFloat(in, &maximum) || !AtEnd(in))
        return Fail(problem, "expected source button|axis INDEX MIN MAX");
      map_->AddSource(kind == "button" ? zyn::kInputSourceButton : zyn::kInputSourceAxis, index, minimum, maximum);
      return true;
    }
    if (keyword == "action") {
      int32_t slot = 0;
      uint8_t type = 0;
      uint8_t trigger = 0;
      // The word "none" leaves this value as it is; any other word must be a whole number from 0
      // to 254.
      uint8_t source = zyn::kNoInputSource;
      if (!Read(in, &slot, 0, zyn::kInputActionSlotCount - 1) || !Read(in, &type, 0, zyn::kInputActionTypeCount - 1))
        return Fail(problem, "expected action SLOT TYPE SOURCE|none TRIGGER");
      std::string sourceToken;
      in >> sourceToken;
      if (sourceToken != "none") {
        std::istringstream sourceIn(sourceToken);
        if (!Read(sourceIn, &source, 0, 254)) return Fail(problem, "expected a source index or none");
      }
      if (!Read(in, &trigger, 0, 9)) return Fail(problem, "expected a trigger mode of 0 to 9");
      // The action is in the map from here on, and the trigger mode and options are written
      // straight into its record.
      zyn::InputActionRecord& action = map_->AddAction(slot, source);
      action.triggerMode = trigger;
      return ReadActionOptions(in, &action, problem);
    }
    return Fail(problem, "unknown general-bank statement " + keyword);
  }

  // The optional words after an action's trigger mode: "second=SOURCE" (a stick's other
  // axis), "value=MODE" (0 to 9: 7 a stick's magnitude, 9 its heading) and "direction=MODE"
  // (0 to 3: 1 the stick's direction in the player's view).
  static bool ReadActionOptions(std::istringstream& in, zyn::InputActionRecord* action, std::string* problem) {
    std::string word;
    while (in >> word) {
      const size_t equals = word.find('=');
      const std::string key = word.substr(0, equals == std::string::npos ? word.size() : equals);
      // A word without an equals sign gets an empty value, so the read fails and the word is
      // reported.
      std::istringstream value(equals == std::string::npos ? std::string() : word.substr(equals + 1));
      // An unknown key matches none of the three tests and leaves this false, which ends in the
      // same error. For "value=7" the key is value and the mode 7, while "value=7x" fails because
      // the x is left over.
      bool read = false;
      if (key == "second") read = Read(value, &action->secondSource, 0, 254);
      if (key == "value") read = Read(value, &action->valueMode, 0, 9);
      if (key == "direction") read = Read(value, &action->directionMode, 0, 3);
      if (!read || !AtEnd(value))
        return Fail(problem, "expected action options second=SOURCE value=0..9 direction=0..3, not " + word);
    }
    return true;
  }

  // A mode's objectives: "objective ID TITLE-ID DESCRIPTION-ID UNIT-ID" (a primary, listed),
  // "sub-objective ID TITLE-ID TOTAL AUTO-START" (inline in the last primary, at most 16) and
  // "tutorial ID TITLE-ID DESCRIPTION-ID".
  static bool ObjectiveLine(const std::string& keyword, std::istringstream& in, GameModeSource& mode,
                            std::string* problem) {
    uint32_t id = 0;
    uint16_t title = 0;
    // All three statements begin with an id and a title, so these are read once before the ways
    // part. Id 0 is refused.
    if (!Read(in, &id, 1, 0xFFFFFFFF) || !Read(in, &title, 0, 0xFFFF)) return Fail(problem, "expected " + keyword + " ID TITLE-ID ...");
    if (keyword == "sub-objective") {
      uint32_t total = 0;
      uint32_t autoStart = 0;
      if (!Read(in, &total, 0, 0xFFFFFFFF) || !Read(in, &autoStart, 0, 1) || !AtEnd(in))
        return Fail(problem, "expected sub-objective ID TITLE-ID TOTAL AUTO-START");
      // A sub-objective is written into the bytes of the newest primary, so its line must follow
      // the objective it belongs to.
      if (mode.primaryObjectives.empty()) return Fail(problem, "a sub-objective before any objective");
      // The record reports false when it has no room left, which is turned into an error rather
      // than dropping the sub-objective.
      return AddSubObjectiveRecord(mode.primaryObjectives.back(), id, title, total, autoStart != 0)
                 ? true
                 : Fail(problem, "an objective holds at most 16 sub-objectives");
    }
    uint16_t description = 0;
    uint16_t unit = 0;
    if (!Read(in, &description, 0, 0xFFFF)) return Fail(problem, "expected " + keyword + " ID TITLE-ID DESCRIPTION-ID");
    // A tutorial ends after its description, while an objective needs one more word, its unit.
    if (keyword == "tutorial") {
      if (!AtEnd(in)) return Fail(problem, "expected tutorial ID TITLE-ID DESCRIPTION-ID");
      mode.tutorials.push_back(TutorialRecord(id, title, description));
      return true;
    }
    if (!Read(in, &unit, 0, 0xFFFF) || !AtEnd(in)) return Fail(problem, "expected objective ID TITLE-ID DESCRIPTION-ID UNIT-ID");
    mode.primaryObjectives.push_back(PrimaryObjectiveRecord(id, title, description, unit));
    return true;
  }

  // "objective-saves-progress ID": the objective, sub-objective or tutorial of that id,
  // written before, keeps its progress in the campaign's save.
  static bool SavesProgressLine(std::istringstream& in, GameModeSource& mode, std::string* problem) {
    uint32_t id = 0;
    if (!Read(in, &id, 1, 0xFFFFFFFF) || !AtEnd(in)) return Fail(problem, "expected objective-saves-progress ID");
    // Primaries are searched before tutorials and the search ends at the first record that takes
    // the id. If both lists held the same id, the primary alone would be marked.
    for (std::vector<std::vector<uint8_t>>* list : {&mode.primaryObjectives, &mode.tutorials})
      for (std::vector<uint8_t>& record : *list)
        if (MarkObjectiveSavesProgress(record, id)) return true;
    return Fail(problem, "objective-saves-progress names no objective written before");
  }

  // "tutorial-settings KEY=VALUE ...": the last tutorial's extra record. Keys: display (0-3),
  // action, showings (negative: no limit), prompt, label, training-text, back, second-page,
  // ends-pause (0 or 1), second-action, second-name, second-description, second-label,
  // second-hold (0 or 1).
  static bool TutorialSettingsLine(std::istringstream& in, GameModeSource& mode, std::string* problem) {
    if (mode.tutorials.empty()) return Fail(problem, "tutorial-settings before any tutorial");
    // Keys that the line does not name keep the default values of this struct.
    TutorialSettingsSource settings;
    for (std::string word; in >> word;) {
      const size_t equals = word.find('=');
      // Without an equals sign the whole word becomes the key and the value is empty, so reading
      // it fails.
      const std::string key = word.substr(0, equals);
      std::istringstream value(equals == std::string::npos ? "" : word.substr(equals + 1));
      uint32_t flag = 0;
      bool read = false;
      if (key == "display") read = Read(value, &settings.displayType, 0, 3);
      else if (key == "action") read = Read(value, &settings.action, 0, 0xFFFFFFFF);
      else if (key == "showings") read = Read(value, &settings.largestShowings, INT32_MIN, INT32_MAX);
      else if (key == "prompt") read = Read(value, &settings.promptNumber, INT32_MIN, INT32_MAX);
      else if (key == "label") read = Read(value, &settings.labelKey, 0, 0xFFFF);
      else if (key == "training-text") read = Read(value, &settings.trainingTextKey, 0, 0xFFFF);
      else if (key == "second-action") read = Read(value, &settings.secondAction, 0, 0xFFFFFFFF);
      else if (key == "second-name") read = Read(value, &settings.secondNameKey, 0, 0xFFFF);
      else if (key == "second-description") read = Read(value, &settings.secondDescriptionKey, 0, 0xFFFF);
      else if (key == "second-label") read = Read(value, &settings.secondLabelKey, 0, 0xFFFF);
      else if (Read(value, &flag, 0, 1)) {
        // The chain's last test reads a 0 or 1 for any key not matched above, unknown ones
        // included. Read is therefore set to true first and taken back when the key is none of the
        // four flags. A new key with a wider range must be tested before this branch.
        read = true;
        if (key == "back") settings.allowsBack = flag != 0;
        else if (key == "second-page") settings.secondPage = flag != 0;
        else if (key == "ends-pause") settings.endsPause = flag != 0;
        else if (key == "second-hold") settings.secondHolds = flag != 0;
        else read = false;
      }
      if (!read || !AtEnd(value)) return Fail(problem, "expected tutorial-settings KEY=VALUE, not " + word);
    }
    // The settings are applied once, after all words have passed, to the newest tutorial.
    SetTutorialSettings(mode.tutorials.back(), settings);
    return true;
  }

  // Fills the game flow. Camps, key values, world maps and regions belong to the flow as a whole
  // and may stand before any mode. Maps, levels, prestige, objectives and rules go to the newest
  // mode, and stage, pacing and region-flags to the newest region.
  bool GameFlowLine(const std::string& keyword, std::istringstream& in, std::string* problem) {
    if (keyword == "mode") {
      GameModeSource mode;
      if (!Read(in, &mode.mode, 0, 0xFFFFFFFF) || !Read(in, &mode.displayNameId, -32768, 32767) ||
          !Read(in, &mode.roundTimeLimit, 0, 0xFFFFFFFF) || !AtEnd(in))
        return Fail(problem, "expected mode NUMBER NAME-ID SECONDS");
      flow_.modes.push_back(mode);
      return true;
    }
    if (keyword == "camps") {
      uint32_t count = 0;
      if (!Read(in, &count, 0, 1024) || !AtEnd(in)) return Fail(problem, "expected camps COUNT");
      // The count is added to the camps already there: "camps 3" after two camp lines makes five,
      // the last three with default values.
      flow_.camps.resize(flow_.camps.size() + count);
      return true;
    }
    if (keyword == "camp") {
      CampSource camp;
      uint32_t crypt = 0;
      // The LL suffix matters. Where int has 32 bits, 0x80000000 alone is unsigned, and its
      // negative would again be 2147483648 instead of the lowest 32-bit number.
      if (!Read(in, &camp.campId, 0, 0xFFFFFFFF) || !Read(in, &camp.campsiteNumber, -0x80000000LL, 0x7FFFFFFF) ||
          !Read(in, &camp.nameTextKey, 0, 0xFFFF) || !(in >> camp.latitude) || !(in >> camp.longitude) ||
          !ReadFloat(in, &camp.mapX) || !ReadFloat(in, &camp.mapY) || !Read(in, &camp.initialState, 0, 2) ||
          !Read(in, &crypt, 0, 1) || !ReadOptional(in, &camp.markerUnit, 0, 0xFFFF) || !AtEnd(in))
        return Fail(problem, "expected camp ID NUMBER NAME-KEY LATITUDE LONGITUDE MAP-X MAP-Y STATE CRYPT [UNIT]");
      camp.crypt = crypt != 0;
      flow_.camps.push_back(camp);
      return true;
    }
    if (keyword == "key-value") {
      std::pair<int32_t, int32_t> entry;
      if (!Read(in, &entry.first, -0x80000000LL, 0x7FFFFFFF) || !Read(in, &entry.second, -0x80000000LL, 0x7FFFFFFF) ||
          !AtEnd(in))
        return Fail(problem, "expected key-value KEY VALUE");
      // Pairs are kept in the order of their lines, and a key given twice is not refused here.
      flow_.keyValues.push_back(entry);
      return true;
    }
    if (keyword == "world-map") {
      WorldMapSource map;
      uint32_t discovered = 0;
      if (!Read(in, &map.mapId, 0, 0xFFFF) || !Read(in, &map.mapNumber, 0, 0xFFFFFFFF) ||
          !Read(in, &map.cornerA, 0, 0xFFFF) || !Read(in, &map.cornerB, 0, 0xFFFF) || !Read(in, &discovered, 0, 1) ||
          !(in >> map.imageName) || !AtEnd(in))
        return Fail(problem, "expected world-map MAP-ID MAP-NUMBER CORNER-A CORNER-B DISCOVERED IMAGE");
      map.initiallyDiscovered = discovered != 0;
      flow_.worldMaps.push_back(map);
      return true;
    }
    if (keyword == "region") {
      RegionSource region;
      std::string name;
      uint32_t completion = 0;
      if (!(in >> name) || !Read(in, &region.nameTextId, -32768, 32767) || !Read(in, &completion, 0, 1))
        return Fail(problem, "expected region NAME NAME-ID COMPLETION TOTAL-A .. TOTAL-G CAP-0 CAP-1 CAP-2");
      // The number of words is fixed by the size of the two arrays, so a region line must give all
      // totals and caps even when they are 0.
      for (uint32_t& total : region.totals)
        if (!Read(in, &total, 0, 0xFFFFFFFF)) return Fail(problem, "expected seven region totals");
      for (uint32_t& cap : region.lootCaps)
        if (!Read(in, &cap, 0, 0xFFFFFFFF)) return Fail(problem, "expected three loot caps");
      // The limit is tested after the words have been read, so one message covers both a line that
      // is too long and a region too many.
      if (!AtEnd(in) || flow_.regions.size() == zyn::kMaxRegions) return Fail(problem, "a region line too long, or over 32 regions");
      // The name is not stored; its hash is what identifies the region from here on.
      region.key = RegionKeyOf(name);
      region.countsForCompletion = static_cast<uint8_t>(completion);
      flow_.regions.push_back(region);
      return true;
    }
    if (keyword == "stage" || keyword == "pacing" || keyword == "region-flags") {
      if (flow_.regions.empty()) return Fail(problem, keyword + " before any region");
      RegionSource& region = flow_.regions.back();
      if (keyword == "region-flags")
        return Read(in, &region.flags, 0, 0xFFFFFFFF) && AtEnd(in) ? true : Fail(problem, "expected region-flags WORD");
      if (keyword == "stage") {
        RegionSource::Stage stage = {};
        // The three quotas and the last pacing step may be -1, unlike the two values before them,
        // which start at 0.
        if (!Read(in, &stage.stage, -0x7FFFFFFF, 0x7FFFFFFF) || !Read(in, &stage.value1, 0, 0xFFFFFFFF) ||
            !Read(in, &stage.value2, 0, 0xFFFFFFFF) || !Read(in, &stage.quotas[0], -1, 0x7FFFFFFF) ||
            !Read(in, &stage.quotas[1], -1, 0x7FFFFFFF) || !Read(in, &stage.quotas[2], -1, 0x7FFFFFFF) ||
            !Read(in, &stage.lastPacingStep, -1, 0x7FFFFFFF) || !AtEnd(in))
          return Fail(problem, "expected stage NUMBER VALUE-1 VALUE-2 QUOTA-3 QUOTA-4 QUOTA-5 LAST-PACING-STEP");
        region.stages.push_back(stage);
        return true;
      }
      RegionSource::Pacing step = {};
      std::string item;
      if (!(in >> item) || !Read(in, &step.dropCount, 0, 0xFFFFFFFF) || !Read(in, &step.span, 0, 0xFFFFFFFF) || !AtEnd(in))
        return Fail(problem, "expected pacing AMMO-NAME DROPS SPAN");
      // The item is stored as the hash of its name within "Ammo", so a misspelled name is not
      // noticed here but gives a different number.
      step.item = zyn::NameHash("Ammo", item.c_str()).Value();
      region.pacing.push_back(step);
      return true;
    }
    // Everything below changes the newest mode. An unknown keyword before the first mode is
    // reported here too, so a new statement for the whole flow must be tested above this line.
    if (flow_.modes.empty()) return Fail(problem, keyword + " before any mode");
    GameModeSource& mode = flow_.modes.back();
    if (keyword == "map") {
      MapSource map;
      if (!Read(in, &map.unitId, 0, 0xFFFF) || !Read(in, &map.resourceId, 0, 0xFFFF) || !Read(in, &map.type, 0, 0xFFFFFFFF) ||
          !Read(in, &map.displayNameId, -32768, 32767) || !Read(in, &map.secondNameId, -32768, 32767))
        return Fail(problem, "expected map UNIT-ID RESOURCE-ID TYPE NAME-ID SECOND-NAME-ID [CONTENT-NAME]");
      in >> map.contentName;
      // The content name is optional, and AtEnd makes sure that nothing follows it. 256 maps fit
      // in a mode, and the next one is refused.
      if (!AtEnd(in) || mode.maps.size() == 0x100) return Fail(problem, "a map line too long, or over 256 maps");
      mode.maps.push_back(map);
      return true;
    }
    if (keyword == "level") {
      LevelSource level;
      if (!Read(in, &level.threshold, 0, 0xFFFFFFFF) || !Read(in, &level.skillPoints, 0, 0xFFFFFFFF) || !AtEnd(in))
        return Fail(problem, "expected level EXPERIENCE SKILL-POINTS");
      // Levels are reached in order: a threshold below the one before it could never be.
      if (!mode.levels.empty() && level.threshold < mode.levels.back().threshold)
        return Fail(problem, "a level's experience is below the level before it");
      // Two levels may share a threshold, since only a lower one is refused: 100, 100, 250 passes
      // and 100, 90 does not.
      mode.levels.push_back(level);
      return true;
    }
    if (keyword == "prestige") {
      return Read(in, &mode.maxPrestige, 0, 0x7FFFFFFF) && AtEnd(in) ? true : Fail(problem, "expected prestige MAXIMUM");
    }
    if (keyword == "objective" || keyword == "sub-objective" || keyword == "tutorial") return ObjectiveLine(keyword, in, mode, problem);
    if (keyword == "tutorial-settings") return TutorialSettingsLine(in, mode, problem);
    if (keyword == "objective-saves-progress") return SavesProgressLine(in, mode, problem);
    if (keyword == "rules") {
      // hasRules is tested first, so a second rules line fails before it can overwrite the main
      // resource id.
      if (mode.hasRules || !Read(in, &mode.mainResourceId, 0, 0xFFFF)) return Fail(problem, "expected one rules MAIN-ID [RESOURCE-ID ...]");
      mode.hasRules = true;
      // The list may be empty. The loop ends where no further id can be read, and AtEnd decides
      // whether that was the end of the line or a bad word.
      uint16_t id = 0;
      while (Read(in, &id, 0, 0xFFFF)) mode.resourceIds.push_back(id);
      return AtEnd(in) ? true : Fail(problem, "resource ids are 0 to 65535");
    }
    return Fail(problem, "unknown game-flow statement " + keyword);
  }

  // "section MODEL [physical]", "priority INDEX", "joint KIND A B": an uber composite's
  // sections (a physical one with a body of its own, from the object's physical line), the
  // ones built first, and the joints between them (KIND the joint definition's code, 0 a
  // hinge; A may be -1). After a section: "use VALUE KEY..." (a use entry NPCs read, keys
  // NPC ids or negative NPC groups), "section-flags FLAGS" and "segment INDEX".
  bool UberLine(const std::string& keyword, std::istringstream& in, std::string* problem) {
    // The count is signed, so with no sections yet the upper bound sections - 1 is -1 and no index
    // fits.
    const auto sections = static_cast<long long>(uber_.sections.size());
    if (keyword == "section") {
      UberSectionContents section;
      std::string body;
      // The second word is optional, but if there is one it must be "physical"; any other word
      // fails the line.
      if (!Read(in, &section.model, 0, 0xFF) || (in >> body && body != "physical") || !AtEnd(in))
        return Fail(problem, "expected section MODEL [physical], MODEL 0 to 255");
      // This sets a mark only. Whether the object has a physical line is tested in Finish, so that
      // line may come later.
      section.physical = body == "physical";
      uber_.sections.push_back(section);
      return true;
    }
    if (keyword == "use") {
      UberUseEntryContents entry;
      int32_t key = 0;
      // The section count is tested before back() is used, which needs a vector that is not empty.
      // The other statements that belong to a section do the same.
      if (sections == 0 || !Read(in, &entry.value, INT32_MIN, INT32_MAX))
        return Fail(problem, "expected use VALUE KEY... after a section");
      while (Read(in, &key, INT32_MIN, INT32_MAX)) entry.keys.push_back(key);
      if (entry.keys.empty() || !AtEnd(in)) return Fail(problem, "a use line takes a value and at least one key");
      uber_.sections.back().useEntries.push_back(entry);
      return true;
    }
    if (keyword == "section-flags") {
      // The upper bound is both flags together. With 1 for restricted and 2 for awareness, the
      // values 0 to 3 pass.
      constexpr long long kKnownFlags = zyn::kSectionRestricted | zyn::kSectionAwareness;
      if (sections == 0 || !Read(in, &uber_.sections.back().useFlags, 0, kKnownFlags) || !AtEnd(in))
        return Fail(problem, "expected section-flags FLAGS (1 restricted, 2 awareness) after a section");
      return true;
    }
    if (keyword == "segment") {
      if (sections == 0 || !Read(in, &uber_.sections.back().modelSegment, -1, 0x7FFF) || !AtEnd(in))
        return Fail(problem, "expected segment INDEX (-1 for none) after a section");
      return true;
    }
    // "interaction-point W0 W1 W2" and "section-link W0 W1": the next record of the composite's
    // 12-byte and 8-byte tables; "entry INDEX" and "link INDEX" after a section: the record of
    // each table it refers to (checked against the tables once the object is read).
    if (keyword == "interaction-point") {
      zyn::UberInteractionPoint point{};
      for (uint32_t& word : point.words)
        if (!Read(in, &word, 0, 0xFFFFFFFF)) return Fail(problem, "expected interaction-point WORD WORD WORD");
      if (!AtEnd(in)) return Fail(problem, "expected interaction-point WORD WORD WORD");
      uber_.interactionPoints.push_back(point);
      return true;
    }
    if (keyword == "section-link") {
      zyn::UberSectionLink link{};
      for (uint32_t& word : link.words)
        if (!Read(in, &word, 0, 0xFFFFFFFF)) return Fail(problem, "expected section-link WORD WORD");
      if (!AtEnd(in)) return Fail(problem, "expected section-link WORD WORD");
      uber_.sectionLinks.push_back(link);
      return true;
    }
    if (keyword == "entry" || keyword == "link") {
      // Just the sign is tested here, because the table may still grow; Finish compares the index
      // with the full table. The conditional expression below names the field to assign, entry or
      // link.
      int32_t index = 0;
      if (sections == 0 || !Read(in, &index, 0, INT32_MAX) || !AtEnd(in))
        return Fail(problem, "expected " + keyword + " INDEX after a section");
      (keyword == "entry" ? uber_.sections.back().entry : uber_.sections.back().link) = index;
      return true;
    }
    if (keyword == "priority") {
      int32_t index = 0;
      // The indices keep the order of the lines, and each must name a section that stands above.
      return Read(in, &index, 0, sections - 1) && AtEnd(in) ? (uber_.priority.push_back(index), true)
                                                            : Fail(problem, "expected priority INDEX of a section above");
    }
    if (keyword == "joint") {
      uint8_t kind = 0;
      int32_t a = 0;
      int32_t b = 0;
      // Both ends must name sections already read. The first may be -1, the second may not, so a
      // joint always holds at least one real section.
      if (!Read(in, &kind, 0, 0xFF) || !Read(in, &a, -1, sections - 1) || !Read(in, &b, 0, sections - 1) || !AtEnd(in))
        return Fail(problem, "expected joint KIND A B with sections above (A may be -1)");
      uber_.joints.push_back(JointBetween(kind, a, b));
      return true;
    }
    if (keyword == "rope") return UberRopeLine(in, problem);
    return Fail(problem, "unknown uber statement " + keyword);
  }

  // "rope A MARKER-A B MARKER-B" and the rope simulation's thirteen settings in their stored
  // order (BEND ERROR-REDUCTION DAMPING GRAVITY ITERATIONS MASS-PER-LENGTH SEGMENT FRICTION
  // REST-FRAMES REST-SPEED SOFTNESS SEGMENT-RATIO MASS-FALLOFF): a rope between the markers of
  // two sections' models (A may be -1: the composite's own marker).
  bool UberRopeLine(std::istringstream& in, std::string* problem) {
    const auto sections = static_cast<long long>(uber_.sections.size());
    UberRopeEnd ends[2];
    constexpr long long kLastMarker = 254;  // 255 names no marker
    if (!Read(in, &ends[0].section, -1, sections - 1) || !Read(in, &ends[0].marker, 0, kLastMarker) ||
        !Read(in, &ends[1].section, 0, sections - 1) || !Read(in, &ends[1].marker, 0, kLastMarker))
      return Fail(problem, "expected rope A MARKER-A B MARKER-B with sections above (A may be -1), markers 0 to 254");
    // The marker belongs to a model, so the model is taken from the section. The cast fits because
    // section lines allow 0 to 255. An end at section -1 has no section to ask and keeps its
    // default model.
    for (UberRopeEnd& end : ends) {
      if (end.section >= 0) end.model = static_cast<uint8_t>(uber_.sections[static_cast<size_t>(end.section)].model);
    }
    zyn::RopeVisualSettings rope = {};
    if (!ReadRopeSettings(in, &rope) || !AtEnd(in))
      return Fail(problem, "a rope line takes thirteen rope settings, the sweeps and rest frames whole");
    // A rope is stored in the same list as the joints, in the order of the lines.
    uber_.joints.push_back(RopeBetween(ends[0], ends[1], rope));
    return true;
  }

  // "rope-defaults GRAVITY HOLD-DAMPING W2 W3 SWING-DAMPING INSET-B INSET-A MASS-PER-LENGTH
  // JIGGLE SOFTNESS": the rope parameters of a placed-rope object.
  bool HangingRopeLine(const std::string& keyword, std::istringstream& in, std::string* problem) {
    // An unknown keyword and a second rope-defaults line end in the same error, because this
    // record takes exactly one statement.
    if (keyword != "rope-defaults" || ropeDefaultsRead_) return Fail(problem, "expected one rope-defaults line");
    for (float& value : ropeDefaults_)
      if (!ReadFloat(in, &value)) return Fail(problem, "rope-defaults takes ten numbers");
    if (!AtEnd(in)) return Fail(problem, "rope-defaults takes ten numbers");
    // Finish asks for this flag, so a record without the line is refused.
    ropeDefaultsRead_ = true;
    return true;
  }

  ObjectContents* object_;
  bool skinnedModel_ = false;  // "model": model 0 skinned by the bone lines
  ClothObjectSource cloth_;     // the cloth of the skinned model
  bool hasId_ = false;
  RecordKind kind_ = RecordKind::kNone;
  // From here to movieGroup_ stand the sources of the different record kinds. One object fills
  // those of its own kind, and the others stay at their defaults.
  PartObjectContents partObject_;
  RigidBodyContents rigidBody_;
  PropContents prop_;
  NpcDataContents npc_;
  VehicleRecordContents vehicle_;
  GeneralBankSource bank_;
  // The action map that is open now, null until the first action-map line. It joins
  // bank_.actionMaps when the next map or Finish closes it.
  std::unique_ptr<InputActionMapWriter> map_;
  GameFlowSource flow_;
  ProgressionSource progression_;
  MultiplayerItemSource multiplayerItems_;
  OutfitTableSource outfits_;
  DlcDataSource dlcData_;
  UberRecordContents uber_;
  float ropeDefaults_[zyn::kRopeParameterCount] = {};
  bool ropeDefaultsRead_ = false;
  SoundInfoSource soundInfo_;
  GlobalUiInfoSource uiInfo_;
  MovieDefinitionGroupSource movieGroup_;
  std::map<uint32_t, BarkTableSource> barkTables_;  // bark tables this file carries, by id
  std::string controlText_;  // the player record's control lines, in their own source form
  PlayerRecordSource player_;  // the player record's fields; its controllers once parsed
};

}  // namespace

// Game flow regions get their key from this hash, so code that has to find a region by name must
// come through here to arrive at the same number.
uint32_t RegionKeyOf(const std::string& name) { return zyn::NameHash("region", name.c_str()).Value(); }

namespace {

// Feeds each statement to a reader, then finishes the object.
template <typename ForEachStatement>
bool ReadObject(const std::string& name, ObjectContents* object, std::string* error, ForEachStatement forEach) {
  *object = ObjectContents{};
  ObjectSourceReader reader(object);
  // The caller's loop decides where the statements come from and writes the place of a bad one
  // into error itself, so nothing is added here.
  if (!forEach([&reader](const std::string& line, std::string* problem) { return reader.Line(line, problem); }))
    return false;
  std::string problem;
  // Problems of the whole object have no line, so just the source name goes before them.
  if (!reader.Finish(&problem)) {
    *error = name + ": " + problem;
    return false;
  }
  return true;
}

}  // namespace

// Reads the text as it stands and does not follow a based-on line. A source that may have a base
// goes through ParseObjectSourceInFolder.
bool ParseObjectSource(const std::string& text, const std::string& name, ObjectContents* object, std::string* error) {
  return ReadObject(name, object, error, [&](const auto& read) { return ForEachSourceLine(text, name, error, read); });
}

// Parses a list that is already merged. A bad statement is reported with its own origin and line,
// so a mistake inherited from a base points to the base; problems found at the end carry the given
// name.
bool ParseObjectStatements(const std::vector<ObjectStatement>& statements, const std::string& name,
                           ObjectContents* object, std::string* error) {
  return ReadObject(name, object, error, [&](const auto& read) {
    for (const ObjectStatement& statement : statements) {
      std::string problem;
      if (!read(statement.text, &problem)) {
        *error = statement.origin + ":" + std::to_string(statement.line) + ": " + problem;
        return false;
      }
    }
    return true;
  });
}

bool ParseUnitNamesSource(const std::string& text, const std::string& name, std::vector<std::string>* names,
                          std::string* error) {
  // Names from an earlier call are dropped, so the list holds this text's names alone, in the
  // order of the lines.
  names->clear();
  return ForEachSourceLine(text, name, error, [names](const std::string& line, std::string* problem) {
    // The name must be shorter than its field, which leaves at least one zero byte to end it: 131
    // characters fill a field of 132 bytes.
    if (line.size() >= zyn::kUnitNameFieldSize || line.find_first_of(" \t") != std::string::npos)
      return Fail(problem, "a unit name has no blanks and at most 131 characters");
    names->push_back(line);
    return true;
  });
}

// Writes a 4-byte count and then one field of fixed width per name, with zeros after the text.
// With fields of 132 bytes two names take 268 bytes, and the second starts at byte 136. Names are
// not measured here, so they must already fit, as ParseUnitNamesSource makes sure.
std::vector<uint8_t> WriteUnitNameList(const std::vector<std::string>& names) {
  std::vector<uint8_t> bytes(4 + zyn::kUnitNameFieldSize * names.size(), 0);
  const auto count = static_cast<uint32_t>(names.size());
  // The count is copied as it lies in memory, in the byte order of the machine that runs the tool.
  memcpy(bytes.data(), &count, 4);
  for (size_t i = 0; i < names.size(); ++i)
    memcpy(bytes.data() + 4 + zyn::kUnitNameFieldSize * i, names[i].data(), names[i].size());
  return bytes;
}

bool ConvertObjectSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                         std::string* error) {
  ObjectContents object;
  // A failed parse returns before the output is assigned, so the caller's bytes stay as they were.
  if (!ParseObjectSource(text, name, &object, error)) return false;
  *bytes = WriteSectionFile(ObjectSectionFile(object));
  return true;
}

bool ParseObjectSourceInFolder(const std::string& text, const std::string& name, const std::string& sourceFolder,
                               ObjectContents* object, std::string* error) {
  std::vector<ObjectStatement> statements;
  // The second call runs only when the first has delivered the merged list; either one leaves its
  // reason in error.
  return ReadObjectStatements(text, name, sourceFolder, &statements, error) &&
         ParseObjectStatements(statements, name, object, error);
}

// Does the work of ConvertObjectSource for a source that may be based on another in sourceFolder.
// The bytes are written once the merged object has passed Finish.
bool ConvertObjectSourceInFolder(const std::string& text, const std::string& name, const std::string& sourceFolder,
                                 std::vector<uint8_t>* bytes, std::string* error) {
  ObjectContents object;
  if (!ParseObjectSourceInFolder(text, name, sourceFolder, &object, error)) return false;
  *bytes = WriteSectionFile(ObjectSectionFile(object));
  return true;
}

bool ConvertUnitNamesSource(const std::string& text, const std::string& name, std::vector<uint8_t>* bytes,
                            std::string* error) {
  std::vector<std::string> names;
  // The width of each name is tested in this step, which WriteUnitNameList relies on.
  if (!ParseUnitNamesSource(text, name, &names, error)) return false;
  *bytes = WriteUnitNameList(names);
  return true;
}

}  // namespace packer
