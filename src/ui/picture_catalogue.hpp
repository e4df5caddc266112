#pragma once
// Every numbered picture the program carries: its number, natural size and format. The artwork
// generator draws exactly these, the shell's resource test checks the compiled store against
// them, and the core uses the list as the default set of pictures it may ask for.
#include <cstdint>
#include <span>

namespace tarvex {

enum class PictureFormat : std::uint8_t { Gif, Jpeg };

struct PictureSpec {
    int number = 0;
    int width = 0;
    int height = 0;
    PictureFormat format = PictureFormat::Gif;
};

inline constexpr int kPictureCount = 316;
// The highest resource number in use; numbers run from 1 to this.
inline constexpr int kHighestPictureNumber = 875;

// Sorted by number.
std::span<const PictureSpec> PictureCatalogue();
// The entry of a number, or nullptr when no picture has that number (865 for one).
const PictureSpec* FindPictureSpec(int number);

// Natural size of tile picture p (0..179): face-up tiles of sets 0..3 lie on the table, set 4
// stands in the local hand; index 7 of a set is the upright back, 8 the lying back.
struct PictureSize {
    int width = 0;
    int height = 0;
};
PictureSize TilePictureSize(int picture);

}  // namespace tarvex
