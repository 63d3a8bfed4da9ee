#pragma once
// The program's printer: a line sink with a destination chosen at start-up.
// Lines go to a file (appended) or to a command's standard input, each ended
// by CR LF. The destination is opened at the first line, so a run that prints
// nothing creates no file and runs no command. Nothing is said while the
// program owns the screen; Report() tells the user afterwards where the hard
// copy went and what went wrong. When the destination fails, the whole job is
// appended to the default file instead.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/devices.h"
#include "console/printer/job_report.h"
#include "console/printer/sink.h"

namespace korvant::console {

class LinePrinter final : public Printer {
 public:
  // destination: "" for the default file, "|command words", or a path.
  explicit LinePrinter(std::string destination, std::string defaultPath = "korvant.prn");
  ~LinePrinter() override;
  LinePrinter(const LinePrinter&) = delete;
  LinePrinter& operator=(const LinePrinter&) = delete;

  void PrintLine(std::string_view line) override;
  // Ends the job: closes the file or the pipe, waits for the command and
  // falls back on the default file when it failed. Safe to call again; a line
  // printed afterwards starts a new job.
  void Finish();
  // The lines to show on the normal screen once the program has ended; none
  // when nothing was printed.
  std::vector<std::string> Report() const { return report_; }
  // A hard copy was asked for and could not be written anywhere, not to the
  // destination and not to the default file.
  bool LostAJob() const { return lostAJob_; }

 private:
  void StartJob();
  void Send(const std::string& line);
  void FallBack(const std::string& fault);
  void SendWholeJob();

  JobOutcome outcome_;
  std::vector<std::string> job_;  // every line of the job, kept for a fallback
  std::unique_ptr<Sink> sink_;    // null before the first line and once all failed
  bool onDefault_ = false;        // sink_ is the default file
  std::vector<std::string> report_;
  bool lostAJob_ = false;
};

}  // namespace korvant::console
