#pragma once

#include <string>
#include <string_view>

// XXH3's 128-bit hash of bytes given in pieces, by xxHash (Debian's libxxhash). About ten
// times cheaper than SHA-256: it tells whether bytes are still the ones hashed before, with
// a chance of a false match of 2^-128, but it is no defence against bytes made to match.
class Xxh128 {
public:
    Xxh128();
    ~Xxh128();
    Xxh128(const Xxh128&) = delete;
    Xxh128& operator=(const Xxh128&) = delete;

    void add(std::string_view bytes);
    // The digest in lower-case hex, high half first (xxHash's canonical form); the object
    // takes no more bytes after it.
    std::string hex();

private:
    void* state_ = nullptr;  // the library's XXH3_state_t
};

std::string Xxh128Hex(std::string_view bytes);
