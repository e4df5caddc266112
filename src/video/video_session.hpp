#pragma once
// The peer video session: the relay login, a channel per seat, the panes.
#include <string>

namespace tarvex {

struct Client;

void VideoLogin(Client& client);  // relay at the server host, port 8888, three slots
void CloseVideoComponent(Client& client);
void DropRemoteVideo(Client& client);            // every remote position, then the lists
void ResetRemoteVideoPositions(Client& client);  // panes hidden, windows closed
void AssignVideoChannel(Client& client, int view);
void SetUpLocalCamera(Client& client);
void HideVideoOfView(Client& client, int view);
void DropVideoOfUser(Client& client, const std::string& loginName);

}  // namespace tarvex
