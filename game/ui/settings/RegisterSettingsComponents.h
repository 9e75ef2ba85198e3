#pragma once

namespace game {

// Registers the settings, language, reminder and window-setting component types.
void RegisterSettingsComponents();

}  // namespace game
