#pragma once
// The plug-ins (libtarvex-*.so) lie beside the program; each has one entry point that makes what
// it carries. The library stays loaded for the rest of the run, as what it made needs it.
#include <string>

namespace tarvex::qt {

// The entry point `symbol` of the plug-in lib<name>.so beside the program, or null with `problem`
// saying why (the plug-in is missing, or is not one of ours).
void* ResolvePluginEntry(const char* name, const char* symbol, std::string* problem);

}  // namespace tarvex::qt
