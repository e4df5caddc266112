/*
 * Empties the table for a new hand. It hides every per-hand element family, the wall counter and
 * the chat window, then resets the tile steps, lays the wall out again and puts the rows back at
 * their origins.
 */
#include "hand/clear_table.hpp"

#include <string_view>

#include "core/client.hpp"
#include "ui/scene_names.hpp"
#include "ui/table_geometry.hpp"
#include "ui/wall_counter.hpp"

namespace tarvex {
namespace {

// Elements are only hidden, never removed.
void HideFamily(SceneWindow& table, std::string_view name) {
    // Families of modules not built yet (the speech marks, the choices) may not exist.
    if (ElementFamily* family = table.FindFamily(name)) {
        for (Element& e : family->items) e.visible = false;
    }
}

}  // namespace

void ClearTable(Client& client) {
    SceneWindow& table = client.scene.table;
    for (std::string_view name :
         {names::kMJImage, names::kTimeImg, names::kNumber, names::kOperation, names::kZhiNan,
          names::kHost, names::kSpeak, names::kWords, names::kChi, names::kGang})
        HideFamily(table, name);
    HideWallCounter(client);
    client.scene.HideFloating(names::kTalk);
    ResetTileSteps(client);
    LayOutWall(client);
    ResetRowOrigins(client);
}

}  // namespace tarvex
