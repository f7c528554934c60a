#pragma once

#include <string>
#include <vector>

class TForm1;

// The paths the program was started on, in their order: a file joins the list and a
// folder opens the folder scan dialog on it, each as a drop of that one path would.
// A relative path is taken from currentFolder.
void OpenStartPaths(TForm1& window, const std::vector<std::string>& paths, const std::string& currentFolder);

// path made absolute against currentFolder, without "." and ".." steps or a trailing separator.
std::string StartPathFrom(const std::string& currentFolder, const std::string& path);
