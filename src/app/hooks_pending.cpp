// Placeholders for the steps of modules still to be built (see hooks.hpp).
#include "app/hooks.hpp"
#include "chat/chat_line.hpp"
#include "hand/button_bar.hpp"

namespace tarvex {

void BlinkStep(Client&) {}

void BuildTable(Client&) {}
void SetUpTableState(Client&) {}
void RunTableFullAnimation(Client&, int) {}
void SetUpObserverTable(Client&) {}
void BuildWallAnimation(Client&) {}
void ThrowDice(Client&, std::array<std::int16_t, 4>&) {}
void ShowCompassAndDealer(Client&) {}
void StartDiscardBlink(Client&) {}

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
