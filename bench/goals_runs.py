#!/usr/bin/env python3
"""The four figures korvant is held to, each beside its yardstick, in one run.

Runs the programs in turns, RUNS rounds, and prints the Markdown section of
bench/RESULTS.md. Called by bench/goals_bench.sh, which builds the programs
and makes the cards; see bench/README.md.
Usage: goals_runs.py KORVANT STARTUP_BENCH DIALOG WORK RUNS COMMIT
"""
import datetime
import os
import platform
import statistics
import subprocess
import sys
import time

korvant, startup_bench, dialog, work, runs, commit = sys.argv[1:7]
runs = int(runs)
card = os.path.join(work, "card100k.csv")
small_card = os.path.join(work, "card10k.csv")
load_before = open("/proc/loadavg").read().split()[:3]


def run(argv):
    """Seconds from the spawn to the exit, and the peak resident KiB."""
    null = os.open(os.devnull, os.O_RDWR)
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, null, 0),
                                       (os.POSIX_SPAWN_DUP2, null, 1)])
    _, status, usage = os.wait4(pid, 0)
    seconds = time.perf_counter() - start
    os.close(null)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("goals: %s ended with status %d" % (" ".join(argv), status))
    return seconds, usage.ru_maxrss


def store(name):
    path = os.path.join(work, name)
    for suffix in ("", "-wal", "-shm", "-journal"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    return path


sqlite3 = subprocess.check_output(["sh", "-c", "command -v sqlite3"], text=True).strip()
mlr = subprocess.check_output(["sh", "-c", "command -v mlr"], text=True).strip()
times = {}


def add(name, seconds):
    times.setdefault(name, []).append(seconds)


# The stores `list --all` reads: the card imported, and a tenth of it for the memory.
list_store = store("list.sqlite3")
run([korvant, "--store", list_store, "import", card])
small_store = store("small.sqlite3")
run([korvant, "--store", small_store, "import", small_card])
rss = {"list": 0, "small": 0}

for k in range(1, runs + 1):
    print("== round %d of %d" % (k, runs), file=sys.stderr)
    add("import", run([korvant, "--store", store("import.sqlite3"), "import", card])[0])
    add("sqlite3", run([sqlite3, store("sqlite3.db"), ".import --csv %s t" % card])[0])
    add("rank", run([korvant, "rank", "--format", "csv", card])[0])
    add("mlr", run([mlr, "--icsv", "--ocsv", "cat", card])[0])
    seconds, kib = run([korvant, "--store", list_store, "list", "--all"])
    add("list", seconds)
    rss["list"] = max(rss["list"], kib)
    rss["small"] = max(rss["small"], run([korvant, "--store", small_store, "list", "--all"])[1])
    lines = subprocess.check_output([startup_bench, "--korvant", korvant, "--dialog", dialog,
                                     "--runs", "5"], text=True).split()
    for word in range(0, len(lines), 4):
        add("start", float(lines[word + 1]) / 1000)
        add("dialog", float(lines[word + 3]) / 1000)
store("import.sqlite3")
store("sqlite3.db")

med = {name: statistics.median(values) for name, values in times.items()}
load_after = open("/proc/loadavg").read().split()[:3]
cpu = "unknown"
for line in open("/proc/cpuinfo"):
    if line.startswith("model name"):
        cpu = line.split(":", 1)[1].strip()
        break
races_rows = sum(1 for _ in open(card)) - 1


def met(ok):
    return "yes" if ok else "no"


def row(measure, ours, theirs, goal, ok, unit="s", digits=3):
    ratio = ours / theirs
    return (f"| {measure} | {ours:.{digits}f} {unit} | {theirs:.{digits}f} {unit} | {ratio:.2f}x "
            f"| {goal} | {met(ok(ratio))} |")


list_ms = med["list"] * 1000
lines = [
    "## Goals (bench/goals_bench.sh)",
    "",
    f"- date: {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d %H:%M} UTC, commit {commit}",
    f"- machine: {cpu}, {os.cpu_count()} CPUs, {platform.machine()}, kernel {platform.release()}",
    f"- load average (1, 5, 15 min): {' '.join(load_before)} before, {' '.join(load_after)} after",
    f"- card: 100,000 races, {races_rows:,} rows (bench/make_card.py, seed 1991); the programs "
    f"alternating, median of {runs} rounds; the start-up median of {5 * runs} starts, 5 a round",
    "- the Release build of build-bench; wall-clock from the spawn to the exit, output to /dev/null",
    "",
    "| figure | korvant | beside it | ratio | goal | met |",
    "| --- | --- | --- | --- | --- | --- |",
    row("import into a new store / sqlite3 NEW.db '.import --csv CARD t'", med["import"],
        med["sqlite3"], "at most 1.0x", lambda r: r <= 1.0),
    row("rank --format csv / mlr --icsv --ocsv cat", med["rank"], med["mlr"], "at most 0.35x",
        lambda r: r <= 0.35),
    f"| list --all, store of 100,000 races | {list_ms:.1f} ms | - | - | at most 100 ms "
    f"| {met(list_ms <= 100)} |",
    f"| list --all peak memory, 100,000 races / 10,000 races | {rss['list'] / 1024:.2f} MiB "
    f"| {rss['small'] / 1024:.2f} MiB | {rss['list'] / rss['small']:.2f}x | flat (at most 1 MiB more) "
    f"| {met(rss['list'] - rss['small'] <= 1024)} |",
    row("start-up to the first screen / dialog --form showing its form", med["start"] * 1000,
        med["dialog"] * 1000, "at most 0.8x", lambda r: r <= 0.8, unit="ms", digits=2),
    "",
]
print("\n".join(lines))
