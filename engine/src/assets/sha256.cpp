/*
 * Computes SHA-256 digests as 64 lowercase hex characters. One shared routine pads and finishes
 * the message; it is handed the function that folds 64-byte blocks into the eight-word state, so
 * the portable and x86 paths differ in that step alone. Both block functions must leave identical
 * state for identical input. The choice between them is made at run time from CPUID, and the
 * normal entry point keeps it for the life of the process.
 */
#include "assets/sha256.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace engine {

namespace {

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// `n` must stay within 1 to 31: 0 would shift left by 32, which is undefined.
uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void compress(uint32_t state[8], const unsigned char block[64]) {
    uint32_t w[64];
    // Words are read big-endian whatever the host: bytes 61 62 63 80 give 0x61626380.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[i * 4]) << 24 | uint32_t(block[i * 4 + 1]) << 16 | uint32_t(block[i * 4 + 2]) << 8 |
               uint32_t(block[i * 4 + 3]);
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The shift runs from h back to a so that each line reads its neighbour's old value; e
        // takes d before d is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Added to the state the block started from, wrapping at 32 bits; this chains one block to the
    // next.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

void compressBlocksPortable(uint32_t state[8], const unsigned char* data, std::size_t blocks) {
    for (std::size_t i = 0; i < blocks; ++i) compress(state, data + i * 64);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SKY_SHA_INSTRUCTIONS 1

// The CPU's SHA instructions: some ten times the portable speed, which is
// most of what checking a font or the music against the manifest costs.
__attribute__((target("sha,sse4.1"))) void compressBlocksSha(uint32_t state[8], const unsigned char* data,
                                                             std::size_t blocks) {
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The instructions keep the state as ABEF and CDGH.
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
    // In memory order the lanes are now H G F E, and B A D C above, so the next two lines can join
    // halves into ABEF and CDGH.
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
    __m128i abef = _mm_alignr_epi8(abcd, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, abcd, 0xF0);
    for (std::size_t b = 0; b < blocks; ++b, data += 64) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i w[4];  // the schedule, four words at a time, reused in turn
        for (int g = 0; g < 16; ++g) {
            __m128i& words = w[g % 4];
            if (g < 4)
                words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + g * 16)), byteSwap);
            __m128i k = _mm_add_epi32(words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[g * 4])));
            // Two rounds, using the low two words of `k`. The result is the new ABEF, and the old
            // ABEF serves as the new CDGH, so the two names are swapped until the second call
            // below.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, k);
            if (g >= 3 && g < 15) {
                __m128i& next = w[(g + 1) % 4];
                // Completes the next four schedule words: at g = 3 it finishes words 16 to 19 in
                // w[0], begun by the msg1 step at g = 1. It needs w[(g + 3) % 4] unmodified, so it
                // must come before that step.
                next = _mm_sha256msg2_epu32(_mm_add_epi32(next, _mm_alignr_epi8(words, w[(g + 3) % 4], 4)), words);
            }
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(k, 0x0E));
            if (g >= 1 && g < 13) w[(g + 3) % 4] = _mm_sha256msg1_epu32(w[(g + 3) % 4], words);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}
#endif

using CompressBlocks = void (*)(uint32_t[8], const unsigned char*, std::size_t);

CompressBlocks fastestCompress() {
#ifdef SKY_SHA_INSTRUCTIONS
    // Asked of CPUID itself: clang 14's __builtin_cpu_supports knows no "sha".
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Must be evaluated before the next query, which overwrites the same registers. Both bits are
    // needed, as the block function mixes SHA and SSE4.1 instructions.
    const bool sse41 = __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_SSE4_1);
    const bool sha = __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_SHA);
    if (sse41 && sha) return compressBlocksSha;
#endif
    return compressBlocksPortable;
}

std::string digest(const void* data, std::size_t size, CompressBlocks compressBlocks) {
    uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t whole = size - size % 64;
    compressBlocks(state, bytes, whole / 64);
    // The tail, the 0x80 marker and the bit length fill one or two last blocks.
    unsigned char tail[128] = {};
    std::size_t rest = size - whole;
    // Skipped when nothing is left over, so empty input with a null pointer never reaches memcpy.
    if (rest) std::memcpy(tail, bytes + whole, rest);
    tail[rest] = 0x80;
    // The marker takes 1 byte and the length 8: 55 left-over bytes just fill 64, while 56 need a
    // second block.
    std::size_t tailSize = rest < 56 ? 64 : 128;
    uint64_t bits = static_cast<uint64_t>(size) * 8;
    // Big-endian, in the last eight bytes: a 3-byte message ends in 0x18, for 24 bits.
    for (int i = 0; i < 8; ++i) tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    compressBlocks(state, tail, tailSize / 64);
    static const char kHex[] = "0123456789abcdef";
    std::string out(64, '0');
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 8; ++k) out[i * 8 + k] = kHex[(state[i] >> (28 - 4 * k)) & 0xf];
    return out;
}

}  // namespace

std::string sha256Hex(const void* data, std::size_t size) {
    // Initialised on the first call, safely even from several threads, so CPUID is asked once
    // here.
    static const CompressBlocks compressBlocks = fastestCompress();
    return digest(data, size, compressBlocks);
}

bool sha256UsesCpuInstructions() { return fastestCompress() != compressBlocksPortable; }

std::string sha256HexPortable(const void* data, std::size_t size) { return digest(data, size, compressBlocksPortable); }

}  // namespace engine
