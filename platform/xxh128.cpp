#include "platform/xxh128.h"

// A build without the library (the Windows cross build) compiles xxHash's header alone,
// for the processor's baseline (SSE2). The library on x86 picks AVX2 or AVX-512 where the
// processor has them, which takes a third of the time.
#ifdef QUENBROOK_XXHASH_INLINE
#define XXH_INLINE_ALL
#include <xxhash.h>
#elif defined(__x86_64__) || defined(__i386__)
#include <xxh_x86dispatch.h>
#else
#include <xxhash.h>
#endif

#include <new>

namespace {

std::string HexOf(XXH128_hash_t hash)
{
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, hash);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(2 * sizeof canonical.digest, '0');
    for (std::size_t i = 0; i < sizeof canonical.digest; ++i) {
        hex[2 * i] = kDigits[canonical.digest[i] >> 4];
        hex[2 * i + 1] = kDigits[canonical.digest[i] & 15];
    }
    return hex;
}

XXH3_state_t* StateOf(void* state) { return static_cast<XXH3_state_t*>(state); }

}  // namespace

Xxh128::Xxh128()
{
    XXH3_state_t* state = XXH3_createState();
    if (state == nullptr)
        throw std::bad_alloc();
    XXH3_128bits_reset(state);
    state_ = state;
}

Xxh128::~Xxh128() { XXH3_freeState(StateOf(state_)); }

void Xxh128::add(std::string_view bytes) { XXH3_128bits_update(StateOf(state_), bytes.data(), bytes.size()); }

std::string Xxh128::hex() { return HexOf(XXH3_128bits_digest(StateOf(state_))); }

std::string Xxh128Hex(std::string_view bytes) { return HexOf(XXH3_128bits(bytes.data(), bytes.size())); }
