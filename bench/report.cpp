/*
 * Turns the measured rounds into a Markdown report and the recorded steps into a plain log. For
 * each round, groups of rows are built from the measurements, joined and printed as one table;
 * values are formatted on the way, while targets are judged on the unrounded numbers. Steps are
 * found by name, so the names given to them when recorded must equal the ones looked up here. Only
 * the first round also has its bytes dumped.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "escape_text.h"
#include "race_script.h"
#include "stats.h"

namespace korvant::bench {
namespace {

// Upper limits for korvant: the first two are bytes per key and judge its largest step, the third
// is memory. The memory row spells its limit out as text, so a change to kMaxPeakMiB has to be
// made there too.
constexpr double kMaxTypedBytes = 24;
constexpr double kMaxMoveBytes = 16;
constexpr double kMaxPeakMiB = 8;
constexpr double kKiBPerMiB = 1024;

// One table line, already formatted. "-" stands for a value that is not given, and an empty target
// and met mean that the row is not judged.
struct Row {
  std::string measure;
  std::string korvant;
  std::string dialog;
  std::string ratio;
  std::string target;
  std::string met;
};

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Ratio(double korvant, double dialog) {
  // Below 1 korvant needs less: 3 against 4 gives "0.75". A dialog value of 0 gives "-" instead of
  // a division by zero.
  return dialog > 0 ? Fixed(korvant / dialog, 2) : "-";
}

std::string Met(bool met) {
  return met ? "yes" : "**no**";
}

// A name that matches no step gives an empty list, which MedianMax prints as "-" and KeyRow counts
// as a missed target for korvant.
std::vector<double> StepSizes(const Session& session, const std::string& name) {
  std::vector<double> sizes;
  for (const Step& step : session.steps) {
    if (step.name == name) sizes.push_back(static_cast<double>(step.bytes.size()));
  }
  return sizes;
}

double Max(const std::vector<double>& values) {
  return Quantile(values, 1.0);
}

// "median (max)" of a step's byte counts.
std::string MedianMax(const std::vector<double>& sizes) {
  // Keeps empty lists away from Median and Quantile.
  if (sizes.empty()) return "-";
  return Fixed(Median(sizes), 0) + " (" + Fixed(Max(sizes), 0) + ")";
}

// The pointer leads into the session's own list and is valid only while that list is unchanged.
const Step* FirstStep(const Session& session, const std::string& name) {
  for (const Step& step : session.steps) {
    if (step.name == name) return &step;
  }
  return nullptr;
}

Row StartupRow(const Round& round) {
  const double korvant = Median(round.korvantStartupMs);
  const double dialog = Median(round.dialogStartupMs);
  // The verdict uses the unrounded medians, so 2.004 against 2.001 prints as 2.00 on both sides
  // with ratio 1.00 and still misses the target.
  return {"start-up to the first screen, ms (median of " +
              std::to_string(round.korvantStartupMs.size()) + ")",
          Fixed(korvant, 2),
          Fixed(dialog, 2),
          Ratio(korvant, dialog),
          "<= dialog",
          Met(korvant <= dialog)};
}

std::vector<Row> ScreenRows(const Round& round) {
  // The first key is the logo's: what follows it is the race form.
  const double formBytes = round.korvant.steps.empty()
                               ? 0
                               : static_cast<double>(round.korvant.steps.front().bytes.size());
  // Compared with korvant's form and not with its logo, because dialog opens with its form at
  // once.
  const auto dialogFirst = static_cast<double>(round.dialog.firstScreen.size());
  return {
      {"bytes: logo screen", std::to_string(round.korvant.firstScreen.size()), "-", "-", "", ""},
      {"bytes: race form's first paint / dialog's first form", Fixed(formBytes, 0),
       Fixed(dialogFirst, 0), Ratio(formBytes, dialogFirst), "", ""},
  };
}

Row KeyRow(const std::string& measure, const std::vector<double>& korvant,
           const std::vector<double>& dialog, double limit) {
  // The largest korvant step must keep the limit and must not exceed dialog's median. Sizes 10, 12
  // and 20 with limit 24 and a dialog median of 18 fail, since 20 is above 18. Without dialog
  // steps only the limit counts; without korvant steps the target is missed.
  const bool met = !korvant.empty() && Max(korvant) <= limit &&
                   (dialog.empty() || Max(korvant) <= Median(dialog));
  return {measure,
          MedianMax(korvant),
          MedianMax(dialog),
          dialog.empty() ? "-" : Ratio(Median(korvant), Median(dialog)),
          "<= " + Fixed(limit, 0) + " and <= dialog",
          Met(met)};
}

std::vector<Row> KeyRows(const Round& round) {
  // Looks up korvant's steps by the same KindName text that the dumps use.
  auto sizes = [&round](KeyKind kind) { return StepSizes(round.korvant, KindName(kind)); };
  const auto dialogTyped = StepSizes(round.dialog, kDialogTyped);
  const auto dialogMove = StepSizes(round.dialog, kDialogMove);
  return {
      KeyRow("bytes: one typed character, median (max)", sizes(KeyKind::kTyped), dialogTyped,
             kMaxTypedBytes),
      KeyRow("bytes: Enter to the next field / dialog's Down", sizes(KeyKind::kEnter), dialogMove,
             kMaxMoveBytes),
      {"bytes: character filling its field (echo and move)", MedianMax(sizes(KeyKind::kFills)), "-",
       "-", "", ""},
      {"bytes: refused letter, message shown", MedianMax(sizes(KeyKind::kRefused)), "-", "-", "",
       ""},
      {"bytes: next key, message cleared and digit echoed",
       MedianMax(sizes(KeyKind::kClearsMessage)), "-", "-", "", ""},
  };
}

std::string WaitText(const WaitCost& wait) {
  // Nanoseconds become milliseconds: 250000 ns without ticks or output reads "0.250 (ticks 0, 0
  // bytes)".
  return Fixed(static_cast<double>(wait.cpuNs) / 1e6, 3) + " (ticks " + Fixed(wait.cpuTicksMs, 0) +
         ", " + std::to_string(wait.bytes) + " bytes)";
}

std::vector<Row> ResourceRows(const Round& round) {
  const double korvantMiB = static_cast<double>(round.korvant.peakKiB) / kKiBPerMiB;
  const double dialogMiB = static_cast<double>(round.dialog.peakKiB) / kKiBPerMiB;
  // Ticks are too coarse to show short work, so the CPU clock must also stay below 500000 ns,
  // which is half a millisecond.
  const bool idle = round.korvant.wait.cpuTicksMs == 0 && round.korvant.wait.cpuNs < 500'000;
  // Judged on the larger of the two readings: VmHWM misses the last key's work.
  const double korvantMaxMiB =
      static_cast<double>(std::max(round.korvant.peakKiB, round.korvant.maxRssKiB)) / kKiBPerMiB;
  return {
      {"CPU while waiting 5 s for a key, ms", WaitText(round.korvant.wait),
       WaitText(round.dialog.wait), "-", "0 ms", Met(idle)},
      {"peak resident memory (VmHWM), MiB", Fixed(korvantMiB, 2), Fixed(dialogMiB, 2),
       Ratio(korvantMiB, dialogMiB), "", ""},
      {"ru_maxrss at exit, MiB",
       Fixed(static_cast<double>(round.korvant.maxRssKiB) / kKiBPerMiB, 2),
       Fixed(static_cast<double>(round.dialog.maxRssKiB) / kKiBPerMiB, 2), "-",
       "<= 8 (both readings)", Met(korvantMaxMiB <= kMaxPeakMiB)},
  };
}

std::vector<Row> EngineRows(const EngineTiming& engine) {
  // Goes into the label of the first row, so that the table tells how many samples are behind the
  // percentiles.
  const std::string runs =
      std::to_string(engine.runs) + " runs x " + std::to_string(engine.keysPerRun) + " keys";
  return {
      {"engine time per key, us, median (p99), " + runs,
       Fixed(engine.medianKeyNs / 1e3, 2) + " (" + Fixed(engine.p99KeyNs / 1e3, 2) + ")", "-", "-",
       "", ""},
      {"rendering per key, us, median (p99)",
       Fixed(engine.medianRenderNs / 1e3, 2) + " (" + Fixed(engine.p99RenderNs / 1e3, 2) + ")", "-",
       "-", "", ""},
  };
}

std::string Table(const std::vector<Row>& rows) {
  std::string out = "| measure | korvant | dialog --form | ratio | target | met |\n";
  out += "| --- | --- | --- | --- | --- | --- |\n";
  for (const Row& r : rows) {
    // Cells are inserted as they are, so none may contain a '|', which would start a new column.
    out += "| " + r.measure + " | " + r.korvant + " | " + r.dialog + " | " + r.ratio + " | " +
           r.target + " | " + r.met + " |\n";
  }
  return out;
}

std::string RoundTable(const Round& round) {
  // The order in which the parts are joined is the order of the rows in the table.
  std::vector<Row> rows{StartupRow(round)};
  for (auto part :
       {ScreenRows(round), KeyRows(round), ResourceRows(round), EngineRows(round.engine)}) {
    rows.insert(rows.end(), part.begin(), part.end());
  }
  return Table(rows);
}

std::string Dump(const Session& session, const std::string& name) {
  const Step* step = FirstStep(session, name);
  // A kind of step that never occurred leaves no trace in the dump, not even a heading.
  if (step == nullptr) return "";
  return name + " (" + std::to_string(step->bytes.size()) + " bytes):\n    " +
         DumpSequences(step->bytes) + "\n";
}

std::string Dumps(const Round& round) {
  // The fence makes Markdown show the escapes literally, so that \e and the brackets survive; it
  // is closed in the return below.
  std::string out = "```\nkorvant\n";
  for (KeyKind kind :
       {KeyKind::kTyped, KeyKind::kEnter, KeyKind::kRefused, KeyKind::kClearsMessage}) {
    out += Dump(round.korvant, KindName(kind));
  }
  out += "dialog --form\n" + Dump(round.dialog, kDialogTyped) + Dump(round.dialog, kDialogMove);
  return out + "```\n";
}

std::string MachineText(const Machine& m) {
  return "- date: " + m.date + "\n- commit: " + m.commit + "\n- CPU: " + m.cpuModel + ", " +
         std::to_string(m.cores) + " cores\n- kernel: " + m.kernel + "\n- ncurses: " + m.ncurses +
         "\n- dialog: " + m.dialog + "\n";
}

}  // namespace

std::string StepLog(const Session& session) {
  std::string out;
  for (size_t k = 0; k < session.steps.size(); ++k) {
    const Step& step = session.steps[k];
    // Steps are numbered from 1, and a step without output still gets its line with size 0, so the
    // numbers keep matching the order of the keys.
    out += std::to_string(k + 1) + " " + step.name + " " + std::to_string(step.bytes.size()) +
           ": " + DumpSequences(step.bytes) + "\n";
  }
  return out;
}

std::string FormatReport(const Machine& machine, const std::vector<Round>& rounds) {
  std::string out =
      "# Benchmark results\n\nWritten by `scripts/bench.sh`; see bench/README.md.\n\n";
  out += MachineText(machine);
  for (size_t r = 0; r < rounds.size(); ++r) {
    out += "\n## Round " + std::to_string(r + 1) + "\n\n" + RoundTable(rounds[r]);
  }
  // front() needs a round; without one the report ends after the machine's description.
  if (!rounds.empty()) {
    out += "\n## What one step sends (round 1, first of each kind)\n\n" + Dumps(rounds.front());
  }
  return out;
}

}  // namespace korvant::bench
