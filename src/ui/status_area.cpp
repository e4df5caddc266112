#include "ui/status_area.hpp"

#include "core/client.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

Element& Line(Client& client, int line) {
    return client.scene.table.At(names::kSysmsg, static_cast<std::size_t>(line));
}

}  // namespace

void SetStatusLine(Client& client, int line, const std::string& text) {
    Element& element = Line(client, line);
    element.lines.clear();
    if (!text.empty()) element.lines.push_back(text);
}

const std::string& StatusLine(const Client& client, int line) {
    // The string is static so that the reference returned for an empty line stays valid after the
    // call.
    static const std::string kEmpty;
    const Element& element = client.scene.table.At(names::kSysmsg, static_cast<std::size_t>(line));
    return element.lines.empty() ? kEmpty : element.lines.front();
}

void AddSystemMessage(Client& client, const std::string& text) {
    // Each line holds at most one entry; an entry may be an empty text and still counts.
    Element& older = Line(client, 0);
    Element& newer = Line(client, 1);
    if (newer.lines.empty()) {
        Element& target = older.lines.empty() ? older : newer;
        target.lines.assign(1, text);
        return;
    }
    older.lines.assign(1, newer.lines.front());
    newer.lines.assign(1, text);
}

}  // namespace tarvex
