#pragma once
// Steps the main loop, the event router and the connection paths call into modules that are not
// built yet. Each does nothing for now; the module that owns it moves the declaration into its
// own header and the definition out of hooks_pending.cpp.
#include <array>
#include <cstdint>
#include <string>

#include "platform/ports/window_bus.hpp"
#include "ui/input_event.hpp"

namespace tarvex {

struct Client;

// Main loop steps.
void BlinkStep(Client& client);             // the chat button's blink

// Table presentation, pictures and sound.
void StartSoundOutput(Client& client);  // flags on, sound table, start-up sound
void StopSoundOutput(Client& client);
void AssignVoices(Client& client);      // a voice per seat once the table is full

// Chat.
void ClearChatHistory(Client& client);
void CloseSpeechBubbles(Client& client);
void EndMatchChat(Client& client);  // bubbles closed, match-started flag cleared

// Video.
void VideoLogin(Client& client);  // relay at the server host, port 8888, three slots
void CloseVideoComponent(Client& client);
void DropRemoteVideo(Client& client);             // every remote position, then the lists
void ResetRemoteVideoPositions(Client& client);   // panes hidden, windows closed
void AssignVideoChannel(Client& client, int view);
void SetUpLocalCamera(Client& client);
void HideVideoOfView(Client& client, int view);
void DropVideoOfUser(Client& client, const std::string& loginName);
}  // namespace tarvex
