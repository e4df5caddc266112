#pragma once
// A camera as the video component sees it: started and stopped, it hands over pictures as they
// come. The real one (Qt Multimedia) lives in a plug-in, libtarvex-camera.so beside the program,
// loaded only when a real camera is asked for: until then none of the multimedia libraries is
// mapped.
#include <QImage>

#include <functional>
#include <string>

namespace tarvex::qt {

class CameraSource {
  public:
    virtual ~CameraSource() = default;
    // False, with the reason, when there is no camera or it cannot be opened.
    virtual bool Start(std::string& problem) = 0;
    virtual void Stop() = 0;
};

// The pictures arrive on the thread the source was made on, at most every minimumGapMs.
using CameraPicture = std::function<void(const QImage& picture)>;

// What the plug-in exports, by this name, with C linkage.
using CreateCameraSourceFunction = CameraSource* (*)(CameraPicture picture, int minimumGapMs);
inline constexpr char kCameraPlugin[] = "tarvex-camera";
inline constexpr char kCreateCameraSourceSymbol[] = "TarvexCreateCameraSource";

}  // namespace tarvex::qt
