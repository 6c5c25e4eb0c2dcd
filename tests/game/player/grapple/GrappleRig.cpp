/*
 * Puts a grapple in the hero's hands by swapping her query and message handlers for free functions
 * that answer from one GrappleRig. Those functions get no pointer to the rig, so they read it
 * through g_rig, which the constructor sets and the destructor clears; a second rig built while
 * one is alive would take over the first one's answers. Tests write the weapon state, rope and
 * bodies as plain fields, then run a handler through the small callers, which build the record it
 * takes.
 */
#include "tests/game/player/grapple/GrappleRig.h"

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/components/families/gear/GearKinds.h"
#include "game/components/families/gear/GearGrapple.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/StateControl.h"

namespace test_grapple {

namespace {

constexpr uint32_t kQueryGrappleItem = 385;
constexpr uint32_t kQueryAttached = 392;
constexpr uint32_t kItemId = 8101;

GrappleRig* g_rig = nullptr;

uintptr_t HeroQuery(zyn::Instance*, uint32_t id) {
  return id == kQueryGrappleItem && g_rig->held ? reinterpret_cast<uintptr_t>(g_rig->item) : 0;
}
uintptr_t ItemQuery(zyn::Instance*, uint32_t id) {
  if (id == zyn::kGrappleQueryRope) return g_rig->ropeAnswered ? reinterpret_cast<uintptr_t>(&g_rig->rope) : 0;
  if (id == kQueryAttached) return reinterpret_cast<uintptr_t>(g_rig->attached);
  return 0;
}
void Record(zyn::Instance* to, uint32_t id, const void*) { g_rig->messages.push_back({to, id}); }

// The walk ends at the record with id 0, so entry 0 is never found, and of several records with
// the same id the first one wins.
template <class Record, class Handler>
Handler FirstBound(const Record* list, int32_t entry, Handler Record::*field) {
  for (const Record* r = list; r->id != 0; ++r)
    if (r->id == entry) return r->*field;
  return nullptr;
}

}  // namespace

GrappleRig::GrappleRig(const test_activities::Tuning& tuning) : rig(tuning), userBody(), rappelBody(), anchorBody() {
  g_rig = this;
  item = &rig.p.rig.world.Add(kItemId, &Record, &ItemQuery);
  gear_ = new zyn::GearItemState();
  gear_->kind = zyn::kGearGrapple;
  state = new zyn::GrappleItemState();
  gear_->kindExtra = state;
  zyn::GetOrCreateUserDataComponent(*item).Push(gear_);
  zyn::ObjectComponent* hero = zyn::GetObjectComponent(rig.hero);
  // The whole handler set is saved before two of its members are replaced, since the destructor
  // puts it back in one piece.
  savedHero_ = hero->handlers;
  hero->handlers.query = &HeroQuery;
  hero->handlers.message = &Record;
}

GrappleRig::~GrappleRig() {
  // Goes first, so that the hero no longer calls the functions above once g_rig is null.
  zyn::GetObjectComponent(rig.hero)->handlers = savedHero_;
  gear_->kindExtra = nullptr;  // the rig's record, not the gear's to free
  delete state;
  g_rig = nullptr;
}

// The rope points at this rig's own member, so a second call moves the same body and leaves its
// velocity alone.
void GrappleRig::AddUserBody(const zyn::Vector3& at) {
  userBody.position = at;
  rope.userBody = &userBody;
}

void GrappleRig::AddRappelBody(const zyn::Vector3& at) {
  rappelBody.position = at;
  rope.rappelBody = &rappelBody;
}

void GrappleRig::AddAnchorBody(const zyn::Vector3& at) {
  anchorBody.position = at;
  rope.anchorBody = &anchorBody;
}

// The new stamp puts a value left in cache_ by an earlier call out of date; HoldsAgain keeps the
// stamp to ask within the same tick.
bool GrappleRig::Holds(zyn::ConditionHandler handler, int16_t test, bool negate) {
  ++rig.sc->checkStamp;
  return HoldsAgain(handler, test, negate);
}

bool GrappleRig::HoldsAgain(zyn::ConditionHandler handler, int16_t test, bool negate) {
  zyn::StateControlCondition cond = {};
  // Widened without its sign: a test of -1 arrives as 65535, whereas AtLeast passes all 32 bits.
  cond.operand = static_cast<uint16_t>(test);
  cond.flags = negate ? zyn::StateControlCondition::kNegate : 0;
  return handler(rig.sc, &cache_, &cond);
}

bool GrappleRig::AtLeast(zyn::ConditionHandler handler, int32_t operand) {
  ++rig.sc->checkStamp;
  zyn::StateControlCondition cond = {};
  cond.operand = static_cast<uint32_t>(operand);
  return handler(rig.sc, &cache_, &cond);
}

void GrappleRig::Set(zyn::OnSetHandler handler, bool on, uint16_t type) {
  zyn::StateControlValue value = {};
  value.type = type;
  value.payload = on ? 1 : 0;
  handler(rig.sc, &value);
}

zyn::GrappleActivityState& GrappleRig::Scratch() { return *zyn::GetGrappleState(rig.sc); }

std::vector<const zyn::Instance*> GrappleRig::Receivers(uint32_t id) const {
  std::vector<const zyn::Instance*> out;
  for (const Message& m : messages)
    if (m.second == id) out.push_back(m.first);
  return out;
}

zyn::ConditionHandler BoundCondition(uint32_t set, int32_t entry) {
  return FirstBound(zyn::PlayerHandlerLists(set).conditions, entry, &zyn::ConditionHandlerRecord::condition);
}

zyn::OnSetHandler BoundOnSet(uint32_t set, int32_t entry) {
  return FirstBound(zyn::PlayerHandlerLists(set).onSets, entry, &zyn::OnSetHandlerRecord::onSet);
}

}  // namespace test_grapple
