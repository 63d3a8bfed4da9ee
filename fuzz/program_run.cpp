/*
 * Feeds a key script to a fresh headless program and checks the invariants from the key queue's
 * read callback, so each key read passes through the checker. When the script runs out, closing
 * keys are added until the program ends or kTailBound is passed. The report is filled in once Run
 * returns.
 */
#include "program_run.h"

#include "console/keys.h"
#include "invariants.h"
#include "key_bytes.h"
#include "program/program_fixture.h"

namespace korvant::fuzz {
namespace {

// Adds the reading key's number and name to a broken rule.
[[noreturn]] void Rethrow(const InvariantBroken& e, std::size_t keyNo, const std::string& key,
                          std::size_t inputKeys) {
  const std::string where = keyNo <= inputKeys ? "input key " : "closing key ";
  throw InvariantBroken(std::string(e.what()) + " (before reading " + where +
                        std::to_string(keyNo) + ": " + console::KeyName(key) + ")");
}

}  // namespace

RunReport RunProgram(std::span<const std::uint8_t> input) {
  return RunProgramOnKeys(KeysFromBytes(input));
}

RunReport RunProgramOnKeys(const std::vector<std::string>& keys) {
  race::fixtures::HeadlessProgram p;
  InvariantChecker checker(p);
  RunReport report;
  report.inputKeys = keys.size();
  for (const std::string& key : keys) p.keys().Add(key);
  p.keys().onEmpty = [&] {
    for (const std::string& key : ClosingKeys()) p.keys().Add(key);
  };
  // The callbacks hold references to locals of this function, which is sound because Run finishes
  // before they go out of scope.
  p.keys().onRead = [&](const std::string& key) {
    const std::size_t keyNo = p.keys().ReadCount();
    // With 10 input keys, reading key 43 throws. This stands outside the try, so the message gets
    // no key name added.
    if (keyNo > report.inputKeys + kTailBound)
      throw InvariantBroken("the program does not end: " + std::to_string(kTailBound) +
                            " closing keys read");
    try {
      checker.Check();
    } catch (const InvariantBroken& e) {
      Rethrow(e, keyNo, key, report.inputKeys);
    }
  };
  p.program.Run();
  report.keysRead = p.keys().ReadCount();
  // The program may end with input keys unread; 7 read of 10 must give 0, where the unsigned
  // subtraction would wrap.
  report.closingKeys = report.keysRead > report.inputKeys ? report.keysRead - report.inputKeys : 0;
  report.printedLines = p.hc.printer.lines.size();
  const console::Cursor& end = p.hc.screen.GetCursor();
  if (end.row != 22 || end.col != 1)
    throw InvariantBroken("the run ends with the cursor at " + std::to_string(end.row) + "," +
                          std::to_string(end.col));
  return report;
}

}  // namespace korvant::fuzz
