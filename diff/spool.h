#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Text written once and read back whole later, held in memory up to a size and
// beyond it in an anonymous temporary file, so that its size is not bounded by memory.
class Spool {
public:
    static constexpr std::size_t kInMemoryBytes = std::size_t(1) << 20;

    explicit Spool(std::size_t inMemoryBytes = kInMemoryBytes) : inMemoryBytes_(inMemoryBytes) {}

    // False once a write to the temporary file failed; the text is then incomplete.
    bool append(std::string_view bytes);
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool whole() const { return whole_; }
    // Something meant for it was lost on the way.
    void markIncomplete() { whole_ = false; }
    // Hands the text on in pieces; false when the temporary file could not be read back.
    bool copyTo(const std::function<void(std::string_view)>& sink) const;
    // The whole text in one string (for small spools and tests).
    std::string text() const;

private:
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::size_t inMemoryBytes_;
    std::string memory_;
    std::unique_ptr<std::FILE, CloseFile> file_;
    std::size_t size_ = 0;
    bool whole_ = true;
};
