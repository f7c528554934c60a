#pragma once

#include "run/reports_in_list_order.h"
#include "run/row_job.h"
#include "run/run_hold.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

// Works through the files on several threads. Results and backups get the names a
// run of one file after another would give; no new file starts while a failure
// question waits, and once the run stops, files not yet written are abandoned. Rows that
// name one file (through a link, say) take their turns in list order. While the run is held,
// or an earlier row's question waits, no file in flight takes its new content's place, and
// no question is asked while it is held.
void RunRowsInParallel(const RowContext& context, const std::vector<std::string>& paths, std::size_t jobs,
                       std::atomic<bool>& stop, RunHold& hold, const RowReports& reports);
