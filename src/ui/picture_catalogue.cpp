/*
 * Builds the table of every numbered picture at compile time and looks entries up by binary
 * search. BuildCatalogue adds the ranges in ascending number order. The static_asserts check that
 * the table is sorted and ends at the highest number, which the lower_bound in FindPictureSpec
 * relies on. Adding fewer entries than kPictureCount leaves zeroed entries at the end and fails
 * the last-number check. Tile picture sizes come from a per-set table in which each set of 36
 * pictures has a face, an upright-back and a lying-back size.
 */
#include "ui/picture_catalogue.hpp"

#include <algorithm>
#include <array>

#include "model/tile.hpp"

namespace tarvex {
namespace {

// Natural sizes of the tile pictures by set: face-up tile, upright back, lying back.
struct SetSizes {
    PictureSize face;
    PictureSize upright;
    PictureSize lying;
};
constexpr std::array<SetSizes, 5> kSetSizes{{
    {{50, 58}, {50, 77}, {38, 56}},  // 0: lying in front of the local seat
    {{59, 46}, {33, 66}, {50, 44}},  // 1: left edge
    {{34, 37}, {34, 50}, {33, 37}},  // 2: top edge
    {{59, 46}, {34, 66}, {50, 44}},  // 3: right edge
    {{50, 77}, {50, 77}, {38, 56}},  // 4: the local hand, standing
}};

constexpr PictureSize TileSize(int picture) {
    // Picture p belongs to set p / 36 and has index p % 36 within it. For example, picture 151 is
    // set 4, index 7, so it gets the upright back size 50 × 77.
    const SetSizes& set = kSetSizes[static_cast<std::size_t>(picture / 36)];
    const int index = picture % 36;
    if (index == kUprightBackIndex) return set.upright;
    if (index == kLyingBackIndex) return set.lying;
    return set.face;
}

// Claim words: one, two and three characters wide.
constexpr std::array<PictureSize, 8> kCaptionSizes{
    {{43, 32}, {43, 32}, {43, 32}, {64, 30}, {84, 27}, {84, 27}, {64, 30}, {43, 32}}};

constexpr std::array<PictureSpec, kPictureCount> BuildCatalogue() {
    std::array<PictureSpec, kPictureCount> out{};
    std::size_t n = 0;
    auto add = [&](int number, int width, int height, PictureFormat format = PictureFormat::Gif) {
        out[n++] = PictureSpec{number, width, height, format};
    };
    add(101, 48, 30);
    add(102, 48, 30);
    for (int i = 103; i <= 120; ++i) add(i, 55, 31);
    add(123, 120, 40);  // logo
    add(124, 100, 28);  // level-change plates
    add(125, 100, 28);
    for (int i = 126; i <= 129; ++i) add(i, 77, 77);
    for (int i = 130; i <= 133; ++i) add(i, 70, 29);
    for (int i = 134; i <= 137; ++i) add(i, 64, 26);
    // Operation buttons: normal, hover, pressed; the pressed look sits a little lower.
    for (int b = 0; b < 5; ++b) {
        // Button b takes numbers 141 + 3b to 143 + 3b, so the five buttons fill 141 to 155.
        add(141 + 3 * b, 50, 70);
        add(142 + 3 * b, 50, 71);
        add(143 + 3 * b, 50, 69);
    }
    for (int i = 156; i <= 158; ++i) add(i, 70, 28);
    // Dice: a blank die and the six faces, then nine tumbling pictures growing wider.
    for (int i = 161; i <= 167; ++i) add(i, 45, 55);
    // Widths run from 50 to 58 over numbers 168 to 176.
    for (int k = 0; k < 9; ++k) add(168 + k, 50 + k, 56);
    for (int i = 0; i < 8; ++i)
        add(183 + i, kCaptionSizes[static_cast<std::size_t>(i)].width,
            kCaptionSizes[static_cast<std::size_t>(i)].height);
    for (int i = 191; i <= 200; ++i) add(i, 85, 90);
    // Each tile picture p takes number kTilePictureResourceBase + p, with the size of its set and
    // index.
    for (int p = 0; p < kTilePictureCount; ++p) {
        const PictureSize size = TileSize(p);
        add(kTilePictureResourceBase + p, size.width, size.height);
    }
    for (int i = 381; i <= 398; ++i) add(i, 43, 24);
    for (int i = 401; i <= 410; ++i) add(i, 85, 90);
    for (int i = 850; i <= 864; ++i) {
        // Numbers 860 to 862 are slightly larger than the rest of 850 to 864.
        if (i >= 860 && i <= 862) {
            add(i, 17, 16);
        } else {
            add(i, 16, 14);
        }
    }
    // These six frame pictures are the only JPEG entries.
    add(870, 175, 138, PictureFormat::Jpeg);
    add(871, 276, 215, PictureFormat::Jpeg);
    add(872, 434, 341, PictureFormat::Jpeg);
    add(873, 137, 108, PictureFormat::Jpeg);
    add(874, 216, 168, PictureFormat::Jpeg);
    add(875, 339, 266, PictureFormat::Jpeg);
    return out;
}

constexpr std::array<PictureSpec, kPictureCount> kCatalogue = BuildCatalogue();

static_assert(kCatalogue.back().number == kHighestPictureNumber);
static_assert(std::is_sorted(kCatalogue.begin(), kCatalogue.end(),
                             [](const PictureSpec& a, const PictureSpec& b) {
                                 return a.number < b.number;
                             }));

}  // namespace

std::span<const PictureSpec> PictureCatalogue() {
    return kCatalogue;
}

// lower_bound finds the first entry not below the number, and it counts as a hit only when its
// number is equal. So 865, which lies between 864 and 870, gives nullptr.
const PictureSpec* FindPictureSpec(int number) {
    const auto it =
        std::lower_bound(kCatalogue.begin(), kCatalogue.end(), number,
                         [](const PictureSpec& spec, int n) { return spec.number < n; });
    return it != kCatalogue.end() && it->number == number ? &*it : nullptr;
}

PictureSize TilePictureSize(int picture) {
    // A picture outside the range gets a zero size instead of indexing past kSetSizes.
    if (picture < 0 || picture >= kTilePictureCount) return {};
    return TileSize(picture);
}

}  // namespace tarvex
