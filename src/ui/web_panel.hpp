#pragma once
// The small web panel over the picture in the table's bottom-right corner: it loads the
// operator's page named by the login reply, and after one failed load stays hidden for the run.
#include <string>
#include <string_view>

#include "model/flags.hpp"

namespace tarvex {

struct Client;
struct InputEvent;

struct WebPanelState {
    Flag16 WebViewFailed = kClear;
    std::string address;  // the page asked for, empty until the login reply names one
};

// Only web pages: an http or https address with a host and nothing that could break out of
// the address (spaces, control characters).
bool IsWebAddress(std::string_view address);

// Navigates the panel to the address and shows it; other addresses are not loaded.
void OpenWebPanel(Client& client, const std::string& address);
// The page finished loading: the panel goes over the picture and in front of it.
void WebPageComplete(Client& client);
// The page could not be loaded: hidden, and never shown again in this run.
void WebNavigationError(Client& client);

// WebPageComplete / WebNavigationError input from the shell's browser.
bool HandleWebPanelInput(Client& client, const InputEvent& event);

}  // namespace tarvex
