/*
 * Plays back a queue of scripted keys; TryReadKey and DiscardTypeAhead take keys through ReadKey,
 * so its counters and onRead cover them too.
 */
#include "console/headless.h"

#include "console/keys.h"

namespace korvant::console {

void ScriptedKeyboard::AddNamed(std::string_view name) {
  auto key = KeyByName(name);
  if (!key) throw std::invalid_argument("unknown key name: " + std::string(name));
  keys_.push_back(*key);
}

void ScriptedKeyboard::AddText(std::string_view text) {
  for (char c : text) keys_.emplace_back(1, c);
}

std::string ScriptedKeyboard::ReadKey() {
  // onEmpty gets one chance to add keys; if it adds none, the next check throws.
  if (keys_.empty() && onEmpty) onEmpty();
  if (keys_.empty()) throw KeysExhausted();
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  if (typeAhead > 0) --typeAhead;
  ++readCount_;
  if (onRead) onRead(key);
  return key;
}

std::optional<std::string> ScriptedKeyboard::TryReadKey() {
  if (typeAhead == 0 || keys_.empty()) return std::nullopt;
  return ReadKey();
}

// With typeAhead at 2 and five keys queued, two are dropped and three stay.
void ScriptedKeyboard::DiscardTypeAhead() {
  while (TryReadKey()) {
  }
}

}  // namespace korvant::console
