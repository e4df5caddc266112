#include "video/video_tools.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/client.hpp"
#include "core/lifecycle.hpp"
#include "ui/scene_names.hpp"
#include "ui/sound/sound_channels.hpp"
#include "ui/status_area.hpp"
#include "ui/window_placement.hpp"
#include "video/video_session.hpp"

namespace tarvex {
namespace {

constexpr int kIcons = 16;
constexpr double kTwipsPerPixel = 15.0;
constexpr double kTipHeight = 14;

struct Icon {
    int normal;
    int hover;
    const char* tooltip;  // drawn by the table for the local strip, by the platform for the rest
    double tipWidth;      // the table's tooltip box, in pixels (its text does not scale)
};
constexpr std::array<Icon, 4> kLocalIcons{{
    {863, 864, "像册", 28},
    {851, 855, "放大", 28},
    {852, 856, "拍照", 28},
    {853, 857, "月光宝盒", 54},
}};
constexpr std::array<Icon, 4> kRemoteIcons{{
    {850, 854, "屏蔽", 0},
    {851, 855, "放大", 0},
    {852, 856, "照相", 0},
    {858, 859, "加为好友", 0},
}};

const Icon& IconOf(int icon) {
    return icon < 4 ? kLocalIcons.at(static_cast<std::size_t>(icon))
                    : kRemoteIcons.at(static_cast<std::size_t>(icon % 4));
}

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

// The three sizes of a zoom window, in twips: the window, and the display inside it.
enum ZoomSize { kSmall = 0, kMedium = 1, kLarge = 2 };
struct ZoomDesign {
    double width, height;
    double displayLeft, displayTop, displayWidth, displayHeight;
};
constexpr std::array<ZoomDesign, 3> kZoomDesigns{{
    {2625, 2070, 110, 230, 2400, 1800},
    {4140, 3225, 150, 240, 3840, 2880},
    {6510, 5115, 240, 480, 6000, 4500},
}};
constexpr double kButtonWidthTwips = 225;  // a medium window's buttons when it opens
constexpr double kButtonHeightTwips = 240;

// The album: "photo" in the folder the client writes its files to (beside the program where
// that can be written, else the player's data folder).
std::string PhotoFolder(const Client& client) {
    return client.ports.files->WritableDirectory() + "/photo";
}

// Anything at the path, a dangling link included, takes the name.
bool NameTaken(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

Element& Table(Client& client, std::string_view family, int index) {
    return client.scene.table.At(family, At(index));
}

double X(const Client& client, double twips) {
    return twips / kTwipsPerPixel * client.layout.HorizontalScale;
}
double Y(const Client& client, double twips) {
    return twips / kTwipsPerPixel * client.layout.VerticalScale;
}

// The size a window is at, told by its width as the designed widths round; -1 for none of them.
int CurrentSize(const Client& client, const SceneWindow& window) {
    for (int size = kSmall; size <= kLarge; ++size) {
        if (std::lround(X(client, kZoomDesigns.at(At(size)).width)) == std::lround(window.width))
            return size;
    }
    return -1;
}

// Where the window goes: opened from the table, resized to small or medium, resized to large.
void PlaceZoomWindow(Client& client, int view, SceneWindow& w, bool opening) {
    const SceneWindow& t = client.scene.table;
    const double mw = t.width;
    const double mh = t.height;
    const double cx = (mw - w.width) / 2 + t.left;
    const double cy = (mh - w.height) / 2 + t.top;
    if (CurrentSize(client, w) == kLarge) {
        // The local window's top is counted from the screen's top, not the table's.
        const bool right = view == 2;
        w.left = right ? mw - w.width - 0.05 * mw : t.left + 0.05 * mw;
        w.top = view == 0 ? mh - w.height - 0.07 * mh : t.top + 0.07 * mh;
        PlaceClearOfHand(client, w);
        return;
    }
    static constexpr std::array<double, 4> kOpenX{-0.2, -0.25, 0, 0.25};
    static constexpr std::array<double, 4> kResizedX{-0.2, -0.2, 0.2, -0.2};
    w.left = cx + (opening ? kOpenX : kResizedX).at(At(view)) * mw;
    w.top = view == 0 ? cy + 0.2 * mh : cy - 0.2 * mh;
    PlaceClearOfHand(client, w);
}

void SizeZoomWindow(Client& client, SceneWindow& w, int size, int frameSet) {
    const ZoomDesign& d = kZoomDesigns.at(At(size));
    Element& back = w.At(names::kZoomBack);
    back.picture = client.pictures.VideoFramePictures.at(At(size + frameSet));
    w.width = X(client, d.width);
    w.height = Y(client, d.height);
    SetRect(back, 0, 0, w.width, w.height);
}

void PlaceZoomDisplay(Client& client, SceneWindow& w, int size) {
    const ZoomDesign& d = kZoomDesigns.at(At(size));
    SetRect(w.At(names::kVshow), X(client, d.displayLeft), Y(client, d.displayTop),
            X(client, d.displayWidth), Y(client, d.displayHeight));
}

// The buttons right to left from the window's right edge; sizes and places in twips.
void PlaceZoomButtons(Client& client, int view, SceneWindow& w, int size, bool opening) {
    VideoState& v = client.video;
    const double width = kZoomDesigns.at(At(size)).width;
    const double bw = v.zoomButtonTwips.at(At(view))[0];
    const double bh = v.zoomButtonTwips.at(At(view))[1];
    std::array<double, 3> lefts{};
    double top = 0;
    if (size == kMedium) {
        lefts = opening ? std::array<double, 3>{width - 150 - bw, width - 150 - 2 * bw - bw / 2,
                                                width - 150 - 3 * bw - bw}
                        : std::array<double, 3>{3750, 3380, 3000};
    } else {
        const double edge = size == kSmall ? 80 : 150;
        lefts[0] = width - bw - edge;
        lefts[1] = lefts[0] - bw - 60;
        lefts[2] = lefts[1] - bw - 60;
        top = size == kSmall ? 30 : 80;
    }
    for (int i = 0; i < 3; ++i) {
        SetRect(w.At(names::kImgCmd, At(i)), X(client, lefts.at(At(i))), Y(client, top),
                X(client, bw), Y(client, bh));
    }
}

void StartZoomTimer(Client& client, int view) {
    client.video.ZoomedView = static_cast<std::int16_t>(view);
    client.ports.timers->Start(TimerId::Zoom, kZoomTimerMs);
}

// Made once per opening after a close: the frame picture, the display, the three buttons.
SceneWindow& LoadZoomWindow(Client& client, int view) {
    VideoState& v = client.video;
    SceneWindow& w = client.scene.Floating(ZoomWindowName(view));
    if (v.zoomLoaded.at(At(view))) return w;
    v.zoomLoaded.at(At(view)) = true;
    v.zoomFrameSet.at(At(view)) = client.layout.HorizontalScale < 1 ? 3 : 0;
    w.opacity = 255;
    w.AddFamily(names::kZoomBack, 1, 0).items.at(0).visible = true;
    w.AddFamily(names::kVshow, 1, 10).items.at(0).visible = true;
    ElementFamily& buttons = w.AddFamily(names::kImgCmd, 3, 20);
    constexpr std::array<const char*, 3> kLooks{"zoom_close", "zoom_enlarge", "zoom_shrink"};
    constexpr std::array<const char*, 3> kTips{"关闭", "放大", "缩小"};
    for (int i = 0; i < 3; ++i) {
        Element& b = buttons.items.at(At(i));
        b.visible = true;
        b.designPicture = kLooks.at(At(i));
        if (view == 0) b.tooltip = kTips.at(At(i));
    }
    v.zoomButtonTwips.at(At(view)) = {kButtonWidthTwips, kButtonHeightTwips};
    SizeZoomWindow(client, w, kMedium, v.zoomFrameSet.at(At(view)));
    PlaceZoomDisplay(client, w, kMedium);
    PlaceZoomButtons(client, view, w, kMedium, true);
    return w;
}

void ResizeZoomWindow(Client& client, int view, int to) {
    SceneWindow& w = *client.scene.FindFloating(ZoomWindowName(view));
    const int from = CurrentSize(client, w);
    SizeZoomWindow(client, w, to, client.video.zoomFrameSet.at(At(view)));
    PlaceZoomWindow(client, view, w, false);
    PlaceZoomDisplay(client, w, to);
    StartZoomTimer(client, view);
    auto& button = client.video.zoomButtonTwips.at(At(view));
    const double factor = to > from ? 1.5 : 2.0 / 3.0;
    button = {button[0] * factor, button[1] * factor};
    PlaceZoomButtons(client, view, w, to, false);
}

// The local strip's tooltip, drawn by the table beside the icon. Its text keeps its size in
// the reduced layout, so the box does too; the strip lies at the table's bottom edge, where a box
// put below the strip's middle would reach past the table (and off a screen the table fills): it
// moves up and in until it is whole.
void ShowToolTip(Client& client, int icon) {
    const Element& strip = Table(client, names::kPicLocal, 0);
    const Element& item = Table(client, names::kImCmd, icon);
    Element& tip = Table(client, names::kTiplbl, 0);
    tip.text = IconOf(icon).tooltip;
    tip.width = IconOf(icon).tipWidth;
    tip.height = kTipHeight;
    const double right = client.layout.tableWidth - tip.width;
    const double bottom = client.layout.tableHeight - tip.height;
    tip.left = std::max(0.0, std::min(item.left + item.width, right));
    tip.top = std::max(0.0, std::min(strip.top + 10 * client.layout.VerticalScale, bottom));
    tip.visible = true;
}

void HideToolTip(Client& client) {
    Table(client, names::kTiplbl, 0).visible = false;
}

// An icon's picture: its hover picture while the pointer is on it.
void ShowIconLook(Client& client, int icon, bool hover) {
    client.video.ToolHover.at(At(icon)) = hover ? kSet : kClear;
    Table(client, names::kImCmd, icon).picture = hover ? IconOf(icon).hover : IconOf(icon).normal;
}

}  // namespace

const char* ZoomWindowName(int view) {
    constexpr std::array<const char*, 4> kNames{names::kFrmLocal, names::kFrmRemote1,
                                                names::kFrmRemote2, names::kFrmRemote3};
    return kNames.at(At(view));
}

std::string PhotoFileName(int year, int month, int day, int hour, int minute, int second,
                          int copy) {
    char name[80];
    std::snprintf(name, sizeof name, "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute,
                  second);
    std::string text = name;
    if (copy > 1) text += "-" + std::to_string(copy);
    return text + ".bmp";
}

void ShowToolStrip(Client& client, int strip, bool shown) {
    Table(client, names::kPicLocal, strip).visible = shown;
    for (int i = 4 * strip; i < 4 * strip + 4; ++i) {
        Element& icon = Table(client, names::kImCmd, i);
        icon.visible = shown;
        // A hidden icon has no pointer on it: it shows again in its normal look.
        ShowIconLook(client, i, shown && client.video.ToolHover.at(At(i)));
        if (strip > 0) icon.tooltip = IconOf(i).tooltip;
    }
    if (!shown && strip == 0) HideToolTip(client);
}

void PointerOverIcon(Client& client, int icon) {
    if (icon < 0 || icon >= kIcons) return;
    // Icons lie side by side: a move straight from one to the next must not leave two lit.
    for (int i = 0; i < kIcons; ++i) {
        if (i != icon && client.video.ToolHover.at(At(i))) ShowIconLook(client, i, false);
    }
    if (!client.video.ToolHover.at(At(icon))) ShowIconLook(client, icon, true);
    if (icon < 4)
        ShowToolTip(client, icon);
    else
        HideToolTip(client);
}

void PointerOffIcons(Client& client) {
    HideToolTip(client);
    for (int i = 0; i < kIcons; ++i) {
        if (client.video.ToolHover.at(At(i))) ShowIconLook(client, i, false);
    }
}

void ClickToolIcon(Client& client, int icon) {
    if (icon < 0 || icon >= kIcons) return;
    const int view = icon / 4;
    switch (icon % 4) {
        case 0:
            if (view == 0)
                OpenAlbum(client);
            else
                BlockView(client, view);
            break;
        case 1:
            OpenZoomWindow(client, view);
            break;
        case 2:
            TakePhoto(client, view);
            break;
        default:
            if (view == 0) StartMusicBox(client);  // the add-friend icons do nothing
            break;
    }
}

void BlockView(Client& client, int view) {
    VideoState& v = client.video;
    if (view < 1 || view > 3 || v.VideoBlocked.at(At(view))) return;
    v.VideoBlocked.at(At(view)) = kSet;
    ShowToolStrip(client, view, false);
    Table(client, names::kVshow, view).visible = false;
    Table(client, names::kImgKuang, view).visible = false;
    HideZoomWindow(client, view);
    Table(client, names::kImgShow, view).visible = true;
}

void ReopenView(Client& client, int view) {
    if (view < 1 || view > 3) return;
    client.video.VideoBlocked.at(At(view)) = kClear;
    Table(client, names::kImgKuang, view).visible = true;
    ShowToolStrip(client, view, true);
    Table(client, names::kVshow, view).visible = true;
    StartRedisplay(client, view);
}

void HideZoomWindow(Client& client, int view) {
    if (SceneWindow* w = client.scene.FindFloating(ZoomWindowName(view))) w->visible = false;
}

void CloseZoomWindow(Client& client, int view) {
    HideZoomWindow(client, view);
    client.video.zoomLoaded.at(At(view)) = false;
}

bool ZoomWindowShown(Client& client, int view) {
    const SceneWindow* w = client.scene.FindFloating(ZoomWindowName(view));
    return w != nullptr && w->visible;
}

void OpenZoomWindow(Client& client, int view) {
    if (view < 0 || view > 3) return;
    if (ZoomWindowShown(client, view)) {
        CloseZoomWindow(client, view);
        return;
    }
    SceneWindow& w = LoadZoomWindow(client, view);
    w.visible = true;
    w.onTop = true;
    w.raiseRequested = true;
    PlaceZoomWindow(client, view, w, true);
    StartZoomTimer(client, view);
}

void ClickZoomButton(Client& client, int view, int button) {
    SceneWindow* w = client.scene.FindFloating(ZoomWindowName(view));
    if (w == nullptr) return;
    if (button == 0) {
        CloseZoomWindow(client, view);
        return;
    }
    const int size = CurrentSize(client, *w);
    if (size < 0) return;  // a width of no design: both buttons leave it alone
    if (button == 1 && size < kLarge) ResizeZoomWindow(client, view, size + 1);
    if (button == 2 && size > kSmall) ResizeZoomWindow(client, view, size - 1);
}

void ZoomTimerFired(Client& client) {
    client.ports.timers->Stop(TimerId::Zoom);
    const int view = client.video.ZoomedView;
    if (view < 0 || view > 3) return;
    DrawVideoFrame(client, kZoomDisplayBase + view, client.video.LastFrame.at(At(view)));
}

void TakePhoto(Client& client, int view) {
    VideoComponent* video = client.ports.video;
    if (video == nullptr || view < 0 || view > 3) return;
    const std::string folder = PhotoFolder(client);
    const TimeOfDay t = client.ports.timers->LocalTime();
    const VideoFrame& frame = client.video.LastFrame.at(At(view));
    // Success is said only of a photo that was written: no picture yet, or a failed write, is
    // not a photo in the album. A name already there is never written over: the next copy
    // number is tried (the component refuses to replace a file, so one that appeared meanwhile
    // moves the photo on too).
    std::string path;
    bool written = false;
    if (!frame.empty() && video->PreparePhotoFolder(folder)) {
        for (int copy = 1; copy <= kPhotoCopies && !written; ++copy) {
            path = folder + "/" +
                   PhotoFileName(t.year, t.month, t.day, t.hour, t.minute, t.second, copy);
            if (NameTaken(path)) continue;
            written = video->SavePhoto(path, frame);
            if (!written && !NameTaken(path)) break;
        }
    }
    if (written) {
        client.ports.process->Log("photo written to " + path);
        AddSystemMessage(client, kPhotoTaken);
        AddSystemMessage(client, std::string(kPhotoPlace) + path);
    } else {
        client.ports.process->Log("no photo written in " + folder +
                                  (frame.empty() ? ": no picture yet" : ": cannot write it"));
        AddSystemMessage(client, "照相失败。");
    }
}

void OpenAlbum(Client& client) {
    const std::string folder = PhotoFolder(client);
    if (client.ports.video != nullptr) client.ports.video->PreparePhotoFolder(folder);
    if (client.ports.shell != nullptr) client.ports.shell->OpenFolder(folder);
}

void StartMusicBox(Client& client) {
    // One running already is asked to come forward.
    if (client.ports.bus->FindWindow(kMusicBoxTitle)) {
        client.ports.bus->PostMessage(kMusicBoxTitle, WindowMessage{kMusicBoxMessage, 0, 0});
        return;
    }
    StopMain(client);
    const std::string host =
        client.buttons.webHost.empty() ? client.launch.serverHost : client.buttons.webHost;
    const std::string program = client.ports.files->ProgramDirectory() + "/../../plugin/music";
    const std::string line =
        client.profiles[0].LoginName + "$" + client.launch.loginKey + "$" + host + "$";
    if (client.ports.shell != nullptr && client.ports.shell->StartProgram(program, {line})) return;
    const DialogAnswer answer = ShowMessageBox(
        client, "Dalmoor提示", "您的大厅安装不完整，请重新安装或到网站上下载独立的安装程序！",
        DialogButtons::OkCancel);
    if (answer == DialogAnswer::Ok && client.ports.shell != nullptr)
        client.ports.shell->OpenAddress("http://" + host + "/magic.php");
}

bool HandleVideoToolInput(Client& client, const InputEvent& event) {
    for (int view = 0; view <= 3; ++view) {
        if (event.window != ZoomWindowName(view)) continue;
        if (event.kind == InputKind::Click && event.element == names::kImgCmd) {
            ClickZoomButton(client, view, event.index);
        } else if (event.kind == InputKind::MouseDown && event.button == kLeftButton &&
                   event.element != names::kImgCmd) {
            if (SceneWindow* w = client.scene.FindFloating(ZoomWindowName(view)))
                w->moveRequested = true;
        }
        return true;
    }
    if (event.window != names::kTable) return false;
    if (event.element == names::kImCmd) {
        if (event.kind == InputKind::MouseMove) PointerOverIcon(client, event.index);
        if (event.kind == InputKind::Click) {
            ClickToolIcon(client, event.index);
            return true;
        }
        return false;  // the rest of the table still sees the move (the button bar goes dark)
    }
    // Anywhere else on the table, over its tooltip box, or off the window: no icon is lit.
    if (event.kind == InputKind::MouseMove || event.kind == InputKind::MouseLeave)
        PointerOffIcons(client);
    if (event.element == names::kImgShow && event.kind == InputKind::Click) {
        ReopenView(client, event.index);
        return true;
    }
    return false;
}

}  // namespace tarvex
