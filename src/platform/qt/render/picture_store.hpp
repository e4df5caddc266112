#pragma once
// The numbered picture resources compiled into the program, decoded from memory on first use
// and kept: by number, and stretched to each size the scene asks for, so a repaint only copies.
// Also holds the pictures of the window designs (table backgrounds, skin, frame buttons).
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <future>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarvex::qt {

// Registers the compiled pictures with Qt's resource system; safe to call more than once.
void InitPictureResources();

class PictureStore {
  public:
    PictureStore();

    // Every resource number the program carries, ascending.
    static std::vector<int> Numbers();

    // The picture of a resource number, or a null image when there is no such resource or its
    // bytes do not decode; callers then leave their element's picture as it was.
    const QImage& ResourcePicture(int number);
    // The picture stretched to width × height (smoothly), or a null image as above.
    const QImage& Stretched(int number, int width, int height);
    // A window-design picture by name ("table_1024x768", "skin", "close_hover", ...).
    const QImage& Design(const std::string& name);
    // Decodes these designs on a thread of their own while the program starts, so that the first
    // frame does not wait for them; Design waits for that thread when it asks for one of them.
    void Prefetch(std::vector<std::string> names);
    // Decodes these resource pictures on a thread of their own once the table shows, so that
    // their first use (the deal) does not decode them; ResourcePicture takes them over, waiting
    // for that thread only if it asks before the thread is done.
    void PrefetchPictures(std::vector<int> numbers);
    // A window-design picture stretched to width × height, kept like the resources.
    const QImage& StretchedDesign(const std::string& name, int width, int height);

    // A label's text drawn once and kept under a key that names everything that decides its
    // pixels, so that an unchanged label repaints as a copy instead of shaping its text again.
    // FindLabel gives the kept picture or null; KeepLabel keeps a newly drawn one.
    const QImage* FindLabel(const std::string& key) const;
    const QImage& KeepLabel(std::string key, QImage image);

    std::size_t DecodeCount() const { return decodes_; }
    // Labels drawn so far, kept or not.
    std::size_t LabelDraws() const { return labelDraws_; }

  private:
    // Pictures decoding on a thread of their own, keys in the order of their images; the store
    // takes them all over the first time it asks for one of them.
    template <typename Key>
    struct DecodingAhead {
        std::vector<Key> keys;
        std::future<std::vector<QImage>> images;

        bool Started() const { return images.valid(); }
        template <typename Decode>
        void Start(std::vector<Key> what, Decode decode) {
            keys = what;
            images = std::async(std::launch::async, [what = std::move(what), decode] {
                std::vector<QImage> decoded;
                decoded.reserve(what.size());
                for (const Key& key : what) decoded.push_back(decode(key));
                return decoded;
            });
        }
        // Moves the decoded pictures into `into` when `key` is among them, waiting for the
        // thread if it is not done yet.
        template <typename Map>
        void TakeOverFor(const Key& key, Map& into) {
            if (!images.valid() || std::find(keys.begin(), keys.end(), key) == keys.end()) return;
            std::vector<QImage> decoded = images.get();
            for (std::size_t i = 0; i < decoded.size(); ++i)
                into.emplace(keys[i], std::move(decoded[i]));
            keys.clear();
        }
    };

    std::unordered_map<int, QImage> byNumber_;
    std::unordered_map<std::uint64_t, QImage> bySize_;
    std::unordered_map<std::string, QImage> designs_;
    std::unordered_map<std::string, QImage> designsBySize_;
    std::unordered_map<std::string, QImage> labels_;
    std::size_t labelBytes_ = 0;
    std::size_t labelDraws_ = 0;
    DecodingAhead<std::string> designsAhead_;
    DecodingAhead<int> picturesAhead_;
    std::size_t decodes_ = 0;
};

}  // namespace tarvex::qt
