#pragma once
// The tools around the video pictures: the four icons under each picture (album, zoom, photo,
// music box locally; close, zoom, photo, add friend for the others), the reopen icons, the zoom
// windows in three sizes and the photos.
#include <string>

#include "ui/input_event.hpp"

namespace tarvex {

struct Client;

inline constexpr int kZoomTimerMs = 100;
inline constexpr const char* kPhotoTaken = "照相成功,照片保存在本机相册中。";
inline constexpr const char* kMusicBoxTitle = "musicbox";
inline constexpr int kMusicBoxMessage = 1135;

// A strip (0 local, 1..3 the views) and its four icons, shown or hidden together.
void ShowToolStrip(Client& client, int strip, bool shown);
void PointerOverIcon(Client& client, int icon);
void PointerOverStrip(Client& client);
void ClickToolIcon(Client& client, int icon);
void BlockView(Client& client, int view);
void ReopenView(Client& client, int view);
// Opens the zoom window of view v (0 the local camera) at medium size, or closes a shown one.
void OpenZoomWindow(Client& client, int view);
// A zoom window's buttons: 0 close, 1 enlarge, 2 shrink.
void ClickZoomButton(Client& client, int view, int button);
void ZoomTimerFired(Client& client);
const char* ZoomWindowName(int view);  // frm_Local, frm_Remote1..3
// Hidden, a zoom window keeps its size for the next showing; closed, it opens at medium size.
void HideZoomWindow(Client& client, int view);
void CloseZoomWindow(Client& client, int view);
bool ZoomWindowShown(Client& client, int view);
void TakePhoto(Client& client, int view);
void OpenAlbum(Client& client);
void StartMusicBox(Client& client);
// The photo's name for a moment: year month day hour minute second, no separators or leading
// zeros, then ".bmp".
std::string PhotoFileName(int year, int month, int day, int hour, int minute, int second);

// The tool icons, reopen icons and zoom windows; false for anything else.
bool HandleVideoToolInput(Client& client, const InputEvent& event);

}  // namespace tarvex
