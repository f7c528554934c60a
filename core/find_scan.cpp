#include "core/find_scan.h"

#include <algorithm>

namespace {

// Chunk offsets are kept in 32 bits.
constexpr std::size_t kLargestChunk = std::size_t{1} << 31;

}  // namespace

bool FindScanPays(std::size_t fileBytes, const FindScanSettings& settings)
{
    return settings.threads > 1 && fileBytes > 0 && fileBytes >= settings.fromBytes;
}

FindScan::FindScan(std::string_view bytes, std::vector<std::string> needles, const FindScanSettings& settings)
    : bytes_(bytes), needles_(std::move(needles)), chunkBytes_(std::clamp<std::size_t>(settings.chunkBytes, 1, kLargestChunk)),
      mostPerChunk_(std::max<std::size_t>(settings.mostPerChunk, 1)),
      chunkCount_((bytes.size() + chunkBytes_ - 1) / chunkBytes_)
{
    // The walk's thread is one of the file's threads; the others search.
    const std::size_t workers = std::clamp<std::size_t>(settings.threads - 1, 1, chunkCount_ == 0 ? 1 : chunkCount_);
    // Two chunks per worker: each has the next one to take while the walk reads one.
    slots_.resize(std::max<std::size_t>(2 * workers, 2) + 1);
    for (Slot& slot : slots_)
        slot.places.resize(needles_.size());
    workers_.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i)
        workers_.emplace_back([this] { work(); });
}

FindScan::~FindScan()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void FindScan::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // A chunk behind the walk is not wanted any more.
        nextChunk_ = std::max(nextChunk_, oldestKept_);
        changed_.wait(lock, [this] {
            nextChunk_ = std::max(nextChunk_, oldestKept_);
            return ending_ || nextChunk_ >= chunkCount_ ||
                   (nextChunk_ < oldestKept_ + slots_.size() && !slotOf(nextChunk_).busy);
        });
        if (ending_ || nextChunk_ >= chunkCount_)
            return;
        const std::size_t chunk = nextChunk_++;
        // The slot's last chunk lies before oldestKept_ and is not being searched: nobody reads it now.
        Slot& slot = slotOf(chunk);
        slot.chunk = chunk;
        slot.ready = false;
        slot.busy = true;
        lock.unlock();
        searchChunk(chunk, slot);
        lock.lock();
        slot.ready = true;
        slot.busy = false;
        changed_.notify_all();
    }
}

void FindScan::searchChunk(std::size_t chunk, Slot& slot) const
{
    const std::size_t start = chunk * chunkBytes_;
    const std::size_t end = std::min(bytes_.size(), start + chunkBytes_);
    for (std::size_t n = 0; n < needles_.size(); ++n) {
        const std::string& needle = needles_[n];
        Places& places = slot.places[n];
        places.offsets.clear();
        places.coveredTo = end;
        // An occurrence starting in the chunk may end past it.
        const std::string_view text = bytes_.substr(0, std::min(bytes_.size(), end + needle.size() - 1));
        for (std::size_t at = text.find(needle, start); at != std::string_view::npos && at < end;
             at = text.find(needle, at + 1)) {
            if (places.offsets.size() == mostPerChunk_) {
                places.coveredTo = at;
                break;
            }
            places.offsets.push_back(static_cast<std::uint32_t>(at - start));
        }
    }
}

FindScan::Answer FindScan::next(std::size_t needle, std::size_t from)
{
    const std::size_t chunk = from / chunkBytes_;
    if (chunk >= chunkCount_)
        return {};
    std::unique_lock lock(mutex_);
    if (chunk < oldestKept_)
        return {};
    // One chunk behind stays, for a second find text asked about the same line.
    if (chunk > oldestKept_ + 1) {
        oldestKept_ = chunk - 1;
        changed_.notify_all();
    }
    Slot& slot = slotOf(chunk);
    changed_.wait(lock, [&] { return slot.chunk == chunk && slot.ready; });
    lock.unlock();
    const Places& places = slot.places[needle];
    if (from >= places.coveredTo)
        return {};
    const std::size_t start = chunk * chunkBytes_;
    const auto first = std::lower_bound(places.offsets.begin(), places.offsets.end(), from - start);
    if (first != places.offsets.end())
        return {true, true, start + *first, 0};
    return {true, false, 0, places.coveredTo};
}
