// Placed ropes: the family record, the placement's tuning and a saved state, any bytes each,
// through their readers and into a placed rope: birth, the saved state kept, frames that make
// and step the rope and box its markup, the end releases, relocation, damage, enable and
// disable, the saved-state query, teardown.
// The family record's sound word is cleared (loaded data's pointer); an attached end may hang
// on the placement with intro id 777 (a live instance without a body). Nothing may be left in
// the world afterwards.
//
// Input: a flag byte (bit 0: with tuning), the 52-byte family record, the 136-byte tuning, a
// saved-state size byte and that many bytes, then frames of 1 + 12 bytes (an operation byte,
// then a marker point or markup size).
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/components/RopeObject.h"
#include "game/physics/families/ropes/HangingRopeFamily.h"
#include "game/physics/families/ropes/HangingRopeParts.h"

namespace {

constexpr size_t kFamily = sizeof(zyn::HangingRopeFamilyData);
constexpr size_t kTuning = sizeof(zyn::HangingRopeTuning);
constexpr size_t kHead = 1 + kFamily + kTuning + 1;
constexpr size_t kFrame = 1 + 3 * sizeof(float);
constexpr uint32_t kMaxFrames = 40;
constexpr uint32_t kPostIntro = 777;

class FuzzRopeParts final : public zyn::HangingRopeParts {
 public:
  std::span<const std::byte> FamilyRecord(zyn::Instance&) override { return family; }
  std::span<const std::byte> Tuning(zyn::Instance&) override { return tuning; }
  void* RegisterMarkup(zyn::Instance&) override {
    ++markups;
    return &token;
  }
  void RemoveMarkup(void* markup) override {
    if (markup != &token || markups == 0) __builtin_trap();
    --markups;
  }
  zyn::Vector3 MarkupSize(void*) override { return size; }
  void MoveMarkup(void*, const zyn::Vector3&, const zyn::Vector3&) override {}
  zyn::Instance* ChooseAttachInstance(zyn::Instance& found) override { return &found; }
  zyn::RememberedBodyPose PoseForSetup(zyn::Instance&) override { return {}; }
  void RestorePose(zyn::Instance&, const zyn::RememberedBodyPose&) override {}
  bool FindMarker(zyn::Instance&, uint16_t id, zyn::Vector3* point) override {
    *point = size;
    return (id & 1) != 0;
  }

  std::span<const std::byte> family;
  std::span<const std::byte> tuning;
  int token = 0;
  int markups = 0;
  zyn::Vector3 size{};
};

struct RopeFuzzWorld {
  RopeFuzzWorld() {
    zyn::HangingRopePartsSlot().Install(parts);
    rope = world.NewInstance(950, zyn::Vector3{0.0f, 0.0f, 100.0f, 0.0f}, false);
    post = world.NewInstance(kPostIntro, zyn::Vector3{10.0f, 0.0f, 200.0f, 0.0f}, false);
    zyn::ObjectComponent* object = zyn::CreateObjectComponent(*rope);
    object->handlers.message = &zyn::UberMessageHandler;
    object->handlers.query = &zyn::HangingRopeFamily::Query;
  }
  fuzz::ComponentWorld world;
  FuzzRopeParts parts;
  zyn::Instance* rope;
  zyn::Instance* post;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static RopeFuzzWorld fuzz;
  if (size < kHead) return 0;
  std::vector<uint8_t> family(data + 1, data + 1 + kFamily);
  std::memset(family.data() + offsetof(zyn::HangingRopeFamilyData, sound), 0, sizeof(uint32_t));
  fuzz.parts.family = std::as_bytes(std::span(family));
  // Short tunings too: the reader must refuse them.
  const size_t tuningBytes = (data[0] & 1) != 0 ? kTuning - (data[0] >> 1) % 3 : 0;
  fuzz.parts.tuning = std::as_bytes(std::span(data + 1 + kFamily, tuningBytes));
  size_t at = 1 + kFamily + kTuning;
  const size_t savedBytes = data[at++];
  const uint8_t* saved = data + at;
  const size_t savedAvailable = size - at < savedBytes ? size - at : savedBytes;
  at += savedAvailable;

  zyn::ObjectComponent* object = zyn::GetObjectComponent(fuzz.rope);
  object->stateFlags &= ~zyn::ObjectComponent::kBeingRemoved;
  zyn::HangingRopeFamily::Init(fuzz.rope, nullptr);
  auto* state = dynamic_cast<zyn::HangingRopeState*>(fuzz.rope->userData->head);
  if (state == nullptr) __builtin_trap();
  const bool kept = zyn::HangingRopeFamily::KeepSavedState(*state, saved, static_cast<uint32_t>(savedAvailable));
  if (kept != (savedAvailable == sizeof(zyn::HangingRopeSave))) __builtin_trap();
  uint32_t frames = 0;
  for (; at + kFrame <= size && frames < kMaxFrames; at += kFrame, ++frames) {
    std::memcpy(&fuzz.parts.size, data + at + 1, 3 * sizeof(float));
    switch (data[at] % 8) {
      case 0:
      case 1: {
        const bool made = state->rope != nullptr;
        zyn::HangingRopeFamily::Process(fuzz.rope, nullptr);
        // A rope too short to grab loses its markup when it is made (later changes of length,
        // a released end, keep it).
        if (!made && state->rope != nullptr && state->rope->ropeLength < zyn::kShortestGrabbedRope &&
            state->markup != nullptr)
          __builtin_trap();
        break;
      }
      case 2: zyn::Instance::SendMessage(fuzz.rope, zyn::MakeEventId("evRopeDisconnectAnchor1"), nullptr); break;
      case 3: zyn::Instance::SendMessage(fuzz.rope, zyn::MakeEventId("evRopeDisconnectAnchor2"), nullptr); break;
      case 5: zyn::Instance::SendMessage(fuzz.rope, zyn::MakeEventId("evControlRelocateLocal"), &fuzz.parts.size); break;
      case 6: {
        // A whole damage record, its first bytes from the input.
        zyn::DamageMessage damage{};
        std::memcpy(&damage, data + at, kFrame);
        zyn::Instance::SendMessage(fuzz.rope, zyn::MakeEventId("evTakeDamage"), &damage);
        break;
      }
      case 7:
        zyn::Instance::SendMessage(fuzz.rope, zyn::MakeEventId(data[at] & 8 ? "evObjectDisable" : "evObjectEnable"), nullptr);
        zyn::Instance::SendMessage(
            fuzz.rope, zyn::MakeEventId(data[at] & 16 ? "evObjectTargetingDisable" : "evObjectTargetingEnable"), nullptr);
        break;
      default:
        zyn::Instance::Query(fuzz.rope, zyn::kQueryRopeSavedState);
        zyn::HangingRopeFamily::MarkerPoint(*fuzz.post, data[at]);
        break;
    }
  }
  object->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  zyn::HangingRopeFamily::Init(fuzz.rope, nullptr);
  if (fuzz.parts.markups != 0 || state->rope != nullptr) __builtin_trap();
  zyn::DestroyUserDataComponent(*fuzz.rope);
  fuzz.world.Finish();
  return 0;
}
