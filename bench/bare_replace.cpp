// The least a tool must do to replace a word in many files safely, as a yardstick for
// quenbrook-cli in bench/many_files.py: read each file, write the edited bytes to a
// temporary file beside it, start its write-out and rename it over the original, on
// several threads that each take a folder's stretch of the list at a time.
//
// With --checks it also takes the per-file steps quenbrook-cli's guarantees need: each
// path is looked at before it is read (rows that name one file), the temporary is locked
// (so that a cleaner never takes it) and its name checked, the original's metadata is read
// again at the save and its extended attributes listed, the SHA-256 of the bytes before
// and after goes into a journal line appended before the rename (undo), and the path is
// compared with the file read just before the rename (a file changed meanwhile is not
// overwritten).
//
// With --in-place it rewrites each file where it lies instead (truncated, then written):
// not safe at all, as a reader or a crash meanwhile finds the file part written, but the
// least any tool that changes a file's bytes does, so a floor for every safe one.
//
// Usage: find TREE -type f | bare_replace OLD NEW [--jobs N] [--checks | --in-place]
// POSIX only; Linux's sync_file_range where there is one.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct Settings {
    std::string oldWord, newWord;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool checks = false;
    bool inPlace = false;
    int journal = -1;
};

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string Sha256Hex(std::string_view bytes)
{
    static EVP_MD* const algorithm = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, algorithm, nullptr);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < size; ++i)
        hex.append(1, kDigits[digest[i] >> 4]).append(1, kDigits[digest[i] & 15]);
    return hex;
}

bool ReplaceAll(std::string_view text, const Settings& settings, std::string& out)
{
    bool changed = false;
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find(settings.oldWord, at);
        if (found == std::string_view::npos) {
            out.append(text.substr(at));
            return changed;
        }
        out.append(text.substr(at, found - at)).append(settings.newWord);
        at = found + settings.oldWord.size();
        changed = true;
    }
}

int MakeTemporary(const std::string& folder, std::string& path)
{
    thread_local unsigned long counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + "/.bare-" + std::to_string(getpid()) + "-" +
               std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()) % 100000) + "-" +
               std::to_string(counter++) + ".tmp";
        const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

void Edit(const std::string& path, const Settings& settings)
{
    struct stat looked {};
    if (settings.checks && stat(path.c_str(), &looked) != 0)
        return;
    const int original = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (original < 0)
        return;
    struct stat read {};
    std::string bytes, edited;
    if (fstat(original, &read) == 0 && S_ISREG(read.st_mode)) {
        bytes.resize(static_cast<std::size_t>(read.st_size));
        if (::read(original, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            bytes.clear();
    }
    if (bytes.empty() || !ReplaceAll(bytes, settings, edited)) {
        close(original);
        return;
    }
    if (settings.inPlace) {
        const int rewritten = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (rewritten >= 0) {
            if (write(rewritten, edited.data(), edited.size()) != static_cast<ssize_t>(edited.size()))
                std::cerr << "bare_replace: " << path << " is left part written\n";
            close(rewritten);
        }
        close(original);
        return;
    }
    std::string temporaryPath;
    const int temporary = MakeTemporary(FolderOf(path), temporaryPath);
    if (temporary < 0) {
        close(original);
        return;
    }
    struct stat now {};
    if (settings.checks) {
        flock(temporary, LOCK_EX);
        fstat(temporary, &now);
        fstat(original, &now);
    }
    bool written = pwrite(temporary, edited.data(), edited.size(), 0) == static_cast<ssize_t>(edited.size());
    if (settings.checks) {
        const std::string line = "{\"output\":\"" + path + "\",\"path\":\"" + path + "\",\"sha256After\":\"" +
                                 Sha256Hex(edited) + "\",\"sha256Before\":\"" + Sha256Hex(bytes) + "\"}\n";
        written = written && write(settings.journal, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        flistxattr(original, nullptr, 0);
    }
    fchmod(temporary, read.st_mode & 07777);
#ifdef __linux__
    sync_file_range(temporary, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    if (settings.checks)
        written = written && stat(path.c_str(), &now) == 0 && now.st_ino == read.st_ino &&
                  now.st_mtim.tv_nsec == read.st_mtim.tv_nsec && now.st_size == read.st_size;
    if (!written || rename(temporaryPath.c_str(), path.c_str()) != 0)
        unlink(temporaryPath.c_str());
    close(temporary);
    close(original);
}

// Consecutive rows of one folder, at most 1024: threads in separate folders do not take
// turns at a folder's lock.
std::vector<std::size_t> StretchStarts(const std::vector<std::string>& paths)
{
    std::vector<std::size_t> starts;
    for (std::size_t row = 0; row < paths.size(); ++row)
        if (starts.empty() || row - starts.back() >= 1024 || FolderOf(paths[row]) != FolderOf(paths[row - 1]))
            starts.push_back(row);
    starts.push_back(paths.size());
    return starts;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: find TREE -type f | bare_replace OLD NEW [--jobs N] [--checks | --in-place]\n";
        return 2;
    }
    Settings settings{argv[1], argv[2]};
    for (int i = 3; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--jobs" && i + 1 < argc)
            settings.jobs = std::max(1, std::atoi(argv[++i]));
        else if (option == "--checks")
            settings.checks = true;
        else if (option == "--in-place")
            settings.inPlace = true;
    }
    if (settings.oldWord.empty()) {
        std::cerr << "bare_replace: the old word is empty\n";
        return 2;
    }
    std::vector<std::string> paths;
    for (std::string line; std::getline(std::cin, line);)
        if (!line.empty())
            paths.push_back(line);
    char journalPath[] = "/tmp/bare-replace-journal-XXXXXX";
    if (settings.checks) {
        settings.journal = mkstemp(journalPath);
        if (settings.journal < 0 || fcntl(settings.journal, F_SETFL, O_APPEND) != 0) {
            std::perror("bare_replace: journal");
            return 1;
        }
    }
    const std::vector<std::size_t> starts = StretchStarts(paths);
    std::atomic<std::size_t> nextStretch{0};
    std::vector<std::thread> workers;
    for (unsigned job = 0; job < settings.jobs; ++job)
        workers.emplace_back([&] {
            for (std::size_t stretch; (stretch = nextStretch++) + 1 < starts.size();)
                for (std::size_t row = starts[stretch]; row < starts[stretch + 1]; ++row)
                    Edit(paths[row], settings);
        });
    for (std::thread& worker : workers)
        worker.join();
    if (settings.journal >= 0) {
        close(settings.journal);
        unlink(journalPath);
    }
    return 0;
}
