/*
 * Computes Twofish in two stages. SetKey does the slow part once, expanding the key into 40
 * subkeys and four 256-entry tables; EncryptBlock and DecryptBlock then just read these, so a key
 * has to be set before either is used. The helpers below serve the first stage: bytes pass through
 * the fixed permutations, are mixed with key words and are spread over a word by the MDS matrix.
 * Words are little-endian whatever the host.
 */
#include "net/transport/ciphers/Twofish.h"

namespace Corvane {

namespace {

// The 4-bit tables the two fixed permutations q0 and q1 are built from.
constexpr uint8_t kQ0Tables[4][16] = {{0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
                                     {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
                                     {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
                                     {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA}};
constexpr uint8_t kQ1Tables[4][16] = {{0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
                                     {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
                                     {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
                                     {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA}};
// The field polynomials of the MDS matrix (x^8+x^6+x^5+x^3+1) and of the RS code
// (x^8+x^6+x^3+x^2+1).
constexpr uint32_t kMdsPolynomial = 0x169;
constexpr uint32_t kRsPolynomial = 0x14D;
constexpr uint8_t kMds[4][4] = {{0x01, 0xEF, 0x5B, 0x5B}, {0x5B, 0xEF, 0xEF, 0x01}, {0xEF, 0x5B, 0x01, 0xEF}, {0xEF, 0x01, 0xEF, 0x5B}};
constexpr uint8_t kRs[4][8] = {{0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
                               {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
                               {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
                               {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03}};
constexpr uint32_t kRho = 0x01010101u;
// Two subkeys a round after the eight whitening ones: 8 + 2 * 16 = 40, so this and kSubkeys have
// to change together.
constexpr int kRounds = 16;

// Rotates within four bits: 0x1 becomes 0x8 and 0xE becomes 0x7. The argument must be below 16.
uint8_t Ror4(uint8_t x) { return static_cast<uint8_t>(((x >> 1) | (x << 3)) & 0xF); }

// Mixes the two nibbles and looks them up, twice over; the halves trade places in the result. For
// x = 0 with the q0 tables: the first lookups give 8 and 0xE, mixing gives 6 and 0xF, and the last
// lookups give 9 (low) and 0xA (high), so 0xA9.
uint8_t Permute(const uint8_t tables[4][16], uint8_t x) {
  uint8_t a = x >> 4, b = x & 0xF;
  uint8_t a1 = a ^ b, b1 = static_cast<uint8_t>((a ^ Ror4(b) ^ (a << 3)) & 0xF);
  a = tables[0][a1];
  b = tables[1][b1];
  const uint8_t a2 = a ^ b, b2 = static_cast<uint8_t>((a ^ Ror4(b) ^ (a << 3)) & 0xF);
  return static_cast<uint8_t>(tables[3][b2] << 4 | tables[2][a2]);
}

struct Permutations {
  uint8_t q0[256];
  uint8_t q1[256];
  Permutations() {
    for (int x = 0; x < 256; ++x) {
      q0[x] = Permute(kQ0Tables, static_cast<uint8_t>(x));
      q1[x] = Permute(kQ1Tables, static_cast<uint8_t>(x));
    }
  }
};

const Permutations& Q() {
  // Built on the first call, and by one thread even if several arrive together, so no static
  // initialiser elsewhere can meet the tables unfilled.
  static const Permutations q;
  return q;
}

// Shift-and-XOR multiplication in GF(2^8). Reducing as soon as bit 8 appears keeps x within a
// byte: 0x80 times 2 under 0x169 is 0x100 ^ 0x169 = 0x69.
uint8_t Multiply(uint8_t a, uint8_t b, uint32_t polynomial) {
  uint32_t result = 0;
  uint32_t x = a;
  for (uint8_t y = b; y != 0; y >>= 1) {
    if (y & 1) result ^= x;
    x <<= 1;
    if (x & 0x100) x ^= polynomial;
  }
  return static_cast<uint8_t>(result);
}

// n must be 1 to 31: with 0 the other shift would be by 32, which is undefined. The calls here use
// 1, 8 and 9.
uint32_t Rol(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
uint32_t Ror(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
uint8_t Byte(uint32_t x, int i) { return static_cast<uint8_t>(x >> (8 * i)); }

// Assembled byte by byte, so neither alignment nor host byte order matters: 01 02 03 04 loads as
// 0x04030201.
uint32_t LoadWord(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void StoreWord(uint32_t x, uint8_t* p) {
  for (int i = 0; i < 4; ++i) p[i] = Byte(x, i);
}

// The column of the MDS matrix that byte `column` of a word is multiplied with.
uint32_t MdsColumn(int column, uint8_t y) {
  uint32_t z = 0;
  // Row r lands in byte r of the word: column 0 with y = 1 gives 0xEFEF5B01.
  for (int row = 0; row < 4; ++row) z |= uint32_t{Multiply(kMds[row][column], y, kMdsPolynomial)} << (8 * row);
  return z;
}

// The permutation chain of h for byte i of the word, through the key words l (k of them).
uint8_t Chain(int i, uint8_t y, const uint32_t* l, int k) {
  const Permutations& q = Q();
  // Longer keys enter the chain earlier: four key words start here, three at the next line, two at
  // the switch. The highest index is therefore always consumed first.
  if (k == 4) y = (i == 0 || i == 3 ? q.q1[y] : q.q0[y]) ^ Byte(l[3], i);
  if (k >= 3) y = (i == 0 || i == 1 ? q.q1[y] : q.q0[y]) ^ Byte(l[2], i);
  switch (i) {
    case 0: return q.q1[q.q0[q.q0[y] ^ Byte(l[1], 0)] ^ Byte(l[0], 0)];
    case 1: return q.q0[q.q0[q.q1[y] ^ Byte(l[1], 1)] ^ Byte(l[0], 1)];
    case 2: return q.q1[q.q1[q.q0[y] ^ Byte(l[1], 2)] ^ Byte(l[0], 2)];
    default: return q.q0[q.q1[q.q1[y] ^ Byte(l[1], 3)] ^ Byte(l[0], 3)];
  }
}

uint32_t H(uint32_t x, const uint32_t* l, int k) {
  uint32_t z = 0;
  // XORing the four column products completes the matrix-by-vector multiplication.
  for (int i = 0; i < 4; ++i) z ^= MdsColumn(i, Chain(i, Byte(x, i), l, k));
  return z;
}

}  // namespace

bool Twofish::SetKey(const uint8_t* key, size_t length) {
  // A refused length returns before anything is written, so an earlier key's schedule stays in
  // force.
  if (length != 16 && length != 24 && length != 32) return false;
  const int k = static_cast<int>(length / 8);
  uint32_t even[4] = {}, odd[4] = {}, sboxKeys[4] = {};
  for (int i = 0; i < k; ++i) {
    // Each 8-byte group of the key feeds three words: its first half an even word, its second half
    // an odd word, and all eight bytes, through the RS code, an S-box word.
    even[i] = LoadWord(key + 8 * i);
    odd[i] = LoadWord(key + 8 * i + 4);
    uint32_t s = 0;
    for (int row = 0; row < 4; ++row) {
      uint8_t sum = 0;
      for (int j = 0; j < 8; ++j) sum ^= Multiply(kRs[row][j], key[8 * i + j], kRsPolynomial);
      s |= uint32_t{sum} << (8 * row);
    }
    sboxKeys[k - 1 - i] = s;  // used last first
  }
  for (int i = 0; i < kSubkeys / 2; ++i) {
    // Multiplying by kRho repeats the index in all four bytes: i = 3 gives 0x06060606 here and
    // 0x07070707 for b. Indices stay below 40, so no byte carries into the next.
    const uint32_t a = H(2 * i * kRho, even, k);
    const uint32_t b = Rol(H((2 * i + 1) * kRho, odd, k), 8);
    // The sums wrap modulo 2^32 by design, as do those in the rounds.
    subkeys_[2 * i] = a + b;
    subkeys_[2 * i + 1] = Rol(a + 2 * b, 9);
  }
  for (int column = 0; column < 4; ++column) {
    // Tabulating the whole chain with its MDS product reduces g to four lookups and three XORs per
    // word.
    for (int x = 0; x < 256; ++x) sbox_[column][x] = MdsColumn(column, Chain(column, static_cast<uint8_t>(x), sboxKeys, k));
  }
  return true;
}

uint32_t Twofish::G(uint32_t x) const {
  return sbox_[0][Byte(x, 0)] ^ sbox_[1][Byte(x, 1)] ^ sbox_[2][Byte(x, 2)] ^ sbox_[3][Byte(x, 3)];
}

void Twofish::EncryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const {
  uint32_t r[4];
  // The whole input is read before any output is written, so in and out may be the same block.
  // Subkeys 0 to 3 whiten the input, 4 to 7 the output.
  for (int i = 0; i < 4; ++i) r[i] = LoadWord(in + 4 * i) ^ subkeys_[i];
  for (int round = 0; round < kRounds; ++round) {
    const uint32_t t0 = G(r[0]);
    const uint32_t t1 = G(Rol(r[1], 8));
    const uint32_t f0 = t0 + t1 + subkeys_[2 * round + 8];
    const uint32_t f1 = t0 + 2 * t1 + subkeys_[2 * round + 9];
    const uint32_t r2 = Ror(r[2] ^ f0, 1);
    const uint32_t r3 = Rol(r[3], 1) ^ f1;
    // The halves swap: the words that drove this round unchanged become the targets of the next.
    r[2] = r[0];
    r[3] = r[1];
    r[0] = r2;
    r[1] = r3;
  }
  // The index shift by two cancels the swap of the last round: output word 0 comes from r[2].
  for (int i = 0; i < 4; ++i) StoreWord(r[(i + 2) % 4] ^ subkeys_[i + 4], out + 4 * i);
}

void Twofish::DecryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const {
  uint32_t r[4];
  for (int i = 0; i < 4; ++i) r[(i + 2) % 4] = LoadWord(in + 4 * i) ^ subkeys_[i + 4];
  // Rounds run backwards, so the first one takes subkeys 38 and 39. G needs no inverse, because
  // the words it is fed passed through the round unaltered and yield the same f0 and f1 again.
  for (int round = kRounds - 1; round >= 0; --round) {
    // Undo the swap, then the round.
    const uint32_t r2 = r[0], r3 = r[1];
    r[0] = r[2];
    r[1] = r[3];
    const uint32_t t0 = G(r[0]);
    const uint32_t t1 = G(Rol(r[1], 8));
    const uint32_t f0 = t0 + t1 + subkeys_[2 * round + 8];
    const uint32_t f1 = t0 + 2 * t1 + subkeys_[2 * round + 9];
    // Each rotation and XOR is undone in the opposite order to EncryptBlock: r[2] was rotated
    // after its XOR, r[3] before it.
    r[2] = Rol(r2, 1) ^ f0;
    r[3] = Ror(r3 ^ f1, 1);
  }
  for (int i = 0; i < 4; ++i) StoreWord(r[i] ^ subkeys_[i], out + 4 * i);
}

}  // namespace Corvane
