#pragma once
// A sink takes the bytes of one print job to its destination. Every step
// answers nullopt when it went well, or what went wrong as the end of a
// sentence about the destination ("could not be opened (No such file or
// directory)").

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer/destination.h"

namespace korvant::console {

using SinkFault = std::optional<std::string>;

// A sink owns its file or its command's pipe and process: it is not copied.
class Sink {
 public:
  Sink() = default;
  virtual ~Sink() = default;
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  virtual SinkFault Open() = 0;
  virtual SinkFault Write(std::string_view bytes) = 0;
  // Ends the job; for a command this waits for it and checks how it ended.
  // A second call does nothing.
  virtual SinkFault Close() = 0;
};

std::unique_ptr<Sink> MakeFileSink(std::string path);
std::unique_ptr<Sink> MakeCommandSink(std::vector<std::string> words);
std::unique_ptr<Sink> MakeSink(const Destination& destination);

// The reason for an errno value, as in "(No such file or directory)".
std::string Reason(int error);

}  // namespace korvant::console
