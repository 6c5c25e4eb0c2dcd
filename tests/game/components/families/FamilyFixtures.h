#pragma once
// Fixtures of the family routines' tests: animation-command lists written word by word, the
// instance's list served through the fragment-command parts, a keyframe player that records
// what runs on it, a shell whose clock the test sets, and family instances with a family
// state.
//
//   test::AnimCommandListWriter list;
//   list.Add({.key = 7, .delay = 3});
//   test::FamilyScene scene;            // the parts installed for the test
//   scene.parts.list = list.End();
//   zyn::Instance& crate = scene.AddFamilyInstance(100);

#include <cstdint>
#include <string>
#include <vector>

#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/events/FragmentCommandParts.h"
#include "engine/instance/events/FragmentCommands.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/FamilyState.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/SettableShell.h"

namespace test {

/// Writes an animation-command list: per entry its 8-byte head and body words.
struct AnimCommandListWriter {
  struct Entry {
    uint32_t commandClass = 0;  ///< bits 0-1
    bool disabled = false;
    uint32_t subId = 0;         ///< bits 4-9
    uint32_t kindBits = 0;      ///< bits 10-11, as they stand in the header
    uint16_t delay = 0;
    uint8_t key = 0;
    std::vector<uint32_t> body = {};
  };
  AnimCommandListWriter& Add(const Entry& e) {
    const uint32_t header = e.commandClass | (e.disabled ? zyn::FragmentCommandHead::kDisabled : 0u) |
                            e.subId << zyn::FragmentCommandHead::kSubTypeShift | e.kindBits |
                            static_cast<uint32_t>(e.body.size()) << zyn::FragmentCommandHead::kBodyWordsShift;
    words.push_back(header | static_cast<uint32_t>(e.delay) << 16);
    words.push_back(e.key);
    words.insert(words.end(), e.body.begin(), e.body.end());
    return *this;
  }
  /// The list closed by its end word.
  zyn::FragmentCommandList End() {
    words.push_back(zyn::FragmentCommandHead::kEnd);
    return List();
  }
  /// The list as it stands (no end word).
  zyn::FragmentCommandList List() const {
    return {reinterpret_cast<const uint8_t*>(words.data()), static_cast<uint32_t>(words.size() * 4)};
  }
  std::vector<uint32_t> words;
};

/// Serves one list as every instance's own; the rest does nothing.
class ListParts final : public zyn::FragmentCommandParts {
 public:
  zyn::FragmentCommandList InstanceList(zyn::Instance&) override { return list; }
  void SpawnEffect(const uint32_t*, uint32_t, const zyn::FragmentEffectContext&, zyn::Instance&, const zyn::ObjectData*,
                   uint32_t) override {}
  void SetRenderScale(zyn::Instance&, float) override {}
  float ObjectScale(zyn::Instance&) override { return 1.0f; }
  void SetVariable(zyn::Instance&, const zyn::FragmentVariable&) override {}
  void ControlLight(const uint8_t*) override {}
  void PlaySound(zyn::Instance&, int32_t, uint32_t, bool) override {}
  void StopSound(zyn::Instance&, int32_t, int32_t) override {}
  void SetSoundParameter(uint32_t, float, float) override {}
  void RampSoundParameter(uint32_t, float, float) override {}
  uint32_t CurrentSurface(zyn::Instance&) override { return 0; }
  void CallScriptFunction(zyn::Instance&, const char*) override {}
  void RunTypeRecordCommand(zyn::Instance&, const uint8_t*) override {}

