#pragma once
// A camera for machines without one (TARVEX_CAMERA=synthetic): a test card drawn with QPainter,
// with the player's name, a sweeping hand and the frame number, so that every picture differs
// from the last and a frozen stream shows at a glance.
#include <QImage>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/qt/video/camera_source.hpp"

namespace tarvex::qt {

// The card for frame n, width × height.
QImage DrawTestCard(const std::string& name, std::uint64_t n, int width, int height);

class SyntheticCamera final : public CameraSource {
  public:
    // name() is asked at each picture: the login name may come after the camera started.
    SyntheticCamera(CameraPicture picture, int gapMs, std::function<std::string()> name);
    bool Start(std::string& problem) override;
    void Stop() override;

  private:
    CameraPicture picture_;
    std::function<std::string()> name_;
    QTimer timer_;
    std::uint64_t count_ = 0;
};

}  // namespace tarvex::qt
