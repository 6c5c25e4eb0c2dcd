/*
 * Answers the aim code's queries from tables that a test fills beforehand. A lookup without an
 * entry gives false, null or a default value, so a test sets up only what its case needs. Live
 * hands out the handles that Resolve later looks up, and Kill ends that. Running a query element
 * also logs the ray and may use up a queued answer, so there the number and order of calls matter.
 */
#include "tests/game/player/aim/AimWorldFake.h"

#include <algorithm>

namespace test_player {

// The return value says whether there is an answer, and `out` holds it. A missing entry leaves
// `out` untouched, so callers can tell no answer from an answer of false.
bool AimWorldFake::ReadControl(zyn::Instance&, zyn::AimControl property, bool* out) {
  const auto found = controls.find(property);
  if (found == controls.end()) return false;
  *out = found->second;
  return true;
}

bool AimWorldFake::View(zyn::Instance&, zyn::AimView* out) {
  if (!hasView) return false;
  *out = view;
  return true;
}

const zyn::AimResult* AimWorldFake::RunElement(zyn::Instance&, int32_t element, const zyn::Vector3& start,
                                               const zyn::Vector3& direction, float length, bool forced) {
  // Logged before the lookup, so runs of an invalid element show up too.
  rays.push_back({element, start, direction, length, forced});
  const auto found = results.find(element);
  if (found == results.end()) return nullptr;
  // Queued answers go first, but only for an element that has an entry in `results`. With two
  // queued, the first two runs get those and the third gets the entry.
  if (queued.empty()) return &found->second;
  // Copied out because the erase destroys the queue's element. The returned pointer stays good
  // until the next queued run overwrites the copy.
  handedOut = queued.front();
  queued.erase(queued.begin());
  return &handedOut;
}

bool AimWorldFake::SelectedLoadout(zyn::Instance&, zyn::AimLoadoutEntry* out) {
  if (selectedLoadout < 0 || selectedLoadout >= static_cast<int32_t>(loadouts.size())) return false;
  *out = loadouts[selectedLoadout];
  return true;
}

int32_t AimWorldFake::FindLoadout(zyn::Instance& player, bool special) {
  // The lowest matching index wins.
  for (int32_t i = 0; i < static_cast<int32_t>(loadouts.size()); ++i)
    if (LoadoutMeets(player, i, special)) return i;
  return -1;
}

zyn::Instance* AimWorldFake::Resolve(zyn::InstanceHandle handle) {
  // A killed instance keeps its handle but is gone from `live`, so the search ends in null for it
  // as well.
  if (!handle.IsSet()) return nullptr;
  for (zyn::Instance* instance : live)
    if (instance->handle == handle) return instance;
  return nullptr;
}

bool AimWorldFake::TargetPoint(zyn::Instance&, zyn::Instance& target, zyn::Vector3* out) {
  *out = target.position;
  return true;
}

zyn::AimSensible AimWorldFake::Sensible(zyn::Instance& target) {
  const auto found = sensibles.find(&target);
  return found != sensibles.end() ? found->second : zyn::AimSensible{};
}

// `excluded` is written on each path, `out` only on success. An excluded NPC yields no attack even
// if one is set. The count comes first so that the lookup adds no entry.
bool AimWorldFake::CurrentAttack(zyn::Instance& npc, zyn::NpcAttack* out, bool* excluded) {
  const auto found = attacks.find(&npc);
  *excluded = excludedNpcs.count(&npc) != 0 && excludedNpcs[&npc];
  if (found == attacks.end() || *excluded) return false;
  *out = found->second;
  return true;
}

bool AimWorldFake::Warning(zyn::Instance& npc, zyn::Instance&, zyn::NpcWarning* out) {
  const auto found = warnings.find(&npc);
  if (found == warnings.end()) return false;
  *out = found->second;
  return true;
}

zyn::Vector3 AimWorldFake::Velocity(zyn::Instance& instance) {
  const auto found = velocities.find(&instance);
  return found != velocities.end() ? found->second : zyn::Vector3{};
}

void AimWorldFake::Live(zyn::Instance& instance, uint32_t uniqueId) {
  // The slot is the list's length plus one. After a Kill a slot can come up again: with slots 1
  // and 2 live, killing the first and adding a third gives slot 2 twice, and only `uniqueId` tells
  // the two apart.
  instance.handle = {static_cast<uint32_t>(live.size()) + 1, uniqueId};
  live.push_back(&instance);
}

void AimWorldFake::Kill(zyn::Instance& instance) {
  live.erase(std::remove(live.begin(), live.end(), &instance), live.end());
}

// Covers `events` in sending order; broadcasts and state events have logs of their own.
std::vector<std::string> AimWorldFake::EventNames() const {
  std::vector<std::string> names;
  for (const SentEvent& event : events) names.push_back(event.name);
  return names;
}

}  // namespace test_player
