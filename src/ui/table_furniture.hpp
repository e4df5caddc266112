#pragma once
// The table window's elements as the window design holds them, before start-up lays them out:
// every family at its full count, in design pixels, with its stacking layer.
namespace tarvex {

class SceneWindow;

void AddTableFurniture(SceneWindow& table);

}  // namespace tarvex
