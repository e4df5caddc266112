#include "ui/status_area.hpp"

#include "app/client.hpp"

namespace tarvex {
namespace {

Element& Line(Client& client, int line) { return client.scene.table.At("Sysmsg", static_cast<std::size_t>(line)); }

}  // namespace

void SetStatusLine(Client& client, int line, const std::string& text) {
    Element& element = Line(client, line);
    element.lines.clear();
    if (!text.empty()) element.lines.push_back(text);
}

const std::string& StatusLine(const Client& client, int line) {
    static const std::string kEmpty;
    const Element& element = client.scene.table.At("Sysmsg", static_cast<std::size_t>(line));
    return element.lines.empty() ? kEmpty : element.lines.front();
}

void AddSystemMessage(Client& client, const std::string& text) {
    if (StatusLine(client, 1).empty()) {
        SetStatusLine(client, StatusLine(client, 0).empty() ? 0 : 1, text);
        return;
    }
    SetStatusLine(client, 0, StatusLine(client, 1));
    SetStatusLine(client, 1, text);
}

}  // namespace tarvex
