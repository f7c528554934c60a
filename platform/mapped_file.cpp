// The POSIX side; Windows reads documents instead of mapping them.
#ifndef _WIN32

#include "platform/mapped_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>

namespace {

// The mappings that a bus error may hit. A signal handler can only reach state of the
// whole process; these slots are that state, and lock-free so the handler may read them.
struct GuardSlot {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<std::atomic<bool>*> cutShort{nullptr};
};
constexpr std::size_t kSlots = 256;
std::array<GuardSlot, kSlots> slots;
std::uintptr_t pageSize = 4096;
struct sigaction previousAction {};

void PassOn(int signal, siginfo_t* info, void* context)
{
    if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
        previousAction.sa_sigaction(signal, info, context);
        return;
    }
    if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN &&
        previousAction.sa_handler != nullptr) {
        previousAction.sa_handler(signal);
        return;
    }
    // Returning with the default action in place repeats the fault, which then ends the process.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(SIGBUS, &byDefault, nullptr);
}

void OnBusError(int signal, siginfo_t* info, void* context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (GuardSlot& slot : slots) {
        if (address < slot.begin.load() || address >= slot.end.load())
            continue;
        // The page past the file's end becomes a page of zeros, and the read goes on.
        void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
        if (mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
            break;
        if (std::atomic<bool>* cutShort = slot.cutShort.load())
            cutShort->store(true);
        return;
    }
    PassOn(signal, info, context);
}

bool InstallHandler()
{
    pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGBUS, &action, &previousAction) == 0;
}

GuardSlot* TakeSlot()
{
    for (GuardSlot& slot : slots) {
        bool expected = false;
        if (slot.taken.compare_exchange_strong(expected, true))
            return &slot;
    }
    return nullptr;
}

}  // namespace

void ForgetMappedPages(const char* begin, std::size_t size)
{
    // The mapping is read-only and private: its pages hold nothing the file does not, so
    // letting a page go costs at most a read again. The page the part ends in stays, for
    // the bytes that come next; the one it begins in goes, so parts one after another
    // let every page go.
    const auto from = reinterpret_cast<std::uintptr_t>(begin) & ~(pageSize - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(begin) + size) & ~(pageSize - 1);
    if (from < to)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

std::optional<MappedBytes> MapWholeFile(int descriptor, std::size_t size)
{
    static const bool installed = InstallHandler();
    if (!installed || size == 0)
        return std::nullopt;
    GuardSlot* slot = TakeSlot();
    if (slot == nullptr)
        return std::nullopt;
    // The pages fault in as the walk reads them (the kernel maps their neighbours and reads
    // ahead), which costs no more than mapping them all at once here, and a run stopped in a
    // big file does not wait for the whole of it to be mapped first. The file may be larger
    // than the memory.
    void* memory = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (memory == MAP_FAILED) {
        slot->taken.store(false);
        return std::nullopt;
    }
    auto cutShort = std::make_shared<std::atomic<bool>>(false);
    slot->cutShort.store(cutShort.get());
    slot->begin.store(reinterpret_cast<std::uintptr_t>(memory));
    slot->end.store(reinterpret_cast<std::uintptr_t>(memory) + size);
    // The flag outlives the mapping: whoever holds the bytes may ask after they are gone.
    const std::shared_ptr<const char[]> data(static_cast<const char*>(memory), [slot, size, cutShort](const char* block) {
        slot->end.store(0);
        slot->begin.store(0);
        slot->cutShort.store(nullptr);
        munmap(const_cast<char*>(block), size);
        slot->taken.store(false);
    });
    return MappedBytes{data, cutShort, ForgetMappedPages};
}

#endif
