#pragma once

namespace game {

// The screen manager, the main menu and the menu's small components.
void RegisterMenuComponents();

}  // namespace game
