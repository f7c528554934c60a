#include "platform/sha256.h"

#include <algorithm>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
#include <openssl/evp.h>
#endif

namespace {

std::string HexOf(const unsigned char* digest, std::size_t size)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(2 * size, '0');
    for (std::size_t i = 0; i < size; ++i) {
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 15];
    }
    return hex;
}

}  // namespace

#ifdef _WIN32

struct Sha256::State {
    BCRYPT_HASH_HANDLE hash = nullptr;
};

namespace {

// Opening the provider costs more than hashing a small file, and a run hashes every
// file it writes: it is opened once and shared, as the system allows.
BCRYPT_ALG_HANDLE Sha256Provider()
{
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        return BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0) == 0 ? opened : nullptr;
    }();
    return provider;
}

}  // namespace

Sha256::Sha256() : state_(std::make_unique<State>())
{
    const BCRYPT_ALG_HANDLE provider = Sha256Provider();
    if (!provider || BCryptCreateHash(provider, &state_->hash, nullptr, 0, nullptr, 0, 0) != 0)
        throw std::runtime_error("SHA-256 is not available");
}

Sha256::~Sha256()
{
    if (state_->hash)
        BCryptDestroyHash(state_->hash);
}

void Sha256::add(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ULONG piece = static_cast<ULONG>(std::min<std::size_t>(bytes.size(), 1u << 30));
        BCryptHashData(state_->hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), piece, 0);
        bytes.remove_prefix(piece);
    }
}

std::string Sha256::hex()
{
    unsigned char digest[32];
    BCryptFinishHash(state_->hash, digest, sizeof digest, 0);
    return HexOf(digest, sizeof digest);
}

#else

struct Sha256::State {
    EVP_MD_CTX* context = nullptr;
};

namespace {

// Looking the algorithm up costs more than hashing a small file, and a run hashes every
// file it writes: it is looked up once, and a fetched algorithm may be shared by threads.
const EVP_MD* Sha256Algorithm()
{
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> algorithm(
        EVP_MD_fetch(nullptr, "SHA256", nullptr), &EVP_MD_free);
    return algorithm.get();
}

}  // namespace

Sha256::Sha256() : state_(std::make_unique<State>())
{
    const EVP_MD* algorithm = Sha256Algorithm();
    state_->context = EVP_MD_CTX_new();
    if (!algorithm || !state_->context || EVP_DigestInit_ex(state_->context, algorithm, nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

Sha256::~Sha256() { EVP_MD_CTX_free(state_->context); }

void Sha256::add(std::string_view bytes) { EVP_DigestUpdate(state_->context, bytes.data(), bytes.size()); }

std::string Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(state_->context, digest, &size);
    return HexOf(digest, size);
}

#endif

std::string Sha256Hex(std::string_view bytes)
{
    Sha256 hash;
    hash.add(bytes);
    return hash.hex();
}
