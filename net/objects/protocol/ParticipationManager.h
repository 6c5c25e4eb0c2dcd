#pragma once
// The stations that a session's master has told joiners about: per participant, the end
// point it asked on and its station URLs. A joiner receives the list and is then added.
//
//   participants.Write(answer);                    // uint32 count, each one's URL list
//   participants.AddParticipant(endPoint, request);  // reads the asker's URL list
//   participants.RemoveParticipant(endPoint);      // its end point went away

#include <cstdint>
#include <vector>

#include "net/objects/protocol/ObjDupMessages.h"

namespace Corvane {

class EndPoint;

class ParticipationManager {
 public:
  struct Participant {
    EndPoint* endPoint;
    URLTexts urls;
  };

  /// Reads a URL list from the stream and appends the participant; false (nothing added)
  /// when the list cannot be read.
  bool AddParticipant(EndPoint* endPoint, ByteStream& in);
  /// True when a participant of the end point was removed.
  bool RemoveParticipant(EndPoint* endPoint);
  /// The count, then each participant's URL list.
  void Write(ByteStream& out) const;
  const std::vector<Participant>& GetParticipants() const { return participants_; }

 private:
  std::vector<Participant> participants_;
};

}  // namespace Corvane
