#include "platform/append_file.h"

#include "platform/native_path.h"

#include <cerrno>
#include <cstring>
#include <fstream>

IoStatus AppendToFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(NativePathOf(path), std::ios::binary | std::ios::app);
    if (!out)
        return IoStatus::Failed(std::strerror(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        return IoStatus::Failed(std::strerror(errno));
    return {};
}
