/*
 * Turns a button picture entry into its resource number for the current layout and gives it to one
 * button of the bar.
 */
#include "ui/button_pictures.hpp"

#include "core/client.hpp"
#include "ui/layers.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {

int ButtonPicture(const Client& client, int entry) {
    // Entry 5 gives 384 in the reduced layout and 106 otherwise; entries 0 and 1 are 101 and 102
    // in both.
    return client.layout.ReducedLayout && entry >= 2 ? 379 + entry : 101 + entry;
}

void SetButtonPicture(Client& client, int button, int entry) {
    ElementFamily& bar =
        client.scene.table.AddFamily(names::kAnNiu, kButtonCount, layers::kButtons);
    bar.items.at(static_cast<std::size_t>(button)).picture = ButtonPicture(client, entry);
}

}  // namespace tarvex
