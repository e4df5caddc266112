/*
 * Records what the video session asks of a video component without any real relay or camera, so
 * tests can check what was asked and in what order. Each relay, login, request, drop,
 * stream-description and capture call is appended as readable text to calls, while sent frames and
 * shown frames go to their own lists with their channel or display number. Queries for slot count,
 * channel user and peer state answer from public fields that the test fills before driving the
 * session. The photo methods alone touch the real filesystem, so a test can read back what was
 * written.
 */
#pragma once
// A video component that records what the core asks of it; the test sets each channel's user
// and state.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/ports/video_component.hpp"

namespace tarvex::testing {

// Records every call; the channels' users and states are set by the test.
class FakeVideo : public VideoComponent {
  public:
    // Kept as "relay host:port", so a test can search calls for that exact text.
    void SetRelay(const std::string& host, std::uint16_t port) override {
        calls.push_back("relay " + host + ":" + std::to_string(port));
    }
    // Only stored; SlotCount hands the same number back, and calls gets no entry.
    void SetSlotCount(int count) override { slots = count; }
    int SlotCount() const override { return slots; }
    void VideoLogin(const std::string& userName) override { calls.push_back("login " + userName); }
    void VideoLogout() override { calls.emplace_back("logout"); }
    void RequestVideo(const std::string& userName, int channel) override {
        calls.push_back("request " + userName + " " + std::to_string(channel));
    }
    void DropPeer(int channel) override { calls.push_back("drop " + std::to_string(channel)); }
    void SendFormat(const std::string& format, int channel) override {
        calls.push_back("format " + format + " " + std::to_string(channel));
    }
    void SendMode(int mode, int channel) override {
        calls.push_back("mode " + std::to_string(mode) + " " + std::to_string(channel));
    }
    void SendVideoFrame(const VideoFrame& frame, int channel) override {
        // Frames go to sent rather than calls, so calls holds only text entries and its front and
        // back stay comparable as strings.
        sent.emplace_back(channel, frame);
    }
    std::string UserID(int channel) const override {
        // at() throws std::out_of_range for a channel outside 0 to 3, so a session asking about a
        // fifth channel fails the test loudly.
        return user.at(static_cast<std::size_t>(channel));
    }
    int PeerState(int channel) const override {
        return state.at(static_cast<std::size_t>(channel));
    }
    void InitCapture() override { calls.emplace_back("init capture"); }
    // The settings are ignored and leave no entry in calls.
    void SetCaptureSettings(bool, bool, bool) override {}
    void SetCaptureMode(int mode) override {
        calls.push_back("capture mode " + std::to_string(mode));
    }
    // A fixed description, which the session passes on to a peer in its "format ... channel" call.
    std::string CaptureFormat() const override { return "jpeg 160x120"; }
    // Returns 0 while cameraWorks is set and 1 otherwise, which lets a fixture build a session
    // without a camera.
    std::int16_t StartCapture() override { return cameraWorks ? 0 : 1; }
    void StopCapture() override { calls.emplace_back("stop capture"); }
    void CloseCapture() override { calls.emplace_back("close capture"); }
    void ShowFrame(int display, const VideoFrame& frame) override {
        shown.emplace_back(display, frame);
    }
    // Photos are real files, as the component writes them: the frame's bytes, never over a file
    // that is there.
    bool PreparePhotoFolder(const std::string& folder) override {
        folders.push_back(folder);
        std::error_code error;
        // create_directories returns false for a folder that is already there, so is_directory
        // covers that case; both report into error instead of throwing.
        return photosWork && (std::filesystem::create_directories(folder, error) ||
                              std::filesystem::is_directory(folder, error));
    }
    bool SavePhoto(const std::string& path, const VideoFrame& frame) override {
        std::error_code error;
        // symlink_status also sees a dangling link, so any entry already at the path makes the
        // save fail instead of writing through it.
        if (!photosWork || std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            return false;
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before photos records it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(frame.data()),
                   static_cast<std::streamsize>(frame.size()));
        photos.emplace_back(path, frame);
        return true;
    }

    int slots = 0;
    bool cameraWorks = true;
    bool photosWork = true;
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, VideoFrame>> photos;
    // Four channels, 0 to 3; each starts with an empty name and state 0 until the test connects
    // it.
    std::array<std::string, 4> user{};
    std::array<int, 4> state{};
    std::vector<std::string> calls;
    std::vector<std::pair<int, VideoFrame>> sent;
    std::vector<std::pair<int, VideoFrame>> shown;
};

// A small stand-in for a JPEG frame, numbered n.
inline VideoFrame F(std::uint8_t n) {
    return VideoFrame{0xFF, 0xD8, n, 0xFF, 0xD9};
}

}  // namespace tarvex::testing
