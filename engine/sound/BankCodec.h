#pragma once
// The program's codec for sound banks (sound type 8): a 48-byte main header ("FSB4"), a
// block of sample headers, then the sample data. It describes each sample to the kit, reads
// PCM (8-bit made signed, big-endian banks swapped), decodes IMA ADPCM and MPEG samples, and
// shares the parsed headers of a hashed bank between readers that open it alike. Every frame
// it reads is as wide as the bank's widest sample: a narrower sample's other channels are
// silent (the kit keeps each sample's own channels).
//
//   zyn::RegisterBankCodec(zyn::GetSoundKit());     // start-up, once the kit exists
//   kit.CreateSound(bytes, mode, &info{.suggestedType = 8, ...}, &sound);
//
// Every count, size and offset of a bank is checked against what was read: a broken bank is
// refused with a result (19 short or out of the bank, 25 unsupported, 37 bad inclusion index,
// 79 too many channels, 82 bad header size, 84 old version), never read past.

#include <cstdint>

#include "platform/sound/KitCodec.h"
#include "platform/sound/SoundKit.h"

namespace zyn {

/// Main header layout and the bank mode flags the reader uses.
inline constexpr uint32_t kBankMainHeaderSize = 48;
inline constexpr uint32_t kBankOldMainHeaderSize = 24;  // below version 0x40000
inline constexpr uint32_t kBankLeastVersion = 0x30001;
inline constexpr uint32_t kBankCachedVersion = 0x40000;
inline constexpr uint32_t kBankModeRefused = 0x1;
inline constexpr uint32_t kBankModeBasicHeaders = 0x2;
inline constexpr uint32_t kBankModeBigEndian = 0x8;
inline constexpr uint32_t kBankModeNoSoftware = 0x10;
inline constexpr uint32_t kBankFullHeaderSize = 80;
inline constexpr uint32_t kBankBasicHeaderSize = 8;

/// Sample mode flags.
inline constexpr uint32_t kBankSampleLoopNormal = 0x2;
inline constexpr uint32_t kBankSampleLoopBidi = 0x4;
inline constexpr uint32_t kBankSample8Bit = 0x8;
inline constexpr uint32_t kBankSample16Bit = 0x10;
inline constexpr uint32_t kBankSampleMpeg = 0x200;
inline constexpr uint32_t kBankSampleAllMono = 0x400;
inline constexpr uint32_t kBankSampleAllStereo = 0x800;
inline constexpr uint32_t kBankSample3DA = 0x1000;
inline constexpr uint32_t kBankSampleSyncNoNames = 0x4000;
inline constexpr uint32_t kBankSample51 = 0x10000;
inline constexpr uint32_t kBankSample3DB = 0x100000;
inline constexpr uint32_t kBankSampleFloat = 0x200000;
inline constexpr uint32_t kBankSampleImaAdpcm = 0x400000;
inline constexpr uint32_t kBankSampleVag = 0x800000;
inline constexpr uint32_t kBankSampleXma = 0x1000000;
inline constexpr uint32_t kBankSampleGcAdpcm = 0x2000000;
inline constexpr uint32_t kBankSampleOther = 0x8000000;
inline constexpr uint32_t kBankSampleStereoInterleaved = 0x20000000;
inline constexpr uint32_t kBankSampleHasSync = 0x80000000;

/// The codec's description as registered with the kit.
const KitCodecDescription& BankCodecDescription();
/// Registers the codec with the kit.
void RegisterBankCodec(SoundKit& kit);
/// Parsed header blocks shared between readers now (for tests and the log).
uint32_t BankCacheEntryCount();

}  // namespace zyn
