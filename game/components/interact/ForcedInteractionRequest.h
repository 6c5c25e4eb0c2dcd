#pragma once
// The payload of the events that force an interaction on a character and end it: the object
// to interact with and the name of its interaction profile. Either may be null; the
// character's state control refuses such a request.
//
//   const zyn::ForcedInteractionRequest request{door, "open"};
//   events->Send(zyn::EventManager::MakeEventId("ForceInteractStart"), hero, sizeof request, &request, 0);

namespace zyn {

class Instance;

struct ForcedInteractionRequest {
  Instance* instance = nullptr;
  const char* profile = nullptr;
};

}  // namespace zyn
