#include "video/video_session.hpp"

#include <string>

namespace tarvex {

// Nothing to do until the module is built: the client runs without it.
void VideoLogin(Client&) {}
void CloseVideoComponent(Client&) {}
void DropRemoteVideo(Client&) {}
void ResetRemoteVideoPositions(Client&) {}
void AssignVideoChannel(Client&, int) {}
void SetUpLocalCamera(Client&) {}
void HideVideoOfView(Client&, int) {}
void DropVideoOfUser(Client&, const std::string&) {}

}  // namespace tarvex
