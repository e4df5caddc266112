// The real camera's plug-in: the first video input through Qt Multimedia, its frames taken at
// most every few hundred milliseconds and handed over as pictures. Built as its own module so
// that the table maps the multimedia libraries only when a real camera is asked for.
#include <QCamera>
#include <QCameraDevice>
#include <QElapsedTimer>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>
#include <string>
#include <utility>

#include "platform/qt/video/camera_source.hpp"

namespace {

class MultimediaCamera final : public tarvex::qt::CameraSource {
  public:
    MultimediaCamera(tarvex::qt::CameraPicture picture, int gapMs)
        : picture_(std::move(picture)), gapMs_(gapMs) {}
    ~MultimediaCamera() override { Stop(); }
    MultimediaCamera(const MultimediaCamera&) = delete;
    MultimediaCamera& operator=(const MultimediaCamera&) = delete;

    bool Start(std::string& problem) override {
        const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
        if (inputs.isEmpty()) {
            problem = "no video input";
            return false;
        }
        camera_ = std::make_unique<QCamera>(inputs.front());
        session_ = std::make_unique<QMediaCaptureSession>();
        sink_ = std::make_unique<QVideoSink>();
        session_->setCamera(camera_.get());
        session_->setVideoSink(sink_.get());
        // The sink may report from the backend's thread; the context object brings each frame
        // to this one, where most are left at once.
        QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, &context_,
                         [this](const QVideoFrame& frame) { Take(frame); });
        camera_->start();
        if (camera_->error() != QCamera::NoError) {
            problem = camera_->errorString().toStdString();
            Stop();
            return false;
        }
        since_.invalidate();
        return true;
    }

    void Stop() override {
        if (sink_) QObject::disconnect(sink_.get(), nullptr, &context_, nullptr);
        if (camera_) camera_->stop();
        session_.reset();
        sink_.reset();
        camera_.reset();
    }

  private:
    void Take(const QVideoFrame& frame) {
        if (since_.isValid() && since_.elapsed() < gapMs_) return;
        const QImage image = frame.toImage();
        if (image.isNull()) return;
        since_.start();
        picture_(image);
    }

    tarvex::qt::CameraPicture picture_;
    int gapMs_;
    QObject context_;
    QElapsedTimer since_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QVideoSink> sink_;
};

}  // namespace

extern "C" Q_DECL_EXPORT tarvex::qt::CameraSource* TarvexCreateCameraSource(
    tarvex::qt::CameraPicture picture, int minimumGapMs) {
    return new MultimediaCamera(std::move(picture), minimumGapMs);
}
