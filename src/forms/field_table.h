#pragma once
// The field table: one text record of 16 comma-separated items per field,
// ordered by a 16-bit key. The application hands the engine its table; a
// form's field k is the first record whose key is not below the form's first
// key + (k - 1).

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "forms/field_def.h"

namespace korvant::forms {

// Reads one record: numbers as decimal integers, texts between double quotes,
// an empty item as the empty text. Hidden and the forced display-only flag are
// not applied here (that is the loading step's business).
FieldDef ParseFieldRecord(std::string_view record);

class FieldTable {
 public:
  void AddRecord(int key, std::string record) { records_[key] = std::move(record); }
  // Makes the records from firstKey on describe form formNo.
  void SetFirstKey(int formNo, int firstKey) { firstKeys_[formNo] = firstKey; }

  // The text of the first record whose key is not below key.
  std::optional<std::string> RecordFrom(int key) const;
  // Field fieldNo of form formNo, or nullopt when the form has no records.
  std::optional<FieldDef> Read(int formNo, int fieldNo) const;

 private:
  std::map<int, std::string> records_;
  std::map<int, int> firstKeys_;
};

}  // namespace korvant::forms
