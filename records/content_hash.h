#pragma once

#include "platform/sha256.h"
#include "platform/xxh128.h"

#include <optional>
#include <string>
#include <string_view>

// Which hash a record's digests of file content are. Records written before the kind was
// named hold SHA-256 digests; a run now takes XXH3-128, which is cheap enough to take of
// every byte a run writes: undo asks only whether a file is still the one the run wrote,
// and the record itself, like anything its writer can write, is no defence against forgery.
enum class ContentHashKind { Sha256, Xxh128 };
inline constexpr ContentHashKind kRunHashKind = ContentHashKind::Xxh128;

// The hash of bytes given in pieces, of the kind asked for.
class ContentHash {
public:
    explicit ContentHash(ContentHashKind kind);
    void add(std::string_view bytes);
    // Lower-case hex; the object takes no more bytes after it.
    std::string hex();

private:
    std::optional<Sha256> sha256_;
    std::optional<Xxh128> xxh128_;
};

std::string ContentHashHex(ContentHashKind kind, std::string_view bytes);
// Whether text is a digest of that kind, as a run writes it: lower-case hex of its length.
bool IsContentDigest(ContentHashKind kind, const std::string& text);
// "SHA-256", "XXH3-128".
const char* ContentHashName(ContentHashKind kind);
