/*
 * Lists streams without duplicates; when several accept a URL, the one registered first wins. It
 * takes no lock and owns no stream, so a stream must be unregistered before it is destroyed.
 */
#include "net/transport/streams/StreamTable.h"

#include <algorithm>

namespace Corvane {

void StreamTable::Register(URLAcceptingStream* stream) {
  if (std::find(streams_.begin(), streams_.end(), stream) == streams_.end()) streams_.push_back(stream);
}

bool StreamTable::Unregister(URLAcceptingStream* stream) {
  const auto at = std::find(streams_.begin(), streams_.end(), stream);
  if (at == streams_.end()) return false;
  streams_.erase(at);
  return true;
}

URLAcceptingStream* StreamTable::FindStreamForURL(const StationURL& url) const {
  for (URLAcceptingStream* stream : streams_) {
    if (stream->AcceptsURL(url)) return stream;
  }
  return nullptr;
}

}  // namespace Corvane
