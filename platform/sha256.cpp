#include "platform/sha256.h"

#include <algorithm>
#include <memory>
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

Sha256::Sha256()
{
    const BCRYPT_ALG_HANDLE provider = Sha256Provider();
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (!provider || BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0) != 0)
        throw std::runtime_error("SHA-256 is not available");
    state_ = hash;
}

Sha256::~Sha256()
{
    if (state_)
        BCryptDestroyHash(static_cast<BCRYPT_HASH_HANDLE>(state_));
}

void Sha256::add(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ULONG piece = static_cast<ULONG>(std::min<std::size_t>(bytes.size(), 1u << 30));
        BCryptHashData(static_cast<BCRYPT_HASH_HANDLE>(state_),
                       reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), piece, 0);
        bytes.remove_prefix(piece);
    }
}

std::string Sha256::hex()
{
    unsigned char digest[32];
    BCryptFinishHash(static_cast<BCRYPT_HASH_HANDLE>(state_), digest, sizeof digest, 0);
    return HexOf(digest, sizeof digest);
}

std::string Sha256Hex(std::string_view bytes)
{
    Sha256 hash;
    hash.add(bytes);
    return hash.hex();
}

#else

namespace {

// Looking the algorithm up costs more than hashing a small file, and a run hashes every
// file it writes: it is looked up once, and a fetched algorithm may be shared by threads.
const EVP_MD* Sha256Algorithm()
{
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> algorithm(
        EVP_MD_fetch(nullptr, "SHA256", nullptr), &EVP_MD_free);
    return algorithm.get();
}

EVP_MD_CTX* Context(void* state) { return static_cast<EVP_MD_CTX*>(state); }

void Begin(EVP_MD_CTX* context)
{
    const EVP_MD* algorithm = Sha256Algorithm();
    if (!algorithm || !context || EVP_DigestInit_ex(context, algorithm, nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

std::string Finish(EVP_MD_CTX* context)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(context, digest, &size);
    return HexOf(digest, size);
}

}  // namespace

Sha256::Sha256() : state_(EVP_MD_CTX_new())
{
    try {
        Begin(Context(state_));
    } catch (...) {
        EVP_MD_CTX_free(Context(state_));
        throw;
    }
}

Sha256::~Sha256() { EVP_MD_CTX_free(Context(state_)); }

void Sha256::add(std::string_view bytes) { EVP_DigestUpdate(Context(state_), bytes.data(), bytes.size()); }

std::string Sha256::hex() { return Finish(Context(state_)); }

std::string Sha256Hex(std::string_view bytes)
{
    // A run hashes every file it writes, twice: each thread makes its context once.
    thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                                      &EVP_MD_CTX_free);
    Begin(context.get());
    EVP_DigestUpdate(context.get(), bytes.data(), bytes.size());
    return Finish(context.get());
}

#endif
