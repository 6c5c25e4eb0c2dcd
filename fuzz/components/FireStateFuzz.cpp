// The game's fire over mutated flammable data: the data (a fire of three flame points) is
// written by the packer and patched from the input, checked against its section, and when it
// fits a brazier and a crate are given fires from it; then operations from the input run on
// them: fire events and network states of any number, heat, suppression, burning frames (which
// heat the neighbour and deal area damage), "evObjectBurn" with any number, saved control
// data of any size and the queries.
//
// Input: a patch count byte, patches of 3 bytes (a 16-bit offset into the written data and a
// byte to xor there), then operations of 1 + 8 bytes (an operation byte and its payload).

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "fuzz/LowBlock.h"
#include "game/components/ModifiableStateCore.h"
#include "game/components/fire/FireMessages.h"
#include "game/components/fire/GameFlammableState.h"
#include "tools/packer/objects/combat/FlammableDataWriter.h"

namespace {

constexpr size_t kPatch = 3;
constexpr size_t kOperation = 1 + 8;
constexpr uint32_t kMaxOperations = 64;

packer::ByteLayout WrittenFire() {
  packer::FlammableDataContents data;
  data.fire.initialFuel = 5.0f;
  data.fire.burnRate = 3.0f;
  data.fire.heatPerContact = 20.0f;
  data.fire.ignitionResistance = 1.0f;
  data.fire.resistanceRecovery = 2.0f;
  data.fire.areaDamageRate = 2.0f;
  data.fire.areaDamage = true;
  data.fire.threatens = true;
  data.fire.effectSegment = "flame";
  data.fire.flamePoints = {{-1, 7, 3.0f}, {0, 8, 2.0f}, {1, 0, 1.0f}};
  data.fire.navMode = zyn::kFireNavRepulsor;
  data.fire.threatOnIgnition = 1;
  data.fire.falloffPercent = 50;
  return [&] {
    packer::ByteLayout layout;
    packer::AppendFlammableData(layout, data);
    return layout;
  }();
}

void Operate(zyn::GameFlammableState& fire, zyn::Instance& owner, uint8_t op, const uint8_t* payload) {
  int32_t a = 0;
  int32_t b = 0;
  std::memcpy(&a, payload, sizeof a);
  std::memcpy(&b, payload + 4, sizeof b);
  float f = 0.0f;
  std::memcpy(&f, payload, sizeof f);
  switch (op % 10) {
    case 0: fire.HandleEvent(a, (b & 1) != 0); break;
    case 1: fire.ApplyNetworkState(a, b); break;
    case 2: {
      const zyn::Vector3 at = {f, 0.0f, 0.0f, 0.0f};
      fire.ReceiveHeat(f, (b & 1) != 0 ? &at : nullptr);
      break;
    }
    case 3: fire.SetSuppressed((a & 1) != 0); break;
    case 4: fire.Step(0, static_cast<uint8_t>(b)); break;
    case 5: fire.ApplyAreaBurnDamage(f); break;
    case 6: zyn::FlammableMessage(owner, zyn::kObjectBurnMessage, &a); break;
    case 7: fire.RestoreSaved(payload, static_cast<uint32_t>(b) % 12); break;
    case 8: zyn::FlammableObjectQuery(owner, static_cast<uint32_t>(a) % 200); break;
    default: fire.SetTimer(f); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    zyn::InitInstanceArray();
    zyn::ConstructInstanceComponentTables();
    zyn::InstallFlammableStates();
    return true;
  }();
  (void)ready;
  static const packer::ByteLayout written = WrittenFire();
  if (size < 1) return 0;
  const size_t patches = data[0];
  size_t at = 1;
  fuzz::LowBlock section(written.bytes.data(), written.bytes.size());
  written.FixUpPointers(section.get());
  for (size_t p = 0; p < patches && at + kPatch <= size; ++p, at += kPatch) {
    const uint16_t offset = static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
    if (offset < written.bytes.size()) section.get()[offset] ^= data[at + 2];
  }
  const auto* fireData = reinterpret_cast<const zyn::FlammableData*>(section.get());
  if (!zyn::FlammableDataFits(fireData, section.get(), written.bytes.size())) return 0;

  zyn::ConstructFlammableComponentArray();
  zyn::Instance* brazier = zyn::AllocateInstance();
  zyn::Instance* crate = zyn::AllocateInstance();
  crate->position = {2.0f, 0.0f, 0.0f, 0.0f};
  crate->flags |= zyn::Instance::kPlayerFlag;
  zyn::CreateObjectComponent(*brazier);
  zyn::CreateObjectComponent(*crate);
  zyn::CreateFlammableComponent(*brazier, fireData);
  zyn::CreateFlammableComponent(*crate, fireData);
  zyn::GameFlammableState* fires[2] = {zyn::FindGameFlammableState(brazier), zyn::FindGameFlammableState(crate)};
  zyn::Instance* owners[2] = {brazier, crate};
  uint32_t operations = 0;
  for (; at + kOperation <= size && operations < kMaxOperations; at += kOperation, ++operations) {
    const uint8_t op = data[at];
    const int which = (op >> 7) & 1;
    if (fires[which] != nullptr) Operate(*fires[which], *owners[which], op & 0x7F, data + at + 1);
  }
  zyn::TearDownFlammableComponentArray();
  zyn::FreeAllInstances();
  zyn::ConstructInstanceComponentTables();
  return 0;
}
