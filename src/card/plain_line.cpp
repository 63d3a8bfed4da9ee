#include "card/plain_line.h"

#include <array>

namespace korvant::card {
namespace {

// The bytes that end a field or a line, or that need the parser.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> special{};
  for (unsigned char c : {',', '\n', '\r', '"'}) special[c] = true;
  return special;
}();

}  // namespace

PlainLine SplitPlainLine(std::string_view bytes, std::size_t keep,
                         std::vector<std::string_view>& fields) {
  fields.clear();
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const char* field = begin;
  std::size_t count = 0;
  const auto endField = [&](const char* at) {
    if (count++ < keep) fields.emplace_back(field, static_cast<std::size_t>(at - field));
    field = at + 1;
  };
  for (const char* at = begin; at != end; ++at) {
    if (!kSpecial[static_cast<unsigned char>(*at)]) continue;
    if (*at == ',') {
      endField(at);
      continue;
    }
    std::size_t lineEnd = 1;
    if (*at == '\r' && at + 1 != end && at[1] == '\n') {
      lineEnd = 2;
    } else if (*at != '\n') {
      return {};  // a quote or a CR alone: the parser's to read
    }
    if (at != begin) endField(at);
    const auto content = static_cast<std::size_t>(at - begin);
    return {content + lineEnd, std::string_view(begin, content), count};
  }
  return {};  // the line goes on past these bytes
}

}  // namespace korvant::card
