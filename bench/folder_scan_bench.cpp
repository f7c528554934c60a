// The folder scan over a tree named by QUENBROOK_SCAN_TREE, with Git's rules and without;
// bench/scan_vs_git.py makes the tree and times git and rg on it beside this.

#include "filelist/folder_scan.h"
#include "platform/local_file_system.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void ScanTree(benchmark::State& state, GitIgnoreRules rules)
{
    const char* tree = std::getenv("QUENBROOK_SCAN_TREE");
    if (tree == nullptr) {
        state.SkipWithError("QUENBROOK_SCAN_TREE names no tree");
        return;
    }
    FolderScanSettings settings;
    settings.TypeFilter = kTypeFilterAll;
    settings.Exclusions.GitIgnore = rules;
    settings.Exclusions.HiddenEntries = EntryChoice::Include;  // as git lists them
    LocalFileSystem files;
    std::size_t listed = 0;
    for (auto _ : state) {
        FileList list;
        FolderScanObserver quiet;
        FolderScan scan(files, list, quiet);
        scan.run(tree, settings);
        listed = list.size();
    }
    state.counters["files"] = static_cast<double>(listed);
}

}  // namespace

BENCHMARK_CAPTURE(ScanTree, git_rules, GitIgnoreRules::Apply)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ScanTree, no_rules, GitIgnoreRules::Disregard)->Unit(benchmark::kMillisecond)->UseRealTime();
