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
// The status line after kPhotoTaken: this, then the photo's whole path.
inline constexpr const char* kPhotoPlace = "照片文件：";
// Photos of one second at most: the first under the moment's name, the others numbered.
inline constexpr int kPhotoCopies = 999;
inline constexpr const char* kMusicBoxTitle = "musicbox";
inline constexpr int kMusicBoxMessage = 1135;

// A strip (0 local, 1..3 the views) and its four icons, shown or hidden together.
void ShowToolStrip(Client& client, int strip, bool shown);
// The pointer is on an icon: it shows its hover picture (the local ones their tooltip box too),
// every other icon its normal one.
void PointerOverIcon(Client& client, int icon);
// The pointer left the icons (another element, the bare table, off the window): all normal, the
// tooltip box hidden.
void PointerOffIcons(Client& client);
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
// Takes a photo of view v (0 the local camera): its last frame, written into the album (the
// folder "photo" where the client writes its files) under a name no file there has yet. The
// status area says so and where it went, or that it failed.
void TakePhoto(Client& client, int view);
// Opens the album folder (made when missing) in the desktop's file browser.
void OpenAlbum(Client& client);
void StartMusicBox(Client& client);
// The photo's name for a moment: year (four digits) month day hour minute second (two digits
// each), no separators, then ".bmp"; copy 2 and on (more photos in one second) put "-<copy>"
// before the ".bmp". No two moments share a name.
std::string PhotoFileName(int year, int month, int day, int hour, int minute, int second,
                          int copy = 1);

// The tool icons, reopen icons and zoom windows: true for what it took (a click on an icon,
// anything in a zoom window). Pointer moves and leaving the window light the icons or put them
// out and still go on to the rest of the table (false).
bool HandleVideoToolInput(Client& client, const InputEvent& event);

}  // namespace tarvex
