/*
 * Serialises the client's observable state into one JSON object, written in a fixed key order: seq
 * first, then table, players, window, hand, net, profiles, restore, audit, chat, sound, video,
 * images, elements, floating windows and dialogs. Each Write helper opens its own key and closes
 * every object or array it begins, so the helpers can be called in any sequence without
 * unbalancing the writer. WriteStateSnapshot is the only caller here that touches the disk. It
 * bumps the sequence number and replaces the file as a whole on each call.
 */
#include "app/state_snapshot.hpp"

#include "app/json_writer.hpp"
#include "core/client.hpp"
#include "model/atomic_file.hpp"
#include "ui/scene_names.hpp"
#include "ui/sound/voices.hpp"

namespace tarvex {
namespace {

using I = std::int64_t;

// TableRestored lives in the turn state but is written here beside the table fields.
void WriteTable(JsonWriter& j, const TableState& t, const TurnState& turn) {
    j.Key("table").BeginObject();
    j.Field("WildTile", I{t.WildTile});
    j.Field("IndicatorTile", I{t.IndicatorTile});
    j.Field("IndicatorImage", I{t.IndicatorImage});
    j.Field("WallFront", I{t.WallFront});
    j.Field("WallBack", I{t.WallBack});
    j.Field("DrawFromFront", I{t.DrawFromFront});
    j.Field("KongPending", I{t.KongPending});
    j.Field("LastDiscardTile", I{t.LastDiscardTile});
    j.Field("LastDiscardImage", I{t.LastDiscardImage});
    j.Field("LastDiscarderView", I{t.LastDiscarderView});
    j.Field("ObserverMode", I{t.ObserverMode});
    j.Field("ReplySent", I{t.ReplySent});
    j.Field("WinnerSeat", I{t.WinnerSeat});
    j.Field("TableRestored", I{turn.TableRestored});
    j.EndObject();
}

// Writes one object per player record in array order. Each slot becomes a three-number array
// [State, Tile, Image] instead of an object, which keeps the per-slot output short.
void WritePlayers(JsonWriter& j, const TableState& t) {
    j.Key("players").BeginArray();
    for (const PlayerRecord& r : t.Players) {
        j.BeginObject();
        j.Field("Name", r.Name);
        j.Field("Seat", I{r.Seat});
        j.Field("IsDealer", I{r.IsDealer});
        j.Field("HandScore", I{r.HandScore});
        j.Field("HandStart", I{r.HandStart});
        j.Field("HandCount", I{r.HandCount});
        j.Field("MeldCursor", I{r.MeldCursor});
        j.Field("WildCount", I{r.WildCount});
        j.Field("RedDragonKongs", I{r.RedDragonKongs});
        j.Field("WildKongs", I{r.WildKongs});
        j.Field("HandX", I{r.HandX});
        j.Field("HandY", I{r.HandY});
        j.Field("DiscardX", I{r.DiscardX});
        j.Field("DiscardY", I{r.DiscardY});
        j.Field("DiscardRowX", I{r.DiscardRowX});
        j.Field("DiscardColumnY", I{r.DiscardColumnY});
        j.Key("Slots").BeginArray();
        for (const Slot& s : r.Slots) {
            j.BeginArray().Value(I{s.State}).Value(I{s.Tile}).Value(I{s.Image}).EndArray();
        }
        j.EndArray();
        j.EndObject();
    }
    j.EndArray();
}

// Mixes two sources: the table window's own rectangle and minimised flag, and the layout's table
// rectangle, scales and reduced flag.
void WriteWindow(JsonWriter& j, const Client& c) {
    const SceneWindow& w = c.scene.table;
    const LayoutState& l = c.layout;
    j.Key("window").BeginObject();
    j.Field("left", w.left).Field("top", w.top).Field("width", w.width).Field("height", w.height);
    j.Field("tableLeft", l.tableLeft).Field("tableTop", l.tableTop);
    j.Field("tableWidth", l.tableWidth).Field("tableHeight", l.tableHeight);
    j.Field("HorizontalScale", l.HorizontalScale).Field("VerticalScale", l.VerticalScale);
    j.Field("ReducedLayout", l.ReducedLayout);
    j.Field("minimized", w.minimized);
    j.EndObject();
}

// Gathers fields from the hand, input, offer, buttons and results states into one "hand" object.
// The four result arrays are written in full, element by element.
void WriteHand(JsonWriter& j, const Client& c) {
    j.Key("hand").BeginObject();
    j.Field("HandNumber", I{c.hand.HandNumber});
    j.Field("HandInProgress", I{c.hand.HandInProgress});
    j.Field("TableResetDone", I{c.hand.TableResetDone});
    j.Field("MayDiscard", I{c.input.MayDiscard});
    j.Field("InputPhase", I{c.input.InputPhase});
    j.Field("TurnSeconds", I{c.hand.TurnSeconds});
    j.Field("CountdownSeconds", I{c.input.CountdownSeconds});
    j.Field("TimeoutCount", I{c.hand.TimeoutCount});
    j.Field("TimeoutLimit", I{c.hand.TimeoutLimit});
    j.Field("BossMode", I{c.input.BossMode});
    j.Key("OfferedOps").BeginArray();
    for (const std::int16_t offered : c.offer.OfferedOps) j.Value(I{offered});
    j.EndArray();
    j.Field("StartLocked", I{c.buttons.StartLocked});
    j.Field("StartNotPressed", I{c.buttons.StartNotPressed});
    j.Field("RoundComplete", I{c.buttons.RoundComplete});
    j.Field("MustLeave", I{c.hand.MustLeave});
    const ResultState& r = c.results;
    j.Key("MatchTotal").BeginArray();
    for (const std::int64_t v : r.MatchTotal) j.Value(v);
    j.EndArray();
    j.Key("HandAmount").BeginArray();
    for (const std::int64_t v : r.HandAmount) j.Value(v);
    j.EndArray();
    j.Key("CapKind").BeginArray();
    for (const std::int16_t v : r.CapKind) j.Value(I{v});
    j.EndArray();
    j.Key("PairFan").BeginArray();
    for (const std::int16_t v : r.PairFan) j.Value(I{v});
    j.EndArray();
    // Uses at(), so a RestartCountdown id beyond the slot table throws instead of reading past it.
    j.Field("RestartCountdownOn",
            c.loop.slots.at(static_cast<std::size_t>(TickSlotId::RestartCountdown)).armed);
    j.EndObject();
}

void WriteProfiles(JsonWriter& j, const Client& c) {
    j.Key("profiles").BeginArray();
    for (const SeatProfile& p : c.profiles) {
        j.BeginObject();
        j.Field("Nickname", p.Nickname).Field("Title", p.Title).Field("LoginName", p.LoginName);
        j.Field("AvatarCode", p.AvatarCode).Field("Sex", I{p.Sex}).Field("Location", p.Location);
        j.Field("Balance", p.Balance).Field("Points", p.Points).Field("Credit", p.Credit);
        j.Field("LevelText", p.LevelText);
        j.Field("Logins", I{p.Logins}).Field("Disconnects", I{p.Disconnects});
        j.Field("Wins", I{p.Wins}).Field("Losses", I{p.Losses});
        j.EndObject();
    }
    j.EndArray();
}

// EchoPair is always written as exactly two numbers, taken from indexes 0 and 1.
void WriteNet(JsonWriter& j, const Client& c) {
    j.Key("net").BeginObject();
    j.Field("LoggedIn", c.net.LoggedIn);
    j.Field("LoginPending", c.net.LoginPending);
    j.Key("EchoPair")
        .BeginArray()
        .Value(I{c.frames.EchoPair[0]})
        .Value(I{c.frames.EchoPair[1]})
        .EndArray();
    j.Field("SeatedCount", I{c.net.SeatedCount});
    j.Field("Reconnected", c.net.Reconnected);
    j.Field("ReconnectAttempts", c.conn.reconnect.ReconnectAttempts);
    j.Field("FramesReceived", static_cast<std::int64_t>(c.frames.parsedFrames));
    j.EndObject();
}

// The sound flags, each seat's voice prefix (the file name of its clips up to the suffix) and
// the settings dialog's marked rows.
void WriteSound(JsonWriter& j, const Client& c) {
    j.Key("sound").BeginObject();
    j.Field("MusicOn", I{c.sound.MusicOn});
    j.Field("SystemSoundOn", I{c.sound.SystemSoundOn});
    j.Field("SoundOn", I{c.sound.SoundOn});
    j.Field("VoiceDirectory", c.sound.VoiceDirectory);
    j.Key("voices").BeginArray();
    // Writes one prefix per view, from 0 up to kViewCount - 1.
    for (int v = 0; v < kViewCount; ++v) j.Value(VoicePrefix(c, v));
    j.EndArray();
    j.Key("ChangedRows").BeginArray();
    for (Flag16 changed : c.soundDialog.ChangedRows) j.Value(I{changed});
    j.EndArray();
    j.EndObject();
}

// The video session; the channels as the component reports them (none without a component).
void WriteVideo(JsonWriter& j, const Client& c) {
    const VideoState& v = c.video;
    j.Key("video").BeginObject();
    j.Field("VideoLoggedIn", I{v.VideoLoggedIn});
    j.Field("LocalVideoAvailable", I{v.LocalVideoAvailable});
    j.Field("ZoomedView", I{v.ZoomedView});
    // Writes indexes 1 through kVideoChannels and skips index 0. Each array passed in must
    // therefore hold at least kVideoChannels + 1 entries.
    const auto counts = [&](const char* key, const auto& values) {
        j.Key(key).BeginArray();
        for (int k = 1; k <= kVideoChannels; ++k) j.Value(I{values[static_cast<std::size_t>(k)]});
        j.EndArray();
    };
    counts("SendCounter", v.SendCounter);
    counts("VideoShownOnce", v.VideoShownOnce);
    counts("VideoBlocked", v.VideoBlocked);
    j.Key("channels").BeginArray();
    // With no video component the "channels" key is still written, as an empty array.
    if (const VideoComponent* video = c.ports.video) {
        for (int ch = 1; ch <= kVideoChannels; ++ch) {
            j.BeginObject();
            j.Field("UserID", video->UserID(ch));
            j.Field("PeerState", I{video->PeerState(ch)});
            j.EndObject();
        }
    }
    j.EndArray();
    j.Field("FramesCaptured", I{static_cast<std::int64_t>(v.FramesCaptured)});
    j.Key("FramesDrawn").BeginArray();
    // Unsigned frame counts are cast to int64 first, because the I{} form refuses the narrowing.
    for (const std::uint64_t n : v.FramesDrawn) j.Value(I{static_cast<std::int64_t>(n)});
    j.EndArray();
    j.EndObject();
}

// The mirror audit: frames checked, frames after which the table did not add up, the first of
// them and what disagreed last.
void WriteAudit(JsonWriter& j, const AuditState& a) {
    j.Key("audit").BeginObject();
    j.Field("Checks", I{static_cast<std::int64_t>(a.checks)});
    j.Field("Desyncs", I{static_cast<std::int64_t>(a.desyncs)});
    j.Field("FirstDesyncFrame", I{static_cast<std::int64_t>(a.firstDesyncFrame)});
    j.Field("LastProblem", a.lastProblem);
    j.EndObject();
}

// The restore's progress; what it rebuilt is in the table, players and images.
void WriteRestore(JsonWriter& j, const RestoreState& r) {
    j.Key("restore").BeginObject();
    j.Field("RestoreCount", I{r.RestoreCount});
    j.Field("FrontDrawn", I{r.FrontDrawn});
    j.Field("BackDrawn", I{r.BackDrawn});
    j.Key("DiscardCounts").BeginArray();
    for (std::int16_t n : r.DiscardCounts) j.Value(I{n});
    j.EndArray();
    j.Field("ImagesUsed", I{r.ImagesUsed});
    j.Key("DiscardImages").BeginArray();
    for (const auto& images : r.DiscardImages) {
        j.BeginArray();
        for (std::int16_t image : images) j.Value(I{image});
        j.EndArray();
    }
    j.EndArray();
    j.EndObject();
}

// Phrase lists are keyed from 1: list index 0 becomes "Phrase1" and index 1 becomes "Phrase2".
void WriteChat(JsonWriter& j, const ChatState& chat) {
    j.Key("chat").BeginObject();
    j.Field("WhisperPrefix", chat.WhisperPrefix);
    j.Field("WhisperTarget", I{chat.WhisperTarget});
    j.Field("ChatAllowed", chat.ChatAllowed);
    j.Field("ChatBlink", I{chat.ChatBlink});
    j.Field("MatchStarted", I{chat.MatchStarted});
    for (std::size_t list = 0; list < chat.Phrases.size(); ++list) {
        j.Key("Phrase" + std::to_string(list + 1)).BeginArray();
        for (const std::string& phrase : chat.Phrases[list]) j.Value(phrase);
        j.EndArray();
    }
    j.Key("bubbles").BeginArray();
    for (const SpeechBubble& b : chat.bubbles) {
        j.BeginObject().Field("fading", b.fading).Field("counter", I{b.counter});
        j.Field("target", I{b.target}).EndObject();
    }
    j.EndArray();
    j.EndObject();
}

// The table window must already hold the names::kMJImage family, because FindFamily's result is
// dereferenced directly. Tile images get their own array with the wild mark, which WriteElement
// does not write.
void WriteImages(JsonWriter& j, const SceneWindow& table) {
    j.Key("images").BeginArray();
    for (const Element& e : table.FindFamily(names::kMJImage)->items) {
        j.BeginObject();
        j.Field("visible", e.visible).Field("picture", I{e.picture});
        j.Field("left", e.left)
            .Field("top", e.top)
            .Field("width", e.width)
            .Field("height", e.height);
        j.Field("z", I{e.z});
        j.Field("wild", e.wildMark);
        j.EndObject();
    }
    j.EndArray();
}

// List elements write their lines under "lines" in place of "text", so a reader must check which
// key is present.
void WriteElement(JsonWriter& j, const Element& e) {
    j.BeginObject();
    j.Field("visible", e.visible).Field("enabled", e.enabled).Field("picture", I{e.picture});
    if (e.isList) {
        j.Key("lines").BeginArray();
        for (const std::string& line : e.lines) j.Value(line);
        j.EndArray();
    } else {
        j.Field("text", e.text);
    }
    j.Field("left", e.left).Field("top", e.top).Field("width", e.width).Field("height", e.height);
    j.Field("z", I{e.z});
    j.EndObject();
}

// With skipTiles set, the tile-image family is left out, since WriteImages already wrote it.
// Floating windows pass false and keep every family.
void WriteElements(JsonWriter& j, const SceneWindow& window, bool skipTiles) {
    j.Key("elements").BeginObject();
    for (const ElementFamily& family : window.Families()) {
        if (skipTiles && family.name == names::kMJImage) continue;
        j.Key(family.name).BeginArray();
        for (const Element& e : family.items) WriteElement(j, e);
        j.EndArray();
    }
    j.EndObject();
}

// Each floating window is keyed by its Name(). Two windows with the same name would produce
// duplicate keys in one object.
void WriteFloating(JsonWriter& j, const Scene& scene) {
    j.Key("windows").BeginObject();
    for (const SceneWindow& w : scene.floating) {
        j.Key(w.Name()).BeginObject();
        j.Field("visible", w.visible);
        j.Field("title", w.title);
        j.Field("opacity", I{w.opacity});
        j.Field("left", w.left)
            .Field("top", w.top)
            .Field("width", w.width)
            .Field("height", w.height);
        WriteElements(j, w, false);
        j.EndObject();
    }
    j.EndObject();
}

}  // namespace

// The current snapshotSeq is written as is; only WriteStateSnapshot increases it.
std::string StateSnapshotJson(const Client& c) {
    JsonWriter j;
    j.BeginObject();
    j.Field("seq", c.snapshotSeq);
    WriteTable(j, c.table, c.turn);
    WritePlayers(j, c.table);
    WriteWindow(j, c);
    WriteHand(j, c);
    WriteNet(j, c);
    WriteProfiles(j, c);
    WriteRestore(j, c.turn.restore);
    WriteAudit(j, c.audit);
    WriteChat(j, c.chat);
    WriteSound(j, c);
    WriteVideo(j, c);
    WriteImages(j, c.scene.table);
    WriteElements(j, c.scene.table, true);
    WriteFloating(j, c.scene);
    j.Key("dialogs").BeginArray();
    // Every recorded dialog becomes a {title, text} object, in the order the container yields
    // them.
    for (const auto& [title, text] : c.dialogsShown)
        j.BeginObject().Field("title", title).Field("text", text).EndObject();
    j.EndArray();
    j.EndObject();
    return j.Text();
}

void WriteStateSnapshot(Client& client) {
    // With no path the call returns at once, and snapshotSeq stays unchanged.
    if (client.snapshotPath.empty()) return;
    // Incremented before the JSON is built, so the file always carries the new number. A seq of 0
    // becomes 1 in the first file.
    ++client.snapshotSeq;
    WriteFileAtomically(client.snapshotPath, StateSnapshotJson(client), false);
}

}  // namespace tarvex
