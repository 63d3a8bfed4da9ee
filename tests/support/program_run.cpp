/*
 * Spawns a program with its standard streams redirected, waits for it to end and returns its
 * status and what it wrote. The argument and environment words are copied into local strings,
 * whose pointers go to posix_spawn with the list of redirections. The captured files are read back
 * after the wait, when the program has ended.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace korvant::test_support {
namespace {

// The pointers lead into the strings of words, so that vector must outlive the result and stay
// unchanged. An empty list gives a lone null.
std::vector<char*> NullEnded(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const ProgramCall& call) {
  // The output goes to files, not pipes, so that a large output on one stream
  // never blocks the program while the other is read.
  const TempFolder capture;
  std::vector<std::string> argWords{program};
  argWords.insert(argWords.end(), call.args.begin(), call.args.end());
  std::vector<std::string> envWords = call.env;
  std::vector<char*> argv = NullEnded(argWords);
  std::vector<char*> envp = NullEnded(envWords);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, call.input.c_str(), O_RDONLY, 0);
  if (call.stdoutFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, call.stdoutFd, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, capture.File("out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, capture.File("err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ProgramRun run;
  pid_t pid = 0;
  // When the spawn fails, the status keeps its -1 and there is no child to wait for.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit with 3 gives 3; an end by signal 9 gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = call.stdoutFd >= 0 ? "" : FileBytes(capture.File("out"));
  run.err = FileBytes(capture.File("err"));
  return run;
}

}  // namespace korvant::test_support
