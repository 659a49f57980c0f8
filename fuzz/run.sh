#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for SECONDS seconds (30 if
# not given) on a copy of its seed corpus, so the seeds in the repository stay
# as they are; as many targets at once as there are cores (FUZZ_JOBS). Exits
# with status 1 when any target found a fault; the input that broke it is kept
# in KEEP_DIR (default: a new temporary folder).
#   fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(records translation_table level_picture event_manifest remote_config)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${FUZZ_BUILD_JOBS:-2}"

work="$(mktemp -d "${TMPDIR:-/tmp}/nonogram-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
keep="${KEEP_DIR:-}"

# One target a core at once: on a small CI machine the short runs then cost
# their seconds once, not once per target.
fuzz_one() {  # fuzz_one TARGET: its log in $work/TARGET.log, status 0 when nothing was found
  local target=$1 corpus="$work/corpus-$1" dict=()
  mkdir -p "$corpus" "$work/artifacts-$target"
  cp -R "fuzz/corpus/$target/." "$corpus/"
  [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
  "build/fuzz/fuzz/fuzz_$target" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts-$target/" "$corpus" >"$work/$target.log" 2>&1
}

jobs_at_once="${FUZZ_JOBS:-$(nproc)}"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do wait -n || true; done
  { fuzz_one "$target" && echo 0 || echo 1; } >"$work/$target.status" &
done
wait

status=0
for target in "${targets[@]}"; do
  echo "== fuzz_$target for ${seconds}s"
  if [ "$(cat "$work/$target.status")" != 0 ]; then
    tail -n 60 "$work/$target.log"
    [ -z "$keep" ] && keep="$(mktemp -d "${TMPDIR:-/tmp}/nonogram-fuzz-found.XXXXXX")"
    cp -R "$work/artifacts-$target" "$keep/"
    echo "fuzz_$target found a fault; the input is kept in $keep/artifacts-$target" >&2
    status=1
    continue
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work/$target.log" | sed "s/^/  /"
  grep -E "cov: .* ft: " "$work/$target.log" | tail -n 1 | sed "s/^/  /"
done
exit $status
