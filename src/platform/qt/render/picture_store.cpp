#include "platform/qt/render/picture_store.hpp"

#include <QDir>
#include <QResource>

#include <algorithm>

// Outside any namespace: the resource initialiser is a global function named after the store.
static void RegisterCompiledPictures() {
    Q_INIT_RESOURCE(tarvex_pictures);
}

namespace tarvex::qt {
namespace {

// Stretched copies are bounded so a long run with many sizes cannot grow without end; the
// table uses a few dozen sizes, so this is never reached in play.
constexpr std::size_t kMaxStretched = 4096;
// The kept labels are bounded by their bytes: a match shows a few hundred different ones, each a
// few kilobytes.
constexpr std::size_t kMaxLabelBytes = 4u << 20;

QImage Decode(const QString& path) {
    QResource resource(path);
    if (!resource.isValid()) return {};
    // Decoding from the bytes in memory: the loader tells GIF from JPEG by their content.
    QImage image = QImage::fromData(resource.uncompressedData());
    if (image.isNull()) return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage DecodePicture(int number) {
    return Decode(QString(":/pictures/%1").arg(number));
}

QImage DecodeDesign(const std::string& name) {
    return Decode(QString(":/design/") + QString::fromStdString(name));
}

}  // namespace

void InitPictureResources() {
    static const bool registered = (RegisterCompiledPictures(), true);
    (void)registered;
}

PictureStore::PictureStore() {
    InitPictureResources();
}

std::vector<int> PictureStore::Numbers() {
    InitPictureResources();
    std::vector<int> numbers;
    for (const QString& name : QDir(":/pictures").entryList(QDir::Files)) {
        bool ok = false;
        const int number = name.toInt(&ok);
        if (ok) numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

const QImage& PictureStore::ResourcePicture(int number) {
    auto it = byNumber_.find(number);
    if (it == byNumber_.end()) {
        picturesAhead_.TakeOverFor(number, byNumber_);
        it = byNumber_.find(number);
    }
    if (it == byNumber_.end()) {
        ++decodes_;
        // A missing number is remembered as a null image, so it is looked up only once.
        it = byNumber_.emplace(number, DecodePicture(number)).first;
    }
    return it->second;
}

const QImage& PictureStore::Stretched(int number, int width, int height) {
    static const QImage kNone;
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return kNone;
    const std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(number)) << 32) |
        (static_cast<std::uint64_t>(width) << 16) | static_cast<std::uint64_t>(height);
    auto it = bySize_.find(key);
    if (it != bySize_.end()) return it->second;
    const QImage& natural = ResourcePicture(number);
    if (natural.isNull()) return natural;
    if (bySize_.size() >= kMaxStretched) bySize_.clear();
    QImage scaled =
        natural.size() == QSize(width, height)
            ? natural
            : natural.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return bySize_.emplace(key, std::move(scaled)).first->second;
}

const QImage* PictureStore::FindLabel(const std::string& key) const {
    const auto it = labels_.find(key);
    return it == labels_.end() ? nullptr : &it->second;
}

const QImage& PictureStore::KeepLabel(std::string key, QImage image) {
    ++labelDraws_;
    const auto bytes = static_cast<std::size_t>(image.sizeInBytes());
    if (labelBytes_ + bytes > kMaxLabelBytes) {
        labels_.clear();
        labelBytes_ = 0;
    }
    labelBytes_ += bytes;
    return labels_.insert_or_assign(std::move(key), std::move(image)).first->second;
}

void PictureStore::Prefetch(std::vector<std::string> names) {
    if (designsAhead_.Started()) return;
    designsAhead_.Start(std::move(names), DecodeDesign);
}

void PictureStore::PrefetchPictures(std::vector<int> numbers) {
    if (picturesAhead_.Started()) return;
    // Only what is not decoded yet; the thread never touches the store's own maps.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::erase_if(numbers, [this](int n) { return byNumber_.count(n) != 0; });
    if (numbers.empty()) return;
    decodes_ += numbers.size();
    picturesAhead_.Start(std::move(numbers), DecodePicture);
}

const QImage& PictureStore::Design(const std::string& name) {
    designsAhead_.TakeOverFor(name, designs_);
    auto it = designs_.find(name);
    if (it == designs_.end()) {
        it = designs_.emplace(name, DecodeDesign(name)).first;
    }
    return it->second;
}

const QImage& PictureStore::StretchedDesign(const std::string& name, int width, int height) {
    static const QImage kNone;
    if (width <= 0 || height <= 0) return kNone;
    const std::string key = name + '/' + std::to_string(width) + 'x' + std::to_string(height);
    auto it = designsBySize_.find(key);
    if (it != designsBySize_.end()) return it->second;
    const QImage& natural = Design(name);
    if (natural.isNull()) return natural;
    if (designsBySize_.size() >= kMaxStretched) designsBySize_.clear();
    QImage scaled =
        natural.size() == QSize(width, height)
            ? natural
            : natural.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return designsBySize_.emplace(key, std::move(scaled)).first->second;
}

}  // namespace tarvex::qt
