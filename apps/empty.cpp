// Lets the game library exist before it has sources of its own.
