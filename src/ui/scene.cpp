/*
 * Keeps the windows the renderer paints and finds their elements by name. Each window stores its
 * element families in a deque in creation order, with a map from name to position for fast lookup.
 * AddFamily creates a family or grows it, and At gives checked access that throws on an unknown
 * name or index. The Scene constructor sets up the table window with its wall tile images, its two
 * status lines and its furniture. Floating windows are made hidden on first use and found again by
 * name.
 */
#include "ui/scene.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ui/layers.hpp"
#include "ui/scene_names.hpp"
#include "ui/table_furniture.hpp"

namespace tarvex {

// Only whole rows count: a height of 50 gives floor(3.125) = 3 rows, and a height of 10 gives 0,
// which is raised to 1.
int VisibleListRows(const Element& list) {
    return std::max(1, static_cast<int>(std::floor(list.height / kListRowHeight)));
}

void ScrollListTo(Element& list, int row) {
    // The top row may go no further than lines minus visible rows, and never below 0. With 10
    // lines and 3 visible rows, row 9 clamps to 7; with 2 lines every row clamps to 0.
    const int last = std::max(0, static_cast<int>(list.lines.size()) - VisibleListRows(list));
    list.topRow = std::clamp(row, 0, last);
}

ElementFamily& SceneWindow::AddFamily(std::string_view name, std::size_t count, int z) {
    ElementFamily* family = FindFamily(name);
    if (family == nullptr) {
        // The index is recorded before push_back, so it equals the new family's position in the
        // deque.
        byName_.emplace(std::string(name), families_.size());
        families_.push_back(ElementFamily{std::string(name), {}});
        family = &families_.back();
    }
    // This only grows the family: a smaller count leaves it as it is, and z is given only to the
    // elements added now.
    while (family->items.size() < count) {
        family->items.emplace_back();
        family->items.back().z = z;
    }
    return *family;
}

ElementFamily* SceneWindow::FindFamily(std::string_view name) {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &families_[it->second];
}

const ElementFamily* SceneWindow::FindFamily(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &families_[it->second];
}

Element& SceneWindow::At(std::string_view name, std::size_t index) {
    ElementFamily* family = FindFamily(name);
    if (family == nullptr)
        throw std::out_of_range("no element " + std::string(name) + " in " + name_);
    // at() throws out_of_range for an index past the family's end, just as an unknown name does
    // above.
    return family->items.at(index);
}

const Element& SceneWindow::At(std::string_view name, std::size_t index) const {
    const ElementFamily* family = FindFamily(name);
    if (family == nullptr)
        throw std::out_of_range("no element " + std::string(name) + " in " + name_);
    return family->items.at(index);
}

Scene::Scene() {
    table.title = "Tarvex";
    table.visible = true;
    table.width = 1024;
    table.height = 768;
    table.AddFamily(names::kMJImage, 136, layers::kWall);
    ElementFamily& status = table.AddFamily(names::kSysmsg, 2, layers::kStatus);
    for (Element& line : status.items) {
        line.isList = true;
        line.visible = true;
        line.colour = 0xFFFFFF;
    }
    AddTableFurniture(table);
}

SceneWindow& Scene::Floating(std::string_view name) {
    // A window that already exists is returned even if hidden; a new one keeps its default visible
    // = false.
    if (SceneWindow* existing = FindFloating(name)) return *existing;
    floating.emplace_back(std::string(name));
    return floating.back();
}

SceneWindow* Scene::FindFloating(std::string_view name) {
    for (SceneWindow& window : floating) {
        if (window.Name() == name) return &window;
    }
    return nullptr;
}

void Scene::HideFloating(std::string_view name) {
    if (SceneWindow* window = FindFloating(name)) window->visible = false;
}

}  // namespace tarvex
