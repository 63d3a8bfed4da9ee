#pragma once
// One whole run of korvant as a list of keys: the logo's key, a full race of
// 13 horses typed into the race form (with one refused letter on the way; the
// last rating leaves the form), the results screen's key and "no" to the hard copy.

#include <string>
#include <vector>

namespace korvant::bench {

enum class KeyKind {
  kOther,
  kTyped,          // a character echoed in its field, the cursor staying in it
  kFills,          // the character that fills its field; the cursor moves on
  kEnter,          // Enter moving to the next field
  kRefused,        // a letter in the date field: refused with a message
  kClearsMessage,  // the next key: the message goes, the digit is echoed
};

struct ScriptKey {
  std::string terminalBytes;  // what an xterm sends for the key
  std::string keyText;        // what the program's keyboard delivers
  KeyKind kind = KeyKind::kOther;
};

std::vector<ScriptKey> WholeRaceRun();

// What the race form holds after WholeRaceRun, to check that the keys did
// what the runner counts them as.
struct ExpectedRace {
  std::string track;
  std::vector<std::string> names;         // horses 1 to 13
  std::vector<std::vector<int>> ratings;  // 13 x 8
};
const ExpectedRace& WholeRace();

const char* KindName(KeyKind kind);

}  // namespace korvant::bench