  zyn::FragmentCommandList list;
};

/// A keyframe player every instance has (unless `present` is false): logs the commands that
/// reach its default handling and the plays, and calls the installed handler like a layer.
class RecordingAnimPlayer final : public zyn::FamilyAnimPlayer {
 public:
  bool HasPlayer(zyn::Instance&) override { return present; }
  bool CreatePlayer(zyn::Instance&, uint32_t layers) override {
    log.push_back("create " + std::to_string(layers));
    present = canCreate;
    return present;
  }
  void SetUpLayers(zyn::Instance&, uint32_t flags) override { log.push_back("set up " + std::to_string(flags)); }
  uintptr_t ModelAnimSetId(zyn::Instance&, const zyn::ObjectModel* model) override {
    return model != nullptr ? model->flags : 0;  // the test's models name their set in their flags
  }
  void RetargetFirstLayer(zyn::Instance&, const zyn::ObjectModel* model) override {
    log.push_back("retarget " + std::to_string(model != nullptr ? model->flags : 0));
  }
  bool QueueRunning(zyn::Instance&, uint32_t layer) override { return layer == 0 ? queueRunning : laterLayersRunning; }
  int8_t RequestByte(zyn::Instance&) override { return requestByte; }
  void SetCommandHandler(zyn::Instance&, zyn::FamilyCommandHandler next) override { handler = next; }
  uint32_t RunLayerCommand(zyn::Instance& instance, uint32_t commandClass, uint32_t word,
                           const zyn::FragmentCommandHead* entry) override {
    return handler != nullptr ? handler(instance, commandClass, word, entry)
                              : RunDefaultCommand(instance, commandClass, word, entry);
  }
  uint32_t RunDefaultCommand(zyn::Instance&, uint32_t commandClass, uint32_t word,
                             const zyn::FragmentCommandHead*) override {
    log.push_back("class " + std::to_string(commandClass) + " word " + std::to_string(word));
    return word;
  }
  void PlayAnim(zyn::Instance&, uint32_t channel, uint32_t anim) override {
    if (channel == 0) channelAnim = static_cast<int32_t>(anim);
    log.push_back("play " + std::to_string(anim) + " on " + std::to_string(channel));
  }
  void SetChannelMode(zyn::Instance&, uint32_t channel, uint32_t mode) override {
    log.push_back("mode " + std::to_string(mode) + " on " + std::to_string(channel));
  }
  int32_t ChannelAnim(zyn::Instance&, uint32_t channel) override { return channel == 0 ? channelAnim : -1; }
  void SetChannelRate(zyn::Instance&, uint32_t channel, float rate) override {
    if (channel == 0) rates.push_back(rate);
  }
  void ResetChannelMotion(zyn::Instance&) override { log.push_back("reset motion"); }
  void SetChannelRange(zyn::Instance&, uint32_t channel, int32_t first, int32_t last) override {
    log.push_back("range " + std::to_string(first) + ".." + std::to_string(last) + " on " + std::to_string(channel));
  }
  void SetLayerMirror(zyn::Instance&, bool mirrored) override { mirrors.push_back(mirrored); }
  void ReleasePlayer(zyn::Instance& instance) override { released.push_back(&instance); }
  void ExecuteLayerCommand(zyn::Instance&, uint32_t layer, const uint16_t command[2]) override {
    log.push_back("layer " + std::to_string(layer) + " command " + std::to_string(command[0]) + " " +
                  std::to_string(command[1]));
  }
  void PlayLayerAnim(zyn::Instance&, uint32_t layer, uint32_t anim) override {
    log.push_back("layer " + std::to_string(layer) + " play " + std::to_string(anim));
  }

  std::vector<float> rates;  ///< channel 0's rates, in order
  int32_t channelAnim = -1;  ///< what channel 0 played last
  bool present = true;
  bool canCreate = true;
  bool queueRunning = false;
  bool laterLayersRunning = false;  ///< every layer after the first
  int8_t requestByte = 0;
  zyn::FamilyCommandHandler handler = nullptr;
  std::vector<std::string> log;
  std::vector<bool> mirrors;
  std::vector<zyn::Instance*> released;
};

/// The parts above installed for one test, over an empty instance world.
struct FamilyScene {
  /// A live instance with a family state as its first user-data record.
  zyn::Instance& AddFamilyInstance(uint32_t uniqueId, zyn::ObjectFamilyHandlers::MessageHandler message = nullptr) {
    zyn::Instance& instance = world.Add(uniqueId, message);
    zyn::GetOrCreateUserDataComponent(instance).Push(new zyn::FamilyState());
    return instance;
  }
  static zyn::FamilyState& State(zyn::Instance& instance) {
    return *static_cast<zyn::FamilyState*>(instance.userData->head);
  }

  InstanceWorld world;
  ListParts parts;
  zyn::ScopedService<zyn::FragmentCommandParts> useParts{zyn::FragmentCommandPartsSlot(), parts};
  RecordingAnimPlayer player;
  zyn::ScopedService<zyn::FamilyAnimPlayer> usePlayer{zyn::FamilyAnimPlayerSlot(), player};
  ::test::SettableShell shell;
  zyn::ScopedService<zyn::ShellNeighbour> useShell{zyn::ShellNeighbourSlot(), shell};
};

}  // namespace test
