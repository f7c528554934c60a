#include "diff/spool.h"

#include <algorithm>
#include <vector>

bool Spool::append(std::string_view bytes)
{
    if (!whole_)
        return false;
    size_ += bytes.size();
    if (!file_ && memory_.size() + bytes.size() <= inMemoryBytes_) {
        memory_ += bytes;
        return true;
    }
    if (!file_) {
        file_.reset(std::tmpfile());
        if (!file_ || std::fwrite(memory_.data(), 1, memory_.size(), file_.get()) != memory_.size()) {
            whole_ = false;
            return false;
        }
        std::string().swap(memory_);
    }
    whole_ = std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size();
    return whole_;
}

bool Spool::copyTo(const std::function<void(std::string_view)>& sink) const
{
    if (!file_) {
        if (!memory_.empty())
            sink(memory_);
        return whole_;
    }
    if (std::fflush(file_.get()) != 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0)
        return false;
    std::vector<char> piece(std::size_t(1) << 20);
    std::size_t left = size_;
    while (left > 0) {
        const std::size_t read = std::fread(piece.data(), 1, std::min(left, piece.size()), file_.get());
        if (read == 0)
            break;
        sink(std::string_view(piece.data(), read));
        left -= read;
    }
    // Appending goes on at the end, wherever a read left the position.
    const bool readAll = left == 0;
    return std::fseek(file_.get(), 0, SEEK_END) == 0 && readAll && whole_;
}

std::string Spool::text() const
{
    std::string text;
    copyTo([&text](std::string_view piece) { text += piece; });
    return text;
}
