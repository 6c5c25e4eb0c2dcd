/*
 * Keeps participants in the order they were added, finds them by end point pointer, and writes
 * them as a counted list of counted URL lists.
 */
#include "net/objects/protocol/ParticipationManager.h"

#include <algorithm>
#include <utility>

namespace Corvane {

bool ParticipationManager::AddParticipant(EndPoint* endPoint, ByteStream& in) {
  URLTexts urls;
  // Read into a local first, so a list that fails midway leaves participants_ untouched.
  if (!ReadURLList(in, urls)) return false;
  participants_.push_back({endPoint, std::move(urls)});
  return true;
}

bool ParticipationManager::RemoveParticipant(EndPoint* endPoint) {
  const auto found = std::find_if(participants_.begin(), participants_.end(),
                                  [endPoint](const Participant& p) { return p.endPoint == endPoint; });
  if (found == participants_.end()) return false;
  // Only the first match goes; an end point added twice keeps its later entry.
  participants_.erase(found);
  return true;
}

void ParticipationManager::Write(ByteStream& out) const {
  // Two participants with one and two URLs give 2, 1, url, 2, url, url.
  out.AppendValue<uint32_t>(static_cast<uint32_t>(participants_.size()));
  for (const Participant& participant : participants_) {
    out.AppendValue<uint32_t>(static_cast<uint32_t>(participant.urls.size()));
    for (const String& url : participant.urls) AppendWireString(out, url);
  }
}

}  // namespace Corvane
