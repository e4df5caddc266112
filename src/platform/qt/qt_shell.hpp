#pragma once
// The Shell port on Qt: the desktop's URL handlers and a detached process start, with every
// argument passed as its own string.
#include "platform/ports/shell.hpp"

namespace tarvex::qt {

class QtShell : public Shell {
  public:
    bool OpenAddress(const std::string& address) override;
    bool OpenFolder(const std::string& path) override;
    bool StartProgram(const std::string& program,
                      const std::vector<std::string>& arguments) override;
};

}  // namespace tarvex::qt
