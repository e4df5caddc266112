/*
 * Turns one seat's result items into text lines of a result list. The low byte of item 0 picks a
 * pattern label from the table, or the server's own label for code 8; a blank line follows it.
 * Then each of items 1 to 10 whose low byte is above 0 adds one line. The pattern line's fan
 * number comes from PairFan of the list, not of the seat. The line for item 6 depends on the
 * winner's pattern, not on this seat's.
 */
#include "hand/breakdown.hpp"

#include <string>

#include "core/client.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene.hpp"

namespace tarvex {
namespace {

// One row of the pattern table: a code and the label shown for it.
struct LabelOfCode {
    int code;
    const char* label;
};

// Base pattern + 16 (won on a kong replacement), + 32 (last tile), + 48 (all melds claimed),
// + 64 (robbed a kong).
constexpr LabelOfCode kPatternLabels[] = {
    {1, "   屁胡：   "},
    {2, "   碰碰胡： "},
    {3, "   清一色： "},
    {4, "   风一色： "},
    {5, "   将一色： "},
    {6, "   清一色碰碰胡： "},
    {7, "   风一色碰碰胡： "},
    {9, "   将一色碰碰胡： "},
    {17, "   杠开：   "},
    {18, "   杠开碰碰胡： "},
    {19, "   杠开清一色： "},
    {20, "   杠开风一色： "},
    {21, "   杠开将一色： "},
    {22, "   杠开清一色碰碰胡："},
    {23, "   杠开风一色碰碰胡："},
    {25, "   杠开将一色碰碰胡："},
    {33, "   海捞：   "},
    {34, "   海捞碰碰胡："},
    {35, "   海捞清一色："},
    {36, "   海捞风一色："},
    {37, "   海捞将一色："},
    {38, "   海捞清一色碰碰胡："},
    {39, "   海捞风一色碰碰胡："},
    {41, "   海捞将一色碰碰胡："},
    {49, "   全求人： "},
    {50, "   全求人碰碰胡："},
    {51, "   全求人清一色："},
    {52, "   全求人风一色："},
    {53, "   全求人将一色："},
    {54, "   全求人清一色碰碰胡："},
    {55, "   全求人风一色碰碰胡："},
    {57, "   全求人将一色碰碰胡："},
    {64, "   抢杠："},
    {65, "   抢杠屁胡："},
    {66, "   抢杠碰碰胡："},
    {67, "   抢杠清一色："},
    {68, "   抢杠风一色："},
    {69, "   抢杠将一色："},
    {70, "   抢杠清一色碰碰胡："},
    {71, "   抢杠风一色碰碰胡："},
    {73, "   抢杠将一色碰碰胡："},
};

constexpr int kFirstItemLine = 1;
constexpr int kLastItemLine = 10;
// Pattern code 1, the first row of the table, is the only one that gives item 6 its fan number.
constexpr int kPlainWin = 1;

}  // namespace

int ResultItem(const Client& client, int view, int item) {
    // Only the low byte counts: a stored 0x0102 reads as 2, and 0x0100 reads as 0 and is skipped.
    return client.results.ResultItems.at(static_cast<std::size_t>(view))
               .at(static_cast<std::size_t>(item)) &
           0xFF;
}

int PatternCode(const Client& client, int view) {
    return ResultItem(client, view, 0);
}

const char* PatternLabel(int code) {
    // Linear search by code. Codes without a row, such as 0, 8 or 24, give nullptr.
    for (const LabelOfCode& entry : kPatternLabels) {
        if (entry.code == code) return entry.label;
    }
    return nullptr;
}

void Breakdown(Client& client, int list, int seat) {
    // Lines are appended to what the list already holds; nothing is cleared here.
    std::vector<std::string>& lines = ResultList(client, list).lines;
    const int code = PatternCode(client, seat);
    if (const char* label = PatternLabel(code)) {
        // The fan number follows the label directly: code 17 with PairFan[list] = 4 shows the
        // label, then "4".
        lines.push_back(label +
                        std::to_string(client.results.PairFan.at(static_cast<std::size_t>(list))));
        lines.emplace_back();
    } else if (code == kCustomPatternCode) {
        // Code 8 has no row in the table, so its label comes from the server and carries no fan
        // number.
        lines.push_back(client.results.CustomPatternLabel);
        lines.emplace_back();
    }
    // The dealt-in line names its fan only after a plain win, whoever's list it is in.
    const int winner = client.table.WinnerSeat;
    // A winner seat outside 0 to kViewCount - 1, such as -1, falls back to this seat's own code.
    const int winnerCode = winner >= 0 && winner < kViewCount ? PatternCode(client, winner) : code;
    for (int item = kFirstItemLine; item <= kLastItemLine; ++item) {
        const int n = ResultItem(client, seat, item);
        // After the mask n is 0 to 255, so only an item of 0 is skipped.
        if (n <= 0) continue;
        const std::string fan = std::to_string(n) + " 番";
        // Items 1 to 4 and 7 show n. Items 5, 9 and 10 always show 1 番, item 8 no number, and item
        // 6 shows 1 番 only after a plain win.
        switch (item) {
            case 1:
                lines.push_back("   红中杠： " + fan);
                break;
            case 2:
                lines.push_back("   赖子杠： " + fan);
                break;
            case 3:
                lines.push_back("   明杠：   " + fan);
                break;
            case 4:
                lines.push_back("   暗杠：   " + fan);
                break;
            case 5:
                lines.push_back("   硬胡：   1 番");
                break;
            case 6:
                lines.push_back(winnerCode == kPlainWin ? "   点炮：   1 番" : "   点炮");
                break;
            case 7:
                lines.push_back("   开口：   " + fan);
                break;
            case 8:
                lines.push_back("   包胡");
                break;
            case 9:
                lines.push_back("   庄家：   1 番");
                break;
            case 10:
                lines.push_back("   自摸：   1 番");
                break;
            default:
                break;
        }
    }
}

}  // namespace tarvex
