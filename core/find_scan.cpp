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
    : bytes_(bytes), needles_(std::move(needles)),
      chunkBytes_(std::clamp<std::size_t>(settings.chunkBytes, 1, kLargestChunk)),
      mostPerChunk_(std::max<std::size_t>(settings.mostPerChunk, 1)),
      chunkCount_((bytes.size() + chunkBytes_ - 1) / chunkBytes_)
{
    // The walk's thread is one of the file's threads; the others may search.
    const std::size_t others = std::max<std::size_t>(settings.threads, 2) - 1;
    mostWorkers_ = std::clamp<std::size_t>(others, 1, std::max<std::size_t>(chunkCount_, 1));
    // Two chunks per worker: each has the next one to take while the walk reads one.
    slots_.resize(2 * mostWorkers_ + 1);
    for (Slot& slot : slots_)
        slot.places.resize(needles_.size());
    cursors_.resize(needles_.size());
    workers_.reserve(mostWorkers_);
    addWorker();
}

void FindScan::addWorker()
{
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
    if (chunk != current_) {
        if (!take(chunk))
            return {};
        current_ = chunk;
        std::fill(cursors_.begin(), cursors_.end(), 0);
    }
    const Places& places = slotOf(chunk).places[needle];
    if (from >= places.coveredTo)
        return {.crowded = true};
    // Asked about ascending places, mostly: the search goes on from the last answer.
    const std::size_t start = chunk * chunkBytes_;
    const auto offset = static_cast<std::uint32_t>(from - start);
    auto first = places.offsets.begin() + static_cast<std::ptrdiff_t>(cursors_[needle]);
    if (first != places.offsets.begin() && *(first - 1) >= offset)
        first = places.offsets.begin();
    first = std::lower_bound(first, places.offsets.end(), offset);
    cursors_[needle] = static_cast<std::size_t>(first - places.offsets.begin());
    if (first != places.offsets.end())
        return {.known = true, .found = true, .at = start + *first};
    return {.known = true, .to = places.coveredTo};
}

bool FindScan::take(std::size_t chunk)
{
    std::unique_lock lock(mutex_);
    if (chunk < oldestKept_)
        return false;
    // One chunk behind stays, for a second find text asked about the same line.
    if (chunk > oldestKept_ + 1) {
        oldestKept_ = chunk - 1;
        changed_.notify_all();
    }
    Slot& slot = slotOf(chunk);
    // Most finds are searched many times faster than the walk reads lines, so one worker
    // keeps ahead; another starts only when the walk caught up with the workers (its chunk
    // not even begun). Idle threads would cost the walk: each one takes faults of the
    // same mapping, and each page let go is flushed from every core they ran on.
    if (chunk >= nextChunk_ && workers_.size() < mostWorkers_)
        addWorker();
    changed_.wait(lock, [&] { return slot.chunk == chunk && slot.ready; });
    return true;
}
