// Fragment command lists and event tracks as object data brings them, with their event and
// sound records, and the animation callback's commands: any bytes are walked, filtered and dispatched without reading past the list
// or the record they were given. Input: 1 byte choosing the event type, sub-type and window,
// then the list; the same bytes are also read as a track.
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/instance/events/EventTracks.h"
#include "engine/instance/events/FragmentCommands.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zyn::Instance* instance = []() {
    zyn::InitInstanceArray();
    zyn::ConstructInstanceComponentTables();
    zyn::Instance* made = zyn::AllocateInstance();
    zyn::CreateObjectComponent(*made);
    return made;
  }();
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  // A copy of exactly the given bytes, aligned as loaded data is: a read past them is caught.
  const auto length = static_cast<uint32_t>(size - 1);
  const std::unique_ptr<uint8_t[]> copy(new uint8_t[length > 0 ? length : 1]);
  std::memcpy(copy.get(), data + 1, length);
  const uint8_t* bytes = copy.get();
  const zyn::FragmentCommandList list = {bytes, length};
  const uint32_t eventType = choice & 0x1F;
  const uint32_t subType = choice >> 5;
  zyn::RunFragmentCommands(*instance, nullptr, eventType, subType, nullptr, &list);
  zyn::FragmentEffectContext context;
  zyn::RunFragmentCommandsInFrameWindow(*instance, nullptr, 0, list, subType, eventType, 0, choice, context);
  zyn::RunFragmentCommandsAt(list, *instance, eventType, nullptr);
  zyn::AnimationFragmentRecord record;
  record.word = choice & 0x3;  // any surface
  record.command = bytes;
  record.commandBytes = length;
  zyn::RunAnimationFragmentCommand(zyn::kAnimationFragmentEvent, *instance, record);
  const zyn::EventTrack track = {bytes, length};
  zyn::RunTrackEventsForIntros(0, choice, 0, track);
  zyn::RunAnimationTrackEvents(-1, -1, track, 0, 0, (choice & 1) != 0, choice & 0x0C00, nullptr);
  return 0;
}
