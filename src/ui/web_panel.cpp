/*
 * Shows a web page in the panel over the bird picture. OpenWebPanel accepts only http or https
 * addresses whose authority is a bare host, then records the address and shows the view.
 * Page-complete and navigation-error events arrive through HandleWebPanelInput. A navigation error
 * sets WebViewFailed, and after that opening and re-showing do nothing, since nothing here clears
 * it. The platform web port is optional; the scene element is updated either way.
 */
#include "ui/web_panel.hpp"

#include <algorithm>
#include <cctype>

#include "core/client.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only `text` is lowered, so `prefix` must be passed in lowercase.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    std::size_t rest = 0;
    if (StartsWithNoCase(address, "http://"))
        rest = 7;
    else if (StartsWithNoCase(address, "https://"))
        rest = 8;
    else
        return false;
    // The authority names a host and nothing else: user information ("user:pass@") could
    // dress one host up as another, and a backslash is read as a slash by browsers.
    const std::size_t end = std::min(address.find_first_of("/?#", rest), address.size());
    // For an https address whose first '/' is at index 15, the authority is the 7 characters
    // 8..14; if there is no '/', '?' or '#', it runs to the end.
    const std::string_view authority = address.substr(rest, end - rest);
    if (authority.empty() || authority.front() == ':') return false;  // no host
    if (authority.find_first_of("@\\") != std::string_view::npos) return false;
    // The whole address, not only the authority, must be free of spaces, control bytes and DEL.
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

void OpenWebPanel(Client& client, const std::string& address) {
    if (client.web.WebViewFailed != kClear || !IsWebAddress(address)) return;
    client.web.address = address;
    client.scene.table.At(names::kWebBrowser1).visible = true;
    if (client.ports.web != nullptr) {
        client.ports.web->Navigate(address);
        client.ports.web->SetVisible(true);
    }
}

void WebPageComplete(Client& client) {
    // An empty address means no page was opened, so a late completion shows nothing.
    if (client.web.WebViewFailed != kClear || client.web.address.empty()) return;
    SceneWindow& t = client.scene.table;
    const Element& bird = t.At(names::kBird);
    Element& view = t.At(names::kWebBrowser1);
    // Puts the view back 2 pixels inside the bird picture and above it, as the table layout first
    // placed it.
    view.left = bird.left + 2;
    view.top = bird.top + 2;
    view.z = bird.z + 10;
    view.visible = true;
    if (client.ports.web != nullptr) client.ports.web->SetVisible(true);
}

void WebNavigationError(Client& client) {
    client.scene.table.At(names::kWebBrowser1).visible = false;
    client.web.WebViewFailed = kSet;
    if (client.ports.web != nullptr) client.ports.web->SetVisible(false);
}

bool HandleWebPanelInput(Client& client, const InputEvent& event) {
    if (event.kind == InputKind::WebPageComplete) {
        WebPageComplete(client);
        return true;
    }
    if (event.kind == InputKind::WebNavigationError) {
        WebNavigationError(client);
        return true;
    }
    // Other kinds of event are left to the caller.
    return false;
}

}  // namespace tarvex
