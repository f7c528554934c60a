#include "records/content_hash.h"

#include <algorithm>

ContentHash::ContentHash(ContentHashKind kind)
{
    if (kind == ContentHashKind::Sha256)
        sha256_.emplace();
    else
        xxh128_.emplace();
}

void ContentHash::add(std::string_view bytes)
{
    if (sha256_)
        sha256_->add(bytes);
    else
        xxh128_->add(bytes);
}

std::string ContentHash::hex() { return sha256_ ? sha256_->hex() : xxh128_->hex(); }

std::string ContentHashHex(ContentHashKind kind, std::string_view bytes)
{
    return kind == ContentHashKind::Sha256 ? Sha256Hex(bytes) : Xxh128Hex(bytes);
}

bool IsContentDigest(ContentHashKind kind, const std::string& text)
{
    const std::size_t length = kind == ContentHashKind::Sha256 ? 64 : 32;
    return text.size() == length &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

const char* ContentHashName(ContentHashKind kind) { return kind == ContentHashKind::Sha256 ? "SHA-256" : "XXH3-128"; }
