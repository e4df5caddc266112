// Placeholders for the steps of modules still to be built (see hooks.hpp).
#include "app/hooks.hpp"
#include "chat/chat_line.hpp"
#include "hand/button_bar.hpp"

namespace tarvex {

void BlinkStep(Client&) {}

void StartSoundOutput(Client&) {}
void StopSoundOutput(Client&) {}
void AssignVoices(Client&) {}

void ClearChatHistory(Client&) {}
void CloseSpeechBubbles(Client&) {}
void EndMatchChat(Client&) {}

void VideoLogin(Client&) {}
void CloseVideoComponent(Client&) {}
void DropRemoteVideo(Client&) {}
void ResetRemoteVideoPositions(Client&) {}
void AssignVideoChannel(Client&, int) {}
void SetUpLocalCamera(Client&) {}
void HideVideoOfView(Client&, int) {}
void DropVideoOfUser(Client&, const std::string&) {}

void SendChatLine(Client&) {}

}  // namespace tarvex
