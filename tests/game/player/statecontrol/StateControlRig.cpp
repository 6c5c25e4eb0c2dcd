/*
 * Gives each state-control test a clean world: services replaced by recording ones, definitions
 * placed in memory and checked, and controls wired to handlers that write to a shared log. The
 * handlers are static functions, so the log and the scripted conditions are process-wide, and the
 * rig resets them as it is built. A test calls Load first and then Make with the result, because a
 * control works on the placed definitions. The rig owns both and gives out references that end
 * with it.
 */
#include "tests/game/player/statecontrol/StateControlRig.h"

#include <gtest/gtest.h>

#include "game/player/statecontrol/StateControlRunCounters.h"

namespace test {

Log& HandlerLog() {
  static Log log;
  return log;
}

namespace {

// The last record, with id 0, closes the list; new entries go before it.
constexpr zyn::StateHandlerRecord kRecordingStates[] = {
    Recording<5>::States(), Recording<6>::States(), Recording<7>::States(), Recording<8>::States(),
    Recording<9>::States(), {0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

constexpr zyn::OnSetHandlerRecord kRecordingOnSets[] = {
    {20, &Recording<20>::OnSet}, {21, &Recording<21>::OnSet}, {22, &Recording<22>::OnSet}, {0, nullptr}};

constexpr zyn::ConditionHandlerRecord kScriptedConditions[] = {
    {40, 0, &Recording<40>::Condition}, {41, 0, &Recording<41>::Condition}, {42, 0, &Recording<42>::Condition},
    {43, 0, &Recording<43>::Condition}, {44, 0, &Recording<44>::Condition}, {0, 0, &zyn::StateControl::DefaultCondition}};

}  // namespace

// Returns the array by reference, so callers write straight into the slots and the size 5 stays
// part of the type.
bool (&ScriptedConditions())[5] {
  static bool scripted[5];
  return scripted;
}

const zyn::ConditionHandlerRecord* ScriptedConditionList() { return kScriptedConditions; }

const zyn::StateHandlerRecord* RecordingStateList() { return kRecordingStates; }
const zyn::OnSetHandlerRecord* RecordingOnSetList() { return kRecordingOnSets; }

StateControlRig::StateControlRig()
    : owner(&world.Add(4242)),
      log(HandlerLog()),
      useOwner_(zyn::StateControlOwnerSlot(), ownerSide),
      useClock_(zyn::ShellNeighbourSlot(), clock),
      useHud_(zyn::PlayerHudServiceSlot(), neighbours),
      useSession_(zyn::PlayerNetworkSlot(), neighbours),
      useSound_(zyn::PlayerSoundServiceSlot(), neighbours),
      useQueue_(zyn::TransitionQueueSlot(), neighbours) {
  zyn::InitEventSystem();
  EXPECT_FALSE(zyn::StateControlTemplate::Exists()) << "a state control outlived an earlier test";
  zyn::PropertyPassTagCounter() = 0;
  zyn::GetMarkupSelectorTests() = {};
  for (bool& c : ScriptedConditions()) c = false;
  zyn::GetStateControlRunCounters() = {};
  log.clear();
}

StateControlRig::~StateControlRig() {
  // Controls must go before the check below; left to the member destructors, they would still be
  // holding the template when it runs.
  controls_.clear();
  EXPECT_FALSE(zyn::StateControlTemplate::Exists()) << "the last state control keeps the template";
  zyn::GetMarkupSelectorTests() = {};
  log.clear();
}

PlacedDefinitions& StateControlRig::Load(const std::vector<packer::StateControlDefinitionSource>& sources) {
  packer::ByteLayout layout;
  const uint32_t at = packer::AppendStateControlDefinitions(layout, sources);
  auto defs = std::make_unique<PlacedDefinitions>();
  defs->bytes = std::make_unique<LowPlacedLayout>(layout);
  // The section spans the whole layout from byte 0, since the definitions point at records
  // anywhere in it. The offset returned by the packer only marks the first definition; the others
  // follow it directly.
  defs->section = {defs->bytes->As<uint8_t>(0), static_cast<uint32_t>(defs->bytes->size())};
  defs->first = defs->bytes->As<zyn::StateControlDefinition>(at);
  for (size_t i = 0; i < sources.size(); ++i) {
    const char* why = nullptr;
    EXPECT_TRUE(zyn::CheckStateControlDefinition((*defs)[i], defs->section, &why)) << why;
  }
  // Held by pointer, so earlier references stay valid when a later Load grows the vector.
  placed_.push_back(std::move(defs));
  return *placed_.back();
}

zyn::StateControl& StateControlRig::Make(const PlacedDefinitions& defs, size_t index,
                                         const zyn::StateHandlerRecord* states,
                                         const zyn::OnSetHandlerRecord* onSets,
                                         const zyn::ConditionHandlerRecord* conditions) {
  auto sc = std::make_unique<zyn::StateControl>(owner, defs[index], defs.section);
  // The template's entries come first so that the lists below are laid over them.
  sc->CopyTemplateEntries();
  sc->LoadConditionHandlers(conditions != nullptr ? conditions : ScriptedConditionList());
  sc->LoadOnSetHandlers(onSets != nullptr ? onSets : RecordingOnSetList());
  sc->LoadStateHandlers(states != nullptr ? states : RecordingStateList());
  controls_.push_back(std::move(sc));
  return *controls_.back();
}

}  // namespace test
