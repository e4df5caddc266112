#pragma once
#include <string_view>

namespace tarvex {

// The life of the process itself: the log and the end. Ending goes through here so that tests
// and the fuzzer see it as an outcome instead of an exit.
class Process {
  public:
    virtual ~Process() = default;
    virtual void Log(std::string_view line) = 0;
    // Asks the shell to end the program once the current event returns. The core stops
    // handling events as soon as it has called this.
    virtual void Terminate(int exitCode) = 0;
    // Takes the per-user lock that keeps a second client from running beside this one; false
    // when another client already holds it.
    virtual bool ClaimSingleInstance() = 0;
};

}  // namespace tarvex
