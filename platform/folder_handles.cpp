#ifndef _WIN32

#include "platform/folder_handles.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>

FolderHandles::FolderHandles(std::size_t mostHeld) : state_(std::make_shared<State>(std::max<std::size_t>(mostHeld, 1)))
{
}

std::shared_ptr<void> FolderHandles::hold()
{
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->holds++ == 0)
            state_->user = geteuid();
    }
    // The hold keeps the state, so it may end after the file system that gave it.
    return std::shared_ptr<void>(nullptr, [state = state_](void*) {
        const std::lock_guard lock(state->mutex);
        if (--state->holds == 0)
            state->folders.clear();
    });
}

bool FolderHandles::held() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->holds != 0;
}

std::shared_ptr<const HeldFolder> FolderHandles::find(const std::string& path) const
{
    const std::lock_guard lock(state_->mutex);
    const auto found = state_->folders.find(path);
    if (found == state_->folders.end())
        return nullptr;
    found->second.lastUse = ++state_->uses;
    return found->second.folder;
}

void FolderHandles::keep(const std::string& path, std::shared_ptr<const HeldFolder> folder)
{
    const std::lock_guard lock(state_->mutex);
    if (state_->holds == 0)
        return;
    auto& folders = state_->folders;
    if (folders.size() >= state_->mostHeld && folders.count(path) == 0) {
        const auto oldest = std::min_element(folders.begin(), folders.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        // A save still using it keeps its descriptor open until it is done.
        folders.erase(oldest);
    }
    Kept& kept = folders[path];
    kept.folder = std::move(folder);
    kept.lastUse = ++state_->uses;
}

void FolderHandles::forget(const std::string& path)
{
    const std::lock_guard lock(state_->mutex);
    state_->folders.erase(path);
}

uid_t FolderHandles::effectiveUser() const
{
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->holds != 0)
            return state_->user;
    }
    return geteuid();
}

#endif
