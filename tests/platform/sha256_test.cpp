/*
 * Compares SHA-256 digests with known values and checks that text added in pieces gives the same
 * digest as the whole.
 */
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Sha256Test, KnownDigestsWholeAndInPieces)
{
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string million(1000000, 'a');
    EXPECT_EQ(Sha256Hex(million), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    Sha256 pieces;
    // Pieces of 999 bytes straddle the 64-byte blocks; after 1001 full ones, substr cuts the last
    // to a single byte.
    for (std::size_t at = 0; at < million.size(); at += 999)
        pieces.add(std::string_view(million).substr(at, 999));
    EXPECT_EQ(pieces.hex(), Sha256Hex(million));
    EXPECT_EQ(Sha256Hex(std::string("\0\xFF", 2)), "06eb7d6a69ee19e5fbdf749018d3d2abfa04bcbd1365db312eb86dc7169389b8");
}

}  // namespace
