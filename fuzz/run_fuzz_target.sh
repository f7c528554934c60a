#!/bin/sh
# Fuzzes one target for a bounded time on a fresh copy of its seed corpus, so the
# checked-in seeds never grow; a crash, a hang or a failed property fails the run.
set -eu
target=$1 seeds=$2 work=$3 seconds=$4
rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
cp "$seeds"/* "$work/corpus/"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/findings/" "$work/corpus"
