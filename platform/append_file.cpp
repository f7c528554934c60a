#include "platform/append_file.h"

#include "platform/native_path.h"

#include <cerrno>
#include <cstring>

IoStatus AppendFile::open(const std::string& path)
{
    close();
    out_.open(NativePathOf(path), std::ios::binary | std::ios::app);
    if (!out_)
        return IoStatus::Failed(std::strerror(errno));
    return {};
}

IoStatus AppendFile::append(std::string_view bytes)
{
    if (!out_.is_open())
        return IoStatus::Failed(std::strerror(EBADF));
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out_.flush();
    if (!out_) {
        out_.clear();
        return IoStatus::Failed(std::strerror(errno));
    }
    return {};
}

void AppendFile::close()
{
    if (out_.is_open())
        out_.close();
    out_.clear();
}
