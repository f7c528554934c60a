#pragma once

#include "platform/file_system.h"

#include <optional>
#include <string>
#include <string_view>

// Where a repository keeps what the scan reads: native folder paths without a final separator.
struct GitRepository {
    std::string workTree;
    std::string gitDir;     // the index
    std::string commonDir;  // info/exclude and the config; the gitDir but for a linked work tree
};

// The repository whose work tree is exactly this folder: a ".git" folder in it, or a
// ".git" file naming the folder elsewhere ("gitdir: ..."), with a HEAD either way.
std::optional<GitRepository> OpenGitRepository(FileSystem& files, const std::string& workTree);
// The repository whose work tree holds the folder: the folder's own, or its nearest parent's.
std::optional<GitRepository> FindGitRepository(FileSystem& files, const std::string& folder);

// The settings of a Git config file that the ignore rules depend on.
struct GitConfigValues {
    std::optional<std::string> excludesFile;  // core.excludesFile, "~/" expanded
    std::optional<bool> ignoreCase;           // core.ignoreCase
    std::optional<std::string> objectFormat;  // extensions.objectFormat
};

// Reads a config text over the values of the files read before it (later files win).
GitConfigValues ReadGitConfig(std::string_view text, const std::string& home, GitConfigValues earlier = {});

// The folders Git finds the user's own files in.
struct GitUserPlaces {
    std::string home;           // $HOME (on Windows %USERPROFILE% when HOME is unset)
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME; empty: home + "/.config"
};
GitUserPlaces GitUserPlacesFromEnvironment();

// The user's config files read in Git's order: the XDG one, then ~/.gitconfig.
GitConfigValues ReadUserGitConfig(FileSystem& files, const GitUserPlaces& places);
// Git's default global excludes file, for a config that names none.
std::string DefaultUserExcludesFile(const GitUserPlaces& places);

// A native path of a folder and a name or "/"-separated relative path under it.
std::string JoinNative(const std::string& folder, std::string_view relative);
