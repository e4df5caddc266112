#pragma once
// The picture tables built at start-up from fixed number ranges, and which resource numbers the
// program can actually produce. Callers name pictures through these tables; a number the store
// does not hold leaves the element's picture as it was.
#include <array>
#include <span>
#include <vector>

namespace tarvex {

// Resource numbers the code names directly: the first of each range the tables below hold, and
// the two dialog buttons every dialog uses.
inline constexpr int kOperationPictureFirst = 141;  // 吃 碰 杠 胡 过, three looks each
inline constexpr int kDicePictureFirst = 161;       // the dice frames
inline constexpr int kDialogPictureFirst = 130;
inline constexpr int kConfirmButtonPicture = kDialogPictureFirst;     // 确定
inline constexpr int kCancelButtonPicture = kDialogPictureFirst + 2;  // 取消

struct Client;
struct Element;

struct PictureTables {
    PictureTables();

    // Entry 2b is the normal and 2b + 1 the hover picture of button b: 0 发送, 1 聊天, 2 开始,
    // 3 继续, 4 设置, 5 隐藏, 6 战绩, 7 历史, 8 规则, 9 退出.
    std::array<int, 20> ButtonPictures{};
    // Tile picture p is resource 201 + p.
    std::array<int, 180> TilePictures{};
    // Entry 3b, 3b + 1, 3b + 2: normal, hover, pressed of 吃, 碰, 杠, 胡, 过, 报告错误.
    std::array<int, 18> OperationPictures{};
    std::array<int, 16> DicePictures{};
    std::array<int, 8> ActionCaptionPictures{};
    std::array<int, 20> AvatarPictures{};
    std::array<int, 8> DialogPictures{};
    std::array<int, 4> CompassPictures{};
    // Entry 15 names 865, which no picture carries: asking for it changes nothing.
    std::array<int, 16> VideoToolPictures{};
    std::array<int, 6> VideoFramePictures{};

    // available[n]: the store holds resource n. Starts as the designed catalogue; the shell
    // narrows it to what the compiled store really holds.
    std::vector<bool> available;
};

// Fills the tables; run once after the layout mode is known (the reduced layout takes the small
// bar buttons) and before the table is laid out.
void BuildPictureTables(Client& client);

// Replaces the set of numbers the program can produce (the shell calls this at start-up).
void SetAvailablePictures(Client& client, std::span<const int> numbers);
bool PictureAvailable(const Client& client, int number);

// Gives the element the picture of resource `number` when the store holds it and returns true;
// otherwise leaves the element untouched and returns false.
bool AssignPicture(const Client& client, Element& element, int number);

}  // namespace tarvex
