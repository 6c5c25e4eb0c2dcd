#pragma once
// Scripts' requests to an NPC's goal-driven AI: the ticket value that follows a request
// ("airequesthandle", the NPC's StatusTicket), the target value a request is about
// ("airequesttarget"), and the "goapaibase" natives 34 to 37 that start a request of each kind
// and answer its ticket.
//
//   zyn::InstallNativeDescriptor("NtAiRequestHandle", &zyn::NewHeapDescriptor<AiRequestHandleNativeType>);
//   zyn::InstallBuiltNatives("NtAiRequestHandle", AiRequestHandleNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

/// A request target's words: four words of target data (an instance handle in the first two,
/// or a position), a node word (a waypoint node: its unit in the low half, its index in the
/// high half), its kind and two words no native touches.
struct AiRequestTargetValue {
  static constexpr int32_t kNone = 0, kExplicit = 1, kNode = 2;
  uint32_t data[4] = {};
  uint32_t node = 0;
  int32_t kind = kNone;
  uint32_t spare[2] = {};
};
static_assert(sizeof(AiRequestTargetValue) == 32);

/// A fresh ticket: a new id, status 5 "Invalid", following no request.
class AiRequestHandleNativeType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
};

/// A fresh target: no data, node or kind; the two further words are left as they are.
class AiRequestTargetNativeType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
};

/// The ticket's natives: 0 cancels the request, 1 its status, 2 its status text.
std::span<const zyn::BuiltNative> AiRequestHandleNatives();
/// The target's natives: 0 takes explicit target data, 1 the waypoint node after a node.
std::span<const zyn::BuiltNative> AiRequestTargetNatives();
/// "goapaibase" natives 34 to 37.
std::span<const zyn::BuiltNative> GoapAiRequestNatives();
inline constexpr size_t kGoapAiRequestNativeCount = 4;
