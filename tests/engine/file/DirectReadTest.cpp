// Reads straight into a receiver's own memory: the native file system reads the requested
// range, and nothing past it, into the buffer a receiver offers, then offers each block where
// it already lies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/file/FileUserBufferReceiver.h"
#include "engine/file/MSFileSystem.h"
#include "tests/engine/file/FileTestSupport.h"

namespace zyn {
namespace {

using test::PatternBytes;
using test::RecordingReceiver;
using test::ScriptedSource;

// The scripted native file system with one patterned file, "x.bin".
struct DirectNative : test::ScriptedNative {
  DirectNative() { source->Add("x.bin", file); }
  const std::vector<uint8_t> file = PatternBytes(10000, 7);
};

TEST(DirectReadTest, AUserBufferIsReadIntoExactlyInChunkSteps) {
  struct Case {
    uint32_t offset, size, chunk;
    std::vector<uint32_t> reads;  // lengths, each at the buffer's next unread byte
  } cases[] = {
      {0, 5000, 2048, {2048, 2048, 904}},
      {1000, 3000, 0, {3000}},  // chunk 0: the default 1 MiB
      {9999, 1, 4096, {1}},
      {0, 0, 4096, {4096, 4096, 1808}},  // size 0: the whole file
  };
  for (const Case& c : cases) {
    DirectNative fs;
    const uint32_t size = c.size != 0 ? c.size : static_cast<uint32_t>(fs.file.size());
    // Exactly the range: a read past its end is a heap overflow the sanitizer reports.
    auto buffer = std::make_unique<uint8_t[]>(size);
    FileRequest* request = fs.native.RequestRead(new FileUserBufferReceiver(buffer.get()), "x.bin", c.offset);
    if (c.size != 0) request->SetSize(c.size);
    request->SetChunkSize(c.chunk);
    request->Submit(3);
    fs.native.WaitForRequest(request);
    EXPECT_EQ(request->GetState(), FileRequestState::Done);
    request->Release();
    ASSERT_EQ(fs.source->reads.size(), c.reads.size()) << c.offset << "+" << c.size;
    uint32_t done = 0;
    for (size_t i = 0; i < c.reads.size(); ++i) {
      EXPECT_EQ(fs.source->reads[i].count, c.reads[i]);
      EXPECT_EQ(fs.source->reads[i].position, c.offset + done);
      EXPECT_EQ(fs.source->reads[i].destination, buffer.get() + done);
      done += c.reads[i];
    }
    EXPECT_EQ(0, memcmp(buffer.get(), fs.file.data() + c.offset, size));
    EXPECT_EQ(fs.native.GetFreeCount(), kFileRequestPoolSize);
  }
}

TEST(DirectReadTest, BlocksAreOfferedInPlaceAndPartialTakesAndSkipsKeepTheStream) {
  DirectNative fs;
  fs.source->pollsPerRead = 2;  // blocks are offered while the next read runs
  RecordingReceiver receiver;
  receiver.OfferStreamBuffer(fs.file.size());
  // Half of the first block, then a skip of 100 past the rest of the second.
  receiver.script = {[](uint32_t count, bool*) { return count / 2; },
                     [](uint32_t count, bool*) { return count + 100; }};
  FileRequest* request = fs.native.RequestRead(&receiver, "x.bin", 0);
  request->SetChunkSize(4096);
  request->Submit(3);
  fs.native.WaitForRequest(request);
  request->Release();
  ASSERT_GE(receiver.calls.size(), 3u);
  for (const RecordingReceiver::Call& call : receiver.calls) EXPECT_TRUE(call.inPlace) << call.streamOffset;
  const auto& calls = receiver.calls;
  EXPECT_EQ(calls[1].streamOffset, calls[0].count / 2);
  EXPECT_EQ(calls[2].streamOffset, calls[1].streamOffset + calls[1].count + 100);
  EXPECT_EQ(receiver.done, 1);
  // Every byte outside the skipped 100 arrived where it belongs.
  const uint32_t skipStart = calls[1].streamOffset + calls[1].count;
  EXPECT_EQ(0, memcmp(receiver.bytes.data(), fs.file.data(), skipStart));
  const uint32_t resume = skipStart + 100;
  EXPECT_EQ(0, memcmp(receiver.bytes.data() + resume, fs.file.data() + resume, fs.file.size() - resume));
}

TEST(DirectReadTest, AReceiverWithMemoryOnlyAfterItsFirstBytesGetsTheRestInPlace) {
  struct Case {
    uint32_t chunk;
    int pollsPerRead;
    uint32_t firstTake;  // of the first block; the rest takes everything
  } cases[] = {
      {2048, 1, ~0u},  // the first block whole: from the second block on in place
      {2048, 3, ~0u},  // reads that take a while: the ring is still emptied before asking
      {4096, 1, 1000},  // part of the first block: its rest is offered before the next read
      {0, 1, ~0u},      // one read holds the whole file: nothing left to read in place
  };
  for (const Case& c : cases) {
    DirectNative fs;
    fs.source->pollsPerRead = c.pollsPerRead;
    RecordingReceiver receiver;
    receiver.OfferStreamBufferAfterFirstBytes(fs.file.size());
    receiver.script = {[&](uint32_t count, bool*) { return std::min(count, c.firstTake); }};
    FileRequest* request = fs.native.RequestRead(&receiver, "x.bin", 0);
    request->SetChunkSize(c.chunk);
    request->Submit(3);
    fs.native.WaitForRequest(request);
    EXPECT_EQ(request->GetState(), FileRequestState::Done);
    request->Release();
    EXPECT_EQ(receiver.bytes, fs.file) << c.chunk;
    EXPECT_EQ(receiver.done, 1);
    ASSERT_FALSE(receiver.calls.empty());
    EXPECT_FALSE(receiver.calls.front().inPlace);
    // Asked at the start and once more after the first bytes, never again.
    EXPECT_EQ(receiver.streamBufferAsks, c.chunk == 0 ? 1 : 2) << c.chunk;
    // Once a block lies in the receiver's memory, every later one does, in stream order.
    uint32_t next = 0;
    bool inPlaceSeen = false;
    for (const RecordingReceiver::Call& call : receiver.calls) {
      EXPECT_EQ(call.streamOffset, next);
      next += std::min(call.count, call.streamOffset == 0 ? c.firstTake : call.count);
      if (inPlaceSeen) {
        EXPECT_TRUE(call.inPlace) << call.streamOffset;
      }
      inPlaceSeen = inPlaceSeen || call.inPlace;
    }
    EXPECT_EQ(inPlaceSeen, c.chunk != 0) << c.chunk;
    // Reads after the switch land in the receiver's memory at their stream offsets.
    for (const ScriptedSource::Read& read : fs.source->reads) {
      const bool intoMemory = read.destination >= receiver.bytes.data() &&
                              read.destination < receiver.bytes.data() + receiver.bytes.size();
      if (intoMemory) {
        EXPECT_EQ(read.destination, receiver.bytes.data() + read.position);
      }
    }
    EXPECT_EQ(fs.native.GetFreeCount(), kFileRequestPoolSize);
  }
}

TEST(DirectReadTest, CancelLetsTheReadInFlightLandBeforeItReturns) {
  DirectNative fs;
  fs.source->landWhenFinished = true;
  fs.source->pollsPerRead = 3;
  std::vector<uint8_t> buffer(fs.file.size());
  FileRequest* request = fs.native.RequestRead(new FileUserBufferReceiver(buffer.data()), "x.bin", 0);
  request->Submit(3);
  fs.native.Update();  // the read is issued and still in flight
  ASSERT_EQ(fs.source->reads.size(), 1u);
  request->Cancel();
  // The caller may reuse or free the buffer now: nothing may write into it any more.
  std::fill(buffer.begin(), buffer.end(), 0xAA);
  fs.native.WaitForRequest(request);
  EXPECT_EQ(request->GetState(), FileRequestState::Cancelled);
  request->Release();
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAA), static_cast<long>(buffer.size()));
  EXPECT_EQ(fs.source->reads.size(), 1u);
  EXPECT_FALSE(fs.native.IsBusy());
}

TEST(DirectReadTest, BufferedDataOfADirectRequestIsInTheReceiversMemory) {
  DirectNative fs;
  RecordingReceiver receiver;
  receiver.OfferStreamBuffer(fs.file.size());
  bool accept = false;
  receiver.script.assign(1000, [&](uint32_t count, bool*) { return accept ? count : 0u; });
  FileRequest* request = fs.native.RequestRead(&receiver, "x.bin", 0);
  request->SetChunkSize(2048);
  request->Submit(3);
  while (fs.source->reads.size() < 5) fs.native.Update();
  uint32_t count = 0;
  const uint8_t* data = fs.native.GetBufferedData(request, &count);
  EXPECT_EQ(data, receiver.bytes.data());
  EXPECT_GE(count, 2048u);
  accept = true;
  fs.native.WaitForRequest(request);
  EXPECT_EQ(receiver.bytes, fs.file);
  request->Release();
}

}  // namespace
}  // namespace zyn
