/*
 * Carries a factor table to an outside R program and brings its fit back. WithoutDeadHeats narrows
 * the table to races with one winner, WriteRacesCsv turns a table into one row per horse, and
 * RunClogit starts the script in a child process, waits for it and parses the CSV it leaves. The
 * two files are the whole exchange, so the races must be written before RunClogit is called.
 */
#include "clogit_side.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace korvant::bench {
namespace {}  // namespace

bool Run(const std::vector<std::string>& argv) {
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only if execvp fails. _exit keeps the child from flushing stdio buffers copied from
    // the parent, which would print their contents twice.
    _exit(127);
  }
  int status = 0;
  // The test of child comes first: after a failed fork its -1 would make waitpid wait for
  // whichever child ends next. Death by a signal counts as failure too.
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

namespace {

// "x3" -> 2
int FactorIndex(const std::string& quotedName) {
  // Searching for the x skips a leading quote, and stoi stops at the closing one.
  const std::size_t at = quotedName.find('x');
  return at == std::string::npos ? -1 : std::stoi(quotedName.substr(at + 1)) - 1;
}

void ReadLine(const std::string& line, ClogitFit& fit) {
  std::vector<std::string> cells;
  std::stringstream split(line);
  for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
  // Three cells mean a coefficient row, two a named figure; other lines are ignored. The index
  // check keeps writes inside the eight factors.
  if (cells.size() == 3 && FactorIndex(cells[0]) >= 0 && FactorIndex(cells[0]) < 8) {
    fit.coefficients[FactorIndex(cells[0])] = std::stod(cells[1]);
    fit.standardErrors[FactorIndex(cells[0])] = std::stod(cells[2]);
  } else if (cells.size() == 2 && cells[0] == "seconds") {
    fit.seconds = std::stod(cells[1]);
  } else if (cells.size() == 2 && cells[0] == "iterations") {
    fit.iterations = std::stoi(cells[1]);
  } else if (cells.size() == 2 && cells[0] == "loglik") {
    fit.logLikelihood = std::stod(cells[1]);
  }
}

}  // namespace

void WriteRacesCsv(const study::FactorTable& table, const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) throw std::runtime_error("cannot write " + path);
  std::fputs("race,win,x1,x2,x3,x4,x5,x6,x7,x8\n", out);
  for (std::size_t r = 0; r < table.Races(); ++r) {
    for (int i = 0; i < table.Horses(r); ++i) {
      std::fprintf(out, "%zu,%d", r + 1, study::Won(table.winners[r], i) ? 1 : 0);
      // 17 digits of the float widened to double: R's double is that float.
      for (int j = 0; j < study::kFactorCount; ++j)
        std::fprintf(out, ",%.17g", double{table.Shares(r)[i * study::kFactorCount + j]});
      std::fputc('\n', out);
    }
  }
  // Buffered rows may reach the disk only here, so a full disk can show first in fclose.
  if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + path);
}

study::FactorTable WithoutDeadHeats(const study::FactorTable& table) {
  study::FactorTable kept;
  kept.start.push_back(0);
  for (std::size_t r = 0; r < table.Races(); ++r) {
    if (study::WinnerCount(table.winners[r]) != 1) continue;
    const float* shares = table.Shares(r);
    kept.shares.insert(kept.shares.end(), shares,
                       shares + std::size_t(table.Horses(r)) * study::kFactorCount);
    // The running horse count closes each kept race: fields of 8 and 10 give starts 0, 8, 18.
    kept.start.push_back(static_cast<std::uint32_t>(kept.shares.size() / study::kFactorCount));
    kept.winners.push_back(table.winners[r]);
  }
  return kept;
}

std::optional<ClogitFit> RunClogit(const std::string& rscript, const std::string& script,
                                   const std::string& racesCsv, const std::string& outCsv) {
  if (!Run({rscript, script, racesCsv, outCsv})) {
    std::cerr << "study bench: " << rscript << " " << script << " failed\n";
    return std::nullopt;
  }
  std::ifstream in(outCsv);
  ClogitFit fit;
  for (std::string line; std::getline(in, line);) ReadLine(line, fit);
  return fit;
}

}  // namespace korvant::bench
