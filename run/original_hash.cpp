#include "run/original_hash.h"

#include <algorithm>

namespace {

// Small files are hashed at once; the hash of a big one keeps this far ahead of the save,
// well within the cache the walk reads through.
constexpr std::size_t kHashAlongFrom = std::size_t(1) << 20;
constexpr std::size_t kLeadBytes = std::size_t(2) << 20;

}  // namespace

HashOfOriginal::HashOfOriginal(const FileBytes& bytes) : bytes_(bytes)
{
    if (bytes.size < kHashAlongFrom)
        hex_ = ContentHashHex(kRunHashKind, bytes.view());
    else
        hash_.emplace(kRunHashKind);
}

HashOfOriginal::HashOfOriginal(std::string copied) : hex_(std::move(copied)) {}

void HashOfOriginal::wrote(std::size_t bytes)
{
    if (!hash_)
        return;
    written_ += bytes;
    const std::size_t until = std::min(bytes_.size, written_ + kLeadBytes);
    if (until <= hashed_)
        return;
    hash_->add(bytes_.view().substr(hashed_, until - hashed_));
    hashed_ = until;
}

std::string HashOfOriginal::get()
{
    if (hash_) {
        hash_->add(bytes_.view().substr(hashed_));
        hashed_ = bytes_.size;
        hex_ = hash_->hex();
        hash_.reset();
    }
    return hex_;
}
