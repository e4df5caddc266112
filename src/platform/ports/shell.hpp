#pragma once
// The desktop's own handlers: the user's browser for a web address, the file manager for a
// folder, a helper program started beside us. Each takes its arguments as separate strings;
// nothing ever goes through a command interpreter.
#include <string>
#include <vector>

namespace tarvex {

class Shell {
  public:
    virtual ~Shell() = default;
    // Hands an http or https address to the user's browser; false when no handler took it.
    virtual bool OpenAddress(const std::string& address) = 0;
    // Shows a folder of the local file system.
    virtual bool OpenFolder(const std::string& path) = 0;
    // Starts a program detached from us, without taking the focus.
    virtual bool StartProgram(const std::string& program,
                              const std::vector<std::string>& arguments) = 0;
};

}  // namespace tarvex
