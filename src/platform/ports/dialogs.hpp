#pragma once
#include <string>

namespace tarvex {

enum class DialogButtons { Ok, OkCancel, YesNo };
enum class DialogAnswer { Ok, Cancel, Yes, No };

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A modal message box; returns the button the player pressed.
    virtual DialogAnswer MessageBox(const std::string& title, const std::string& text,
                                    DialogButtons buttons) = 0;
};

}  // namespace tarvex
