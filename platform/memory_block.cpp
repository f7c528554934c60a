#include "platform/memory_block.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

template <typename Unit>
std::shared_ptr<Unit[]> Allocate(std::size_t count)
{
#ifdef __linux__
    constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;
    const std::size_t bytes = count * sizeof(Unit);
    if (bytes >= kHugePageBytes) {
        void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED) {
            madvise(memory, bytes, MADV_HUGEPAGE);
            return std::shared_ptr<Unit[]>(static_cast<Unit*>(memory), [bytes](Unit* block) { munmap(block, bytes); });
        }
    }
#endif
    return std::shared_ptr<Unit[]>(new Unit[count == 0 ? 1 : count]);
}

}  // namespace

std::shared_ptr<char16_t[]> AllocateTextBlock(std::size_t units) { return Allocate<char16_t>(units); }
