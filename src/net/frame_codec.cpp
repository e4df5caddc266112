/*
 * Moves protocol frames between the two byte rings and the rest of the client. AppendReceived
 * stores arriving bytes. Once FrameAvailable sees a whole frame, ParseFrame takes it into
 * CurrentFrame, keeps its echo pair and decodes the header, plus the payload text for two
 * commands. SendFrame encodes a header, adds chat text and the latest echo pair, and queues the
 * frame for TakeOutgoingFrame.
 */
#include "net/frame_codec.hpp"

#include <stdexcept>

#include "core/client.hpp"
#include "model/tile.hpp"
#include "net/main_loop.hpp"
#include "turn/mirror_audit.hpp"

namespace tarvex {

std::uint8_t FrameByte(const Frame& frame, std::size_t offset) {
    // at() throws std::out_of_range past offset 271, and Dispatch catches that and takes the fatal
    // path.
    return frame.at(offset);
}

FrameHeader DecodeHeader(const Frame& frame) {
    FrameHeader header;
    // Only byte 3 is read, so a command above 255 that EncodeHeader splits over bytes 2 and 3
    // decodes to its low byte.
    header.command = frame[3];
    header.byte5 = frame[5];
    header.seat = frame[6] & 0x0F;
    header.byte7 = frame[7];
    const bool fullValues = header.command == cmd::kResultItems;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::uint8_t high = frame[8 + 2 * k];
        const std::uint8_t low = frame[9 + 2 * k];
        // Example: bytes 0x01, 0x2C give 300 in command 17 and 44 otherwise. In command 17 a high
        // byte of 0x80 or more turns negative, e.g. 0xFF, 0xFE gives -2.
        header.value[k] = fullValues ? static_cast<std::int16_t>((high << 8) | low) : low;
    }
    return header;
}

Frame EncodeHeader(const FrameHeader& header) {
    Frame frame{};
    const auto word = static_cast<std::uint16_t>(header.command);
    frame[2] = static_cast<std::uint8_t>(word >> 8);
    frame[3] = static_cast<std::uint8_t>(word & 0xFF);
    frame[5] = header.byte5;
    frame[6] = header.seat;
    frame[7] = header.byte7;
    for (std::size_t k = 0; k < 4; ++k) {
        const auto v = static_cast<std::uint16_t>(header.value[k]);
        frame[8 + 2 * k] = static_cast<std::uint8_t>(v >> 8);
        frame[9 + 2 * k] = static_cast<std::uint8_t>(v & 0xFF);
    }
    return frame;
}

bool AppendReceived(Client& client, std::span<const std::uint8_t> bytes) {
    if (!client.frames.ReceiveRing.Append(bytes)) return false;
    // Append stores all the bytes or none, so the Receive slot is armed only when they were
    // stored.
    ArmSlot(client, TickSlotId::Receive);
    return true;
}

std::size_t ReceiveRoom(const Client& client) {
    return client.frames.ReceiveRing.Free();
}

bool FrameAvailable(const Client& client) {
    return client.frames.ReceiveRing.Unread() >= kFrameSize;
}

namespace {

// Each byte of the 16-byte name field is one character, appended to the seat's text.
void DecodeMatchPlayerName(FrameState& frames) {
    // The seat's text is appended to, not cleared. Masking with 3 keeps the index inside the four
    // entries.
    std::string& text = frames.SeatText[SuitIndex(frames.Header.seat) & 3];
    for (std::size_t i = kPayloadOffset; i < kPayloadOffset + 16; ++i) {
        const std::uint8_t b = frames.CurrentFrame[i];
        if (b == 0) break;
        // Each byte is taken as a code point below 256, so 0xE9 appends the two UTF-8 bytes C3 A9.
        AppendUtf8(b, text);
    }
}

// The chat text: single bytes below 0x80, GBK pairs otherwise; a lead byte at 215 takes its
// trail from 216. The text ends at the first zero byte.
void DecodeChatText(const GbkCodec& gbk, FrameState& frames) {
    std::string& text = frames.ReceivedChatText;
    text.clear();
    const Frame& f = frames.CurrentFrame;
    std::size_t cursor = kPayloadOffset;
    while (cursor < kChatTextEnd) {
        const std::uint8_t b = f[cursor];
        if (b == 0) break;
        if (b < 0x80) {
            text.push_back(static_cast<char>(b));
            ++cursor;
            continue;
        }
        // At cursor 215 the trail is byte 216, which is still inside the 272-byte frame.
        const std::uint8_t trail = f[cursor + 1];
        if (trail == 0) break;  // a lead byte cut off by the end of the text
        gbk.DecodeCharacter(b, trail, true, text);
        cursor += 2;
    }
}

}  // namespace

void ParseFrame(Client& client) {
    FrameState& frames = client.frames;
    // TakeFrame copies 272 bytes without checking, so callers check FrameAvailable before each
    // parse.
    frames.ReceiveRing.TakeFrame(frames.CurrentFrame);
    ++frames.parsedFrames;
    // The echo pair of the latest received frame is kept here and copied into every frame sent
    // afterwards.
    frames.EchoPair = {frames.CurrentFrame[kEchoOffset], frames.CurrentFrame[kEchoOffset + 1]};
    frames.Header = DecodeHeader(frames.CurrentFrame);
    if (frames.Header.command == cmd::kMatchPlayer) {
        DecodeMatchPlayerName(frames);
    } else if (frames.Header.command == cmd::kChat) {
        DecodeChatText(client.gbk, frames);
    }
}

bool SendFrame(Client& client, const FrameHeader& header) {
    FrameState& frames = client.frames;
    Frame frame = EncodeHeader(header);
    if (frame[3] == cmd::kChat) {
        // A chat frame without text is neither queued nor audited.
        if (frames.OutgoingChatText.empty()) return false;
        const std::string gbk = client.gbk.Encode(frames.OutgoingChatText, kMaxChatCharacters);
        // 100 characters take at most 200 bytes, so the text always ends by offset 215.
        for (std::size_t i = 0; i < gbk.size() && kPayloadOffset + i < kChatTextEnd; ++i) {
            frame[kPayloadOffset + i] = static_cast<std::uint8_t>(gbk[i]);
        }
        frames.OutgoingChatText.clear();
    }
    frame[kEchoOffset] = frames.EchoPair[0];
    frame[kEchoOffset + 1] = frames.EchoPair[1];
    if (!frames.SendRing.Append(frame)) {
        // 127 frames wait unsent; overwriting one would corrupt the stream, so this one is
        // refused and logged instead.
        ++frames.refusedFrames;
        client.ports.process->Log("send ring full: frame with command " + std::to_string(frame[3]) +
                                  " not queued");
        return false;
    }
    // Arming and auditing happen only after the frame is in the ring.
    ArmSlot(client, TickSlotId::Send);
    AuditSentFrame(client, header);
    return true;
}

Frame TakeOutgoingFrame(Client& client) {
    Frame frame{};
    client.frames.SendRing.TakeFrame(frame);
    return frame;
}

bool OutgoingFramePending(const Client& client) {
    return client.frames.SendRing.Unread() >= kFrameSize;
}

void ResetRings(Client& client) {
    client.frames.ReceiveRing.Reset();
    client.frames.SendRing.Reset();
}

void RewindRings(Client& client) {
    client.frames.ReceiveRing.Rewind();
    client.frames.SendRing.Rewind();
}

}  // namespace tarvex
