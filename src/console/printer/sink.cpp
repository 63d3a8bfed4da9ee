/*
 * Picks the sink for a parsed destination and puts errno values into the parenthesised form that
 * ends a fault message.
 */
#include "console/printer/sink.h"

#include <cstring>

namespace korvant::console {

std::unique_ptr<Sink> MakeSink(const Destination& destination) {
  if (destination.kind == Destination::Kind::kCommand) return MakeCommandSink(destination.words);
  return MakeFileSink(destination.path);
}

std::string Reason(int error) {
  return "(" + std::string(std::strerror(error)) + ")";
}

}  // namespace korvant::console
