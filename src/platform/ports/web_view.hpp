#pragma once
#include <string>

namespace tarvex {

// The small web panel of the table window.
class WebView {
  public:
    virtual ~WebView() = default;
    virtual void Navigate(const std::string& address) = 0;
    virtual void SetVisible(bool visible) = 0;
};

}  // namespace tarvex
