#pragma once
// The streams the connection manager can open end points on, in registration order, and
// the lookup of the stream that takes a station URL. The connection-oriented streams (the
// PRUDP stream) answer which URLs they take.
//
//   Corvane::StreamTable table;
//   table.Register(&prudpStream);
//   Corvane::URLAcceptingStream* stream = table.FindStreamForURL(url);   // null: none takes it

#include <cstdint>
#include <vector>

#include "net/transport/streams/Stream.h"

namespace Corvane {

class StationURL;

/// A stream that end points are opened on by URL.
class URLAcceptingStream : public Stream {
 public:
  explicit URLAcceptingStream(uint32_t type) : Stream(type) {}
  /// Whether the stream reaches the URL (its scheme is the stream's).
  virtual bool AcceptsURL(const StationURL& url) const = 0;
  /// The scheme the stream's URLs carry.
  virtual const char16_t* GetSchemeName() const = 0;
};

class StreamTable {
 public:
  StreamTable() = default;
  virtual ~StreamTable() = default;
  StreamTable(const StreamTable&) = delete;
  StreamTable& operator=(const StreamTable&) = delete;

  /// Appends the stream (not owned); a stream already listed stays where it is.
  void Register(URLAcceptingStream* stream);
  /// False when the stream is not listed.
  bool Unregister(URLAcceptingStream* stream);
  /// The first stream, in registration order, that accepts the URL; null when none does.
  URLAcceptingStream* FindStreamForURL(const StationURL& url) const;
  size_t GetCount() const { return streams_.size(); }

 private:
  std::vector<URLAcceptingStream*> streams_;
};

}  // namespace Corvane
