#include "console/printer/line_printer.h"

namespace korvant::console {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
}

LinePrinter::LinePrinter(std::string destination, std::string defaultPath) {
  outcome_.destination = ParseDestination(destination, defaultPath);
  outcome_.destinationIsDefault = outcome_.destination.kind == Destination::Kind::kFile &&
                                  outcome_.destination.path == defaultPath;
  outcome_.defaultPath = std::move(defaultPath);
}

LinePrinter::~LinePrinter() {
  Finish();
}

void LinePrinter::PrintLine(std::string_view line) {
  job_.emplace_back(line);
  if (job_.size() == 1) return StartJob();
  Send(job_.back());
}

// Opens the destination and sends the job's first line.
void LinePrinter::StartJob() {
  sink_ = MakeSink(outcome_.destination);
  onDefault_ = outcome_.destinationIsDefault;
  if (SinkFault fault = sink_->Open()) return FallBack(*fault);
  Send(job_.back());
}

void LinePrinter::Send(const std::string& line) {
  if (!sink_) return;  // the job is only in memory now
  if (SinkFault fault = sink_->Write(line + std::string(kLineEnd))) FallBack(*fault);
}

// The failed sink is dropped and, unless it was the default file, the job so
// far goes there in full, so that the file holds a complete hard copy.
void LinePrinter::FallBack(const std::string& fault) {
  sink_.reset();
  if (onDefault_ && outcome_.destinationIsDefault) {
    outcome_.destinationFault = fault;
    return;
  }
  if (onDefault_) {
    outcome_.defaultFault = fault;
    return;
  }
  outcome_.destinationFault = fault;
  onDefault_ = true;
  sink_ = MakeFileSink(outcome_.defaultPath);
  if (SinkFault openFault = sink_->Open()) return FallBack(*openFault);
  SendWholeJob();
}

void LinePrinter::SendWholeJob() {
  for (const auto& line : job_) {
    if (!sink_) return;
    Send(line);
  }
}

void LinePrinter::Finish() {
  if (job_.empty()) return;
  while (sink_) {
    SinkFault fault = sink_->Close();
    if (!fault) break;
    FallBack(*fault);  // may open the default file, closed on the next round
  }
  sink_.reset();
  const bool defaultFailed = outcome_.destinationIsDefault ? outcome_.destinationFault.has_value()
                                                           : outcome_.defaultFault.has_value();
  lostAJob_ = lostAJob_ || defaultFailed;
  for (auto& line : JobReport(outcome_)) report_.push_back(std::move(line));
  job_.clear();
  outcome_.destinationFault.reset();
  outcome_.defaultFault.reset();
}

}  // namespace korvant::console
