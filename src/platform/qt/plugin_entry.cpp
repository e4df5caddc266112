#include "platform/qt/plugin_entry.hpp"

#include <QCoreApplication>
#include <QLibrary>

namespace tarvex::qt {

void* ResolvePluginEntry(const char* name, const char* symbol, std::string* problem) {
    // A QLibrary going out of scope leaves the library loaded.
    QLibrary plugin(QCoreApplication::applicationDirPath() + "/lib" + name);
    void* entry = reinterpret_cast<void*>(plugin.resolve(symbol));
    if (entry == nullptr && problem != nullptr) *problem = plugin.errorString().toStdString();
    return entry;
}

}  // namespace tarvex::qt
