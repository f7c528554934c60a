#include "platform/new_file.h"

#include "platform/native_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

NewFile CreateNewFile(const std::string& path)
{
#ifdef _WIN32
    const int descriptor = _wopen(NativePathOf(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                  _S_IREAD | _S_IWRITE);
#else
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
    if (descriptor < 0)
        return errno == EEXIST ? NewFile{NewFile::Kind::Exists, {}} : NewFile{NewFile::Kind::Failed, std::strerror(errno)};
#ifdef _WIN32
    _close(descriptor);
#else
    ::close(descriptor);
#endif
    return {};
}
