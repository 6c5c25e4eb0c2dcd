/*
 * Maps a gear kind number to a row of routines and separates a kind's own routines from the
 * family's. A row's position in the table is its kind number, so the order of the rows must match
 * the kind constants. The init, process and query accessors turn the family's own routine into
 * null, so a family routine that forwards to the result is not called back by itself. The message
 * accessor falls back to the default handler instead, so its result can be called without a null
 * check.
 */
#include "game/components/families/gear/GearKinds.h"

#include "game/components/families/gear/GearFamily.h"
#include "game/components/families/gear/GearGrapple.h"
#include "game/components/families/gear/GearMessages.h"
#include "game/components/families/gear/GrappleProcess.h"

namespace zyn {

namespace {

constexpr GearKindRow Plain(const char* name) {
  return {name, nullptr, &GearFamily::Process, &GearItem::DefaultMessage, &GearFamily::Query};
}

// Row 14 is named "VeyrJuice" here; the item-type table of the same rows once called it
// "ZorJuice". Names are read by no routine.
constexpr GearKindRow kGearKinds[kGearKindCount] = {
    Plain("Unknown"),
    {"Healthpack", nullptr, nullptr, &HealthpackGear::HandleMessage, nullptr},
    {"Grapple", &GrappleGear::Init, &GrappleProcess, &GrappleGear::HandleMessage, &GrappleGear::Query},
    {"Sticky Bomb", &GearDoNothing, &GearDoNothing, &GearItem::DefaultMessage, nullptr},
    {"Personal Light", &GearDoNothing, &PersonalLightGear::Process, &PersonalLightGear::HandleMessage, nullptr},
    Plain("PDA"),
    Plain("Lighter"),
    {"Torch", nullptr, &GearFamily::Process, &TorchGear::HandleMessage, &TrapGear::Query},
    {"Food", nullptr, &GearFamily::Process, &FoodGear::HandleMessage, &FoodGear::Query},
    Plain("GPS"),
    Plain("SurvivalInstinct"),
    Plain("AudioControl"),
    Plain("Wood"),
    Plain("Rope"),
    Plain("VeyrJuice"),
    Plain("Tar"),
    Plain("Sulphur"),
    Plain("Saltpeter"),
    Plain("Charcoal"),
    Plain("Gunpowder"),
    {"Beartrap", &GearFamily::Init, &GearFamily::Process, &BeartrapGear::HandleMessage, &TrapGear::Query},
    Plain("Bolos"),
    Plain("Powderpack"),
};

}  // namespace

// The kind is unsigned, so one test covers the whole range: 22 gives the last row, 23 and above
// give row 0.
const GearKindRow& GearKindOf(uint32_t kind) { return kGearKinds[kind < kGearKindCount ? kind : 0]; }

GearInitRoutine OwnInit(const GearKindRow& row) { return row.init != &GearFamily::Init ? row.init : nullptr; }

GearProcessRoutine OwnProcess(const GearKindRow& row) {
  return row.process != &GearFamily::Process ? row.process : nullptr;
}

GearQueryRoutine OwnQuery(const GearKindRow& row) { return row.query != &GearFamily::Query ? row.query : nullptr; }

GearMessageRoutine MessageRoutine(const GearKindRow& row) {
  return row.message != nullptr ? row.message : &GearItem::DefaultMessage;
}

// Being non-null, this is returned by OwnInit and OwnProcess as a kind's own routine, which a null
// column is not.
void GearDoNothing(Instance* /*instance*/, void* /*gameState*/) {}

}  // namespace zyn
