#include "run/original_hash.h"

#include "records/content_hash.h"

#include <algorithm>

HashOfOriginal::HashOfOriginal(const FileBytes& bytes, const WalkHost& host) : bytes_(bytes)
{
    constexpr std::size_t kOwnThreadFrom = std::size_t(1) << 20;
    if (bytes.size < kOwnThreadFrom) {
        hash_ = ContentHashHex(kRunHashKind, bytes.view());
        return;
    }
    later_ = std::async(std::launch::async, [bytes, &host]() -> std::optional<std::string> {
                 constexpr std::size_t kPiece = std::size_t(4) << 20;
                 ContentHash hash(kRunHashKind);
                 for (std::string_view rest = bytes.view(); !rest.empty();
                      rest.remove_prefix(std::min(rest.size(), kPiece))) {
                     if (host.StopRequested())
                         return std::nullopt;
                     const std::string_view piece = rest.substr(0, kPiece);
                     hash.add(piece);
                     // The walk maps again what it still reads; the rest need not stay.
                     if (bytes.forgetPages != nullptr)
                         bytes.forgetPages(piece.data(), piece.size());
                 }
                 return hash.hex();
             }).share();
}

HashOfOriginal::HashOfOriginal(std::string copied) : hash_(std::move(copied)) {}

std::string HashOfOriginal::get() const
{
    if (!later_.valid())
        return hash_;
    const std::optional<std::string> hash = later_.get();
    return hash ? *hash : ContentHashHex(kRunHashKind, bytes_.view());
}
