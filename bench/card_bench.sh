#!/usr/bin/env bash
# Race cards, measured side by side in one run on the same generated cards:
#   korvant rank --format csv   beside  mlr --icsv --ocsv cat       (100,000 races)
#   korvant import (new store)  beside  sqlite3 NEW.db ".import --csv FILE t"
#   peak memory of korvant rank for 10,000 and 100,000 races, and for one
#   row of 100 MB of commas and one quoted field of 100 MB (both refused)
# Each timing is taken RUNS times, the two programs alternating; the median
# and the best are written to bench/RESULTS.md under "## Race cards".
# Usage: bench/card_bench.sh [--runs N] [--no-write]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
write=yes
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --no-write) write=no; shift ;;
    *) echo "usage: $0 [--runs N] [--no-write]" >&2; exit 2 ;;
  esac
done
scripts/deps.sh bench

build=build-release
commit=$(git rev-parse --short HEAD)$(git diff --quiet HEAD -- src || echo "+changes")
echo "== $build: configure and build korvant at $commit"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANT_TESTS=OFF >/dev/null
ninja -C "$build" -j4 korvant >/dev/null
korvant=$PWD/$build/korvant

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "== cards of 10,000 and 100,000 races (bench/make_card.py, seed 1991)"
bench/make_card.py 10000 >"$work/card10k.csv"
bench/make_card.py 100000 >"$work/card100k.csv"
card=$work/card100k.csv
header=$(head -n 1 "$card")
{ echo "$header"; head -c 100000000 /dev/zero | tr '\0' ','; echo; } >"$work/commas.csv"
{ echo "$header"; printf '06/14/91,"'; head -c 100000000 /dev/zero | tr '\0' 'A'
  printf '",07,X,1,2,3,4,5,6,7,8\n'; } >"$work/quoted.csv"

# measure NAME COMMAND...: one run; appends "NAME seconds maxrss_kib" to the log.
measure() {
  local name=$1
  shift
  /usr/bin/time -f "$name %e %M" -a -o "$work/times" "$@" >/dev/null
}

echo "== $runs rounds: rank beside Miller, import beside sqlite3"
for ((k = 1; k <= runs; ++k)); do
  measure rank "$korvant" rank --format csv "$card"
  measure mlr mlr --icsv --ocsv cat "$card"
  measure import "$korvant" --store "$work/store-$k.sqlite3" import "$card"
  measure sqlite3 sqlite3 "$work/new-$k.db" ".import --csv $card t"
  measure memory10k "$korvant" rank --format csv "$work/card10k.csv"
  measure memory100k "$korvant" rank --format csv "$card"
  # Refused, exit 1: only their memory counts.
  measure commas "$korvant" rank --format csv "$work/commas.csv" 2>/dev/null || true
  measure quoted "$korvant" rank --format csv "$work/quoted.csv" 2>/dev/null || true
  rm -f "$work"/store-$k.sqlite3* "$work"/new-$k.db
done

rows=$(($(wc -l <"$card") - 1))
python3 - "$work/times" "$runs" "$rows" "$write" "$commit" <<'PY'
import datetime, platform, statistics, sys

log, runs, rows, write, commit = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
times, memory = {}, {}
for line in open(log):
    if line.startswith("Command exited"): continue
    name, seconds, kib = line.split()
    times.setdefault(name, []).append(float(seconds))
    memory.setdefault(name, []).append(int(kib))

def med(name): return statistics.median(times[name])
def best(name): return min(times[name])
def peak(name): return max(memory[name]) / 1024

rank, mlr, imp, sql = med("rank"), med("mlr"), med("import"), med("sqlite3")
m10, m100 = peak("memory10k"), peak("memory100k")
mcommas, mquoted = peak("commas"), peak("quoted")
def met(ok): return "yes" if ok else "no"
lines = [
    "## Race cards (bench/card_bench.sh)",
    "",
    f"- date: {datetime.datetime.utcnow():%Y-%m-%d %H:%M} UTC, commit {commit}, "
    f"{platform.machine()}, load average {open('/proc/loadavg').read().split()[0]}",
    f"- card: 100,000 races, {rows:,} rows (bench/make_card.py, seed 1991); {runs} round{'s' if runs != 1 else ''}, "
    "the programs alternating; seconds are wall-clock from /usr/bin/time, memory its maximum "
    "resident size",
    "",
    "| measure | korvant | beside it | ratio | goal | met |",
    "| --- | --- | --- | --- | --- | --- |",
    f"| rank --format csv / mlr --icsv --ocsv cat, s, median (best) | {rank:.2f} ({best('rank'):.2f}) "
    f"| {mlr:.2f} ({best('mlr'):.2f}) | {rank / mlr:.2f} | <= 0.5 | {met(rank <= 0.5 * mlr)} |",
    f"| import into a new store / sqlite3 .import --csv, s, median (best) | {imp:.2f} "
    f"({best('import'):.2f}) | {sql:.2f} ({best('sqlite3'):.2f}) | {imp / sql:.2f} | <= 1.5 "
    f"| {met(imp <= 1.5 * sql)} |",
    f"| rank peak memory, 10,000 races, MiB | {m10:.2f} | - | - | <= 16 | {met(m10 <= 16)} |",
    f"| rank peak memory, 100,000 races, MiB | {m100:.2f} | - | - | <= 16 | {met(m100 <= 16)} |",
    f"| rank peak memory, 100,000 less 10,000 races, MiB | {m100 - m10:.2f} | - | - | <= 1 "
    f"| {met(abs(m100 - m10) <= 1)} |",
    f"| rank peak memory, one row of 100 MB of commas, MiB | {mcommas:.2f} | - | - | <= 16 "
    f"| {met(mcommas <= 16)} |",
    f"| rank peak memory, one quoted field of 100 MB, MiB | {mquoted:.2f} | - | - | <= 16 "
    f"| {met(mquoted <= 16)} |",
    "",
    f"Reading and ranking the card is rank's work; import does the same and saves each race, so",
    f"import less rank, {imp - rank:.2f} s of {imp:.2f} s, is the store's part (looking up the",
    "race's key and saving it, within one transaction).",
    "",
]
section = "\n".join(lines)
print(section)
if write != "yes":
    sys.exit(0)
path = "bench/RESULTS.md"
text = open(path).read()
start = text.find("## Race cards (bench/card_bench.sh)")
if start >= 0:
    end = text.find("\n## ", start + 1)
    text = text[:start] + section + ("" if end < 0 else text[end + 1:])
else:
    text = text.rstrip("\n") + "\n\n" + section
open(path, "w").write(text)
print("== written to", path)
PY
