#pragma once

#include <string>
#include <string_view>

// SHA-256 of bytes given in pieces, by the system's maintained library (OpenSSL's
// libcrypto; the system's CNG on Windows).
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(std::string_view bytes);
    // The digest in lower-case hex; the object takes no more bytes after it.
    std::string hex();

private:
    // The library's own state: an EVP_MD_CTX, or a CNG hash handle on Windows.
    void* state_ = nullptr;
};

std::string Sha256Hex(std::string_view bytes);
